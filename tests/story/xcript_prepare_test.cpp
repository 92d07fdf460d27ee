#include <gtest/gtest.h>

#include "tests/story/xcript_fixture.h"

namespace {

struct TokenCase {
  std::string text;
  bool kept;
  std::vector<std::string> fields;  // fields 0.. (the rest must be empty)
};

}  // namespace

TEST_F(ScriptTest, FilterKeepsStatementsLabelsAndCommandsAndTokenizesTheFields) {
  const std::string long70(70, 'a');
  const std::string cut64(64, 'a');
  const std::vector<TokenCase> cases = {
      {"", false, {}},
      {"plain text of a message", false, {}},
      {"// SET #1 = 2", false, {}},
      {"//:label", false, {}},
      {"RETURN", false, {}},           // no filter word in it: dropped, never runs
      {"GOSUB sub", false, {}},
      {"   // x", false, {}},
      {"RETURN :", true, {"RETURN", ":"}},  // the colon keeps it
      {"DRAWBG 1 // SET", true, {"DRAWBG", "1", "//", "SET"}},
      {"GOSUB SETUP", true, {"GOSUB", "SETUP"}},  // kept for the SET in its label
      {"UNKNOWN 5", false, {}},
      {"mark 5", true, {"MARK", "5"}},  // a registered command, any case
      {"SET #1 = 2 // note", true, {"SET", "#1", "=", "2", "//", "note"}},
      {"  \tset #1 = 2", true, {"SET", "#1", "=", "2"}},  // leading white space removed first
      {"HAPPEND x", true, {"HAPPEND", "x"}},             // through END
      {"SAMPEND", true, {"SAMPEND"}},
      {"SET_V #1 = 3", true, {"SET_V", "#1", "=", "3"}},
      {"a line: with a colon", true, {"A", "line:", "with", "a", "colon"}},
      {":Start", true, {":START"}},
      {"IF  (#1=0)", true, {"IF", "", "(#1=0)"}},          // two blanks: an empty field
      {"MARK a ", true, {"MARK", "a", ""}},                 // trailing blank: an empty last field
      {"IF\t(#1=0)", true, {"IF\t(#1=0)"}},                // a tab separates nothing
      {"SET #1 = 2\r", true, {"SET", "#1", "=", "2"}},      // a CR never reaches a field
      {"MARK 1 2 3 4 5 6 7 8 9 10", true, {"MARK", "1", "2", "3", "4", "5", "6", "7", "8", "10"}},
      {"MARK " + long70, true, {"MARK", cut64}},
      {"ifx", true, {"IFX"}},  // a filter word inside a word counts
      {"ゴET", false, {}},      // "ゴ" is 83 53: its trail byte "S" starts no word
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.text);
  ASSERT_TRUE(Load(lines));
  int row = 0;
  for (const auto& c : cases) {
    if (!c.kept) continue;
    ASSERT_LT(row, x.LineCount()) << c.text;
    const TXcriptLine& l = x.Line(row);
    for (int f = 0; f < TXcriptLine::FieldCount; ++f) {
      std::string want = f < static_cast<int>(c.fields.size()) ? c.fields[static_cast<size_t>(f)] : "";
      EXPECT_EQ(l.Field(f), want) << c.text << " field " << f;
    }
    ++row;
  }
  EXPECT_EQ(row, x.LineCount());
}

TEST_F(ScriptTest, UpperCasingLeavesTrailBytesAlone) {
  // "ペ" is 83 79: its trail byte is "y" and must not become "Y".
  ASSERT_TRUE(Load({"GOTO ペlabel", "MARK skipped", ":ペLABEL", "MARK reached"}));
  EXPECT_EQ(x.Line(2).Field(0), ":ペLABEL");
  RunToEnd();
  EXPECT_EQ(Tags(), (std::vector<std::string>{"reached"}));
  EXPECT_EQ(ConfigStrings.IndexOf(":ペLABEL"), 0);
}

TEST_F(ScriptTest, PrepareLogsTheRetainedCountAndLoadsThroughTheLoader) {
  DebugCapture log;
  ASSERT_TRUE(Load({"text", "MARK a", "", "END"}));
  EXPECT_TRUE(log.Contains("PrepareHighSearch is 2"));
  EXPECT_EQ(x.Lines->Count(), 2);
  EXPECT_FALSE(x.LoadScript("missing.txt"));
  EXPECT_EQ(x.LineCount(), 0);
  EXPECT_TRUE(log.Contains("missing.txt"));
}

TEST_F(ScriptTest, IfScanGivesDepthsAndOwners) {
  ASSERT_TRUE(Load({"IF (#1=0)", "THEN", "IF (#2=0)", "THEN", "ELSE", "ENDIF", "ELSE", "ENDIF"}));
  const int depth[] = {1, 1, 2, 2, 2, 1, 1, 0};
  const int owner[] = {-1, 0, -1, 2, 2, -1, 0, -1};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(x.Line(i).IfDepth, depth[i]) << i;
    EXPECT_EQ(x.Line(i).OwnerIf, owner[i]) << i;
  }
}

TEST_F(ScriptTest, LimitsAreReportedAndTheTableStaysWhole) {
  // Nine open IFs: the ninth has no owner slot; the prepare pass reports it.
  std::vector<std::string> nine;
  for (int i = 0; i < 8; ++i) nine.insert(nine.end(), {"IF (#1=0)", "THEN"});
  nine.insert(nine.end(), {"MARK eighth", "IF (#1=1)", "THEN", "MARK then", "ELSE", "MARK else"});
  for (int i = 0; i < 9; ++i) nine.push_back("ENDIF");
  nine.push_back("MARK after");
  EXPECT_FALSE(Load(nine));
  ASSERT_EQ(x.PrepareErrors.size(), 1u);
  EXPECT_NE(x.PrepareErrors[0].find("t.txt(18)"), std::string::npos) << x.PrepareErrors[0];
  EXPECT_EQ(x.Line(15).OwnerIf, 14);  // the eighth IF still owns its THEN
  EXPECT_EQ(x.Line(18).OwnerIf, -1);
  DebugCapture log;
  RunToEnd();
  // The ninth IF ends the script there, with one line: neither of its branches runs, nor what follows.
  EXPECT_EQ(Tags(), (std::vector<std::string>{"eighth"}));
  EXPECT_EQ(ends, 1);
  int lines = 0;
  for (const auto& l : log.Lines()) lines += l.find("more than 8 open IF blocks; the script ends") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(log.Contains("THEN without its IF"));

  // More than 13000 retained lines: the rest is dropped.
  std::vector<std::string> many(TXcript::MaxLines + 5, "INC #1");
  EXPECT_FALSE(Load(many));
  EXPECT_EQ(x.LineCount(), TXcript::MaxLines);
  EXPECT_NE(x.PrepareErrors.at(0).find("13000"), std::string::npos);
}

TEST_F(ScriptTest, IfStateSavesAndRestoresEveryLineSlot) {
  ASSERT_TRUE(Load({"IF (#1=0)", "THEN", "ENDIF"}));
  Frame();
  EXPECT_TRUE(x.Line(0).CondResult);
  std::vector<int32_t> owners(ScriptLineSlots);
  std::vector<uint8_t> conds(ScriptLineSlots);
  x.SaveIfState(owners.data(), conds.data());
  EXPECT_EQ(owners[1], 0);
  EXPECT_EQ(conds[0], 1);
  conds[0] = 0;
  owners[1] = 12345;  // a damaged save: THEN must not read outside the table
  x.RestoreIfState(owners.data(), conds.data());
  EXPECT_FALSE(x.Line(0).CondResult);
  block.PC = 1;
  DebugCapture log;
  Frame();
  EXPECT_TRUE(log.Contains("THEN without its IF"));
}
