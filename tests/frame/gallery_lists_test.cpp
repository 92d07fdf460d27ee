/*
 * Checks how the text of the gallery list becomes two global tables, one of picture rows and one
 * of event rows, with their counts. Most tests pass lines straight to LoadGalleryListsFromLines;
 * one goes through LoadGalleryLists and a file in a work folder. Each load replaces what the
 * tables held before. Where the loader drops or doubts data, a DebugCapture placed before the call
 * picks up its reports.
 */
#include <gtest/gtest.h>

#include "frame/debug_log.h"
#include "frame/gallery_lists.h"
#include "work_folder.h"

namespace {

TStringList Lines(std::initializer_list<std::string> lines) {
  TStringList l;
  for (const auto& s : lines) l.Add(s);
  return l;
}

// The tables and counts are global, so they are cleared after each test to keep rows from reaching
// the next one.
class GalleryListsTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearGalleryLists(); }
};

}  // namespace

TEST_F(GalleryListsTest, ReadsBothSectionsInEitherOrder) {
  // Eight bytes over the 32 that a table string keeps, so the third row's caption has to come out
  // shortened.
  const std::string caption40(40, 'c');
  LoadGalleryListsFromLines(Lines({
      "; the scenes come first here",
      "#EveList",
      "ev01,ev01.txt,kvb_ev01.txt,EV01START,\"Scene caption\"",
      "ev02 , ev02.txt , kvb_ev02.txt , EV02START , 二つ目",
      "#end",
      "between,the,sections",
      "#cglist",
      "00001,00002,-1,-1,-1,-1,-1,-1,-1,-1,\"Caption with blank\"",
      "00003,-1,-1,-1,00004,00005,00006,00007,00008,00009,-1",
      "00010,00011,00012,00013,00014,00015,00016,00017,00018,00019,\"" + caption40 + "\"",
      "#END",
      "00020,after,the,end",
  }));
  // The rows between the sections and after the last end mark are not counted, and the section
  // marks are found in upper, lower or mixed case.
  ASSERT_EQ(GalleryCgCount, 3);
  ASSERT_EQ(GalleryEventCount, 2);
  // 2 + 7 + 10 picture cells; the caption "-1" of row 1 is not counted.
  EXPECT_EQ(GalleryCgImageCount, 19);
  EXPECT_EQ(GalleryCgTable[0].Cells[0].Str(), "00001");
  EXPECT_EQ(GalleryCgTable[0].Cells[2].Str(), "-1");
  EXPECT_EQ(GalleryCgTable[0].Caption().Str(), "Caption with blank");
  EXPECT_EQ(GalleryCgTable[1].Caption().Str(), "-1");
  EXPECT_EQ(GalleryCgTable[2].Caption().Str(), std::string(32, 'c'));

  const EventEntry& e = GalleryEventTable[0];
  EXPECT_EQ(e.Name.Str(), "ev01");
  EXPECT_EQ(e.ScriptFile.Str(), "ev01.txt");
  EXPECT_EQ(e.SerifFile.Str(), "kvb_ev01.txt");
  EXPECT_EQ(e.StartLabel.Str(), "EV01START");
  EXPECT_EQ(e.Caption.Str(), "Scene caption");
  // The blanks around this row's commas do not become part of its fields.
  EXPECT_EQ(GalleryEventTable[1].StartLabel.Str(), "EV02START");
  EXPECT_EQ(GalleryEventTable[1].Caption.Str(), "二つ目");
}

TEST_F(GalleryListsTest, ShortRowsAndMissingSections) {
  LoadGalleryListsFromLines(Lines({"#CGLIST", "00001,00002", "", "#END", "#EVELIST", "ev01,ev01.txt"}));
  ASSERT_EQ(GalleryCgCount, 2);
  EXPECT_EQ(GalleryCgImageCount, 2);
  // The row gives two cells; the other eight are filled with "-1", the mark of a cell without a
  // picture, while a missing caption becomes an empty string.
  for (int c = 2; c < 10; ++c) EXPECT_EQ(GalleryCgTable[0].Cells[c].Str(), "-1");
  EXPECT_EQ(GalleryCgTable[0].Caption().Str(), "");
  // A blank line in a section is a row with nothing in it.
  EXPECT_EQ(GalleryCgTable[1].Cells[0].Str(), "-1");
  // The event section runs to the end of the file without its "#END".
  ASSERT_EQ(GalleryEventCount, 1);
  EXPECT_EQ(GalleryEventTable[0].SerifFile.Str(), "-1");
  EXPECT_EQ(GalleryEventTable[0].Caption.Str(), "");

  // The load above left two picture rows and one event, so the zeros below show that text without
  // sections empties the tables.
  LoadGalleryListsFromLines(Lines({"no sections", "at all"}));
  EXPECT_EQ(GalleryCgCount, 0);
  EXPECT_EQ(GalleryEventCount, 0);
  EXPECT_EQ(GalleryCgImageCount, 0);
}

TEST_F(GalleryListsTest, StopsAtTheTablesCapacity) {
  TStringList lines;
  lines.Add("#CGLIST");
  // One row more than the picture table holds: row40 is dropped and row39 is the last one kept.
  for (int i = 0; i < 41; ++i) lines.Add("00001,-1,-1,-1,-1,-1,-1,-1,-1,-1,row" + std::to_string(i));
  lines.Add("#END");
  lines.Add("#EVELIST");
  for (int i = 0; i < 105; ++i) lines.Add("ev" + std::to_string(i) + ",a.txt,b.txt,START,x");
  DebugCapture capture;
  LoadGalleryListsFromLines(lines);
  EXPECT_EQ(GalleryCgCount, 40);
  EXPECT_EQ(GalleryCgImageCount, 40);
  EXPECT_EQ(GalleryCgTable[39].Caption().Str(), "row39");
  EXPECT_EQ(GalleryEventCount, 100);
  EXPECT_EQ(GalleryEventTable[99].Name.Str(), "ev99");
  // One report for each full table, not one for each dropped row: the events alone lose five,
  // ev100 to ev104.
  EXPECT_EQ(capture.Lines().size(), 2u);
  EXPECT_TRUE(capture.Contains("40"));
  EXPECT_TRUE(capture.Contains("100"));
}

TEST_F(GalleryListsTest, CutsEveryStringAt32Bytes) {
  // 17 double-byte characters: the cut falls inside the 17th, as the platform's assignment did.
  std::string name;
  for (int i = 0; i < 17; ++i) name += "ダ";
  LoadGalleryListsFromLines(Lines({"#EVELIST", name + ",s.txt,k.txt,L,\"" + name + "\""}));
  ASSERT_EQ(GalleryEventCount, 1);
  EXPECT_EQ(GalleryEventTable[0].Name.Str(), name.substr(0, 32));
  EXPECT_EQ(GalleryEventTable[0].Caption.Len, 32);
}

TEST_F(GalleryListsTest, LoadsTheListFromTheTextFolder) {
  WorkFolder work;
  // The name is written in a different case from the CGLIST.csv reported below, and the load still
  // finds it. The lines end in CR LF, and no CR may stay in the fields.
  WorkFolder::Write("Text/cglist.CSV", std::string("#CGLIST\r\n00001,-1,-1,-1,-1,-1,-1,-1,-1,-1,\"a b\"\r\n#END\r\n"
                                                   "#EVELIST\r\nev01,ev01.txt,kvb_ev01.txt,EV01START,x\r\n#END\r\n"));
  LoadGalleryLists();
  EXPECT_EQ(GalleryCgCount, 1);
  EXPECT_EQ(GalleryCgImageCount, 1);
  EXPECT_EQ(GalleryCgTable[0].Caption().Str(), "a b");
  EXPECT_EQ(GalleryEventCount, 1);

  // Nothing is written into this second folder, so the load must empty the tables filled from the
  // first one and name the file it could not find.
  WorkFolder empty;
  DebugCapture capture;
  LoadGalleryLists();
  EXPECT_EQ(GalleryCgCount, 0);
  EXPECT_EQ(GalleryEventCount, 0);
  EXPECT_TRUE(capture.Contains("CGLIST.csv"));
}

TEST_F(GalleryListsTest, APictureCellThatIsNoBackgroundNumberIsReportedOnceAtLoading) {
  DebugCapture log;
  LoadGalleryListsFromLines(Lines({"#CGLIST", "00001,abc,-1,-1,-1,-1,-1,-1,-1,-1,one", "x7,-1,-1,-1,-1,-1,-1,-1,-1,-1,two", "#END"}));
  ASSERT_EQ(GalleryCgCount, 2);
  // "00001", "abc" and "x7" all count: a cell that is not a number is reported but still taken as
  // a picture.
  EXPECT_EQ(GalleryCgImageCount, 3);
  std::vector<std::string> reports;
  for (const std::string& l : log.Lines())
    if (l.find("never marked seen") != std::string::npos) reports.push_back(l);
  ASSERT_EQ(reports.size(), 2u);
  // Reports number rows and cells from 1, so "abc", in Cells[1] of table row 0, is row 1 cell 2.
  EXPECT_NE(reports[0].find("CG row 1 cell 2 \"abc\""), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("CG row 2 cell 1 \"x7\""), std::string::npos) << reports[1];
}
