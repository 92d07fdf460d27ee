// The world commands and the camp and area parameter commands through the story mode: operands keep
// their case, answers land in element 998 or the "#v" targets, every command finishes in the step that
// starts it, strict "#" operands, SETCAMPPARA's operator forms, and a story without a world.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/main_form.h"
#include "slg/world.h"
#include "tests/slg/command_world.h"
#include "tests/story/adv_fixture.h"

using namespace command_world;

namespace {

// Drives the world commands as script lines against a small world and checks the answers in the
// script variables, the camp and area tables, the pending messages and the log. Scene starts the
// script and attaches the world before the first line runs. From there each Frame runs one line,
// so a test can plant a value, step once and compare. This lockstep is what the tests rely on: a
// command that needed a second frame would shift every later check.
constexpr const char* Hold = "WAIT 99999999";

// One line of every command, on the small world.
const std::vector<std::string> AllCommands = {
    "SETALLIANCE Espana 1",
    "SETUNION Espana 4",
    "CREATEBUTAI London Inf イギリス",
    "CHANGEAREA Warsaw ドイツ",
    "SETANTIWAR Espana 4",
    "SETINSTHP London 1 50",
    "RESETCAPITAL ドイツ Warsaw",
    "BUILDINST Dover 飛行場",
    "ADDPRODUCT Espana Inf",
    "DELPRODUCT Espana Inf",
    "CHECKINSTISEXISTS London 港",
    "CHECKAREAISALLIED Italia Warsaw Berlin",
    "GETPOWER Berlin ドイツ",
    "COMMANDBUTAI Berlin ドイツ 陸 100 Dover",
    "COUNTBUTAI #10 イギリス",
    "COUNTAREA #11 イギリス",
    "CREATEBUTAICAT Berlin 戦 ドイツ",
    "CHECKINVADED イギリス Polska",
    "RESETCAPITALSUITE ソ連 Moskva",
    "ENFORCEDBUTAI Berlin ドイツ",
    "CHECKIFF #12 ドイツ #13",
    "GETCAMPPARA #14 Italia MONEY",
    "SETCAMPPARA Italia MONEY +5",
    "GETAREAPARA #15 London CAMP",
    "SETAREAPARA London DEF 4",
};

class WorldCmdTest : public AdvTest {
 protected:
  TSLGWorld world;

  void SetUp() override {
    AdvTest::SetUp();
    BuildCommandWorld(world);
    PendingMessages.Clear();
  }
  // The story mode holds a pointer to the world, so the base fixture is torn down before the world
  // is emptied. The message list is shared between tests and is cleared on both sides, so counts
  // start from zero.
  void TearDown() override {
    AdvTest::TearDown();
    world.FreeWorld();
    PendingMessages.Clear();
  }
  // Starts a story whose lines end in a long wait; with the world unless withWorld is false. The
  // first line runs in the next frame.
  void Scene(std::vector<std::string> lines, bool withWorld = true) {
    lines.push_back(Hold);
    Start(lines);
    // Start creates the story mode, so the pointer can only be set after it, and it must be set
    // before the first line runs. Without it the commands take their path for a story with no
    // world.
    if (withWorld) adv->World = &world;
    ASSERT_GE(FramesUntil([&] { return adv->State == 2; }), 0);
  }
  struct Answer {
    const char* line;
    int32_t want;  // element var after the line
  };
  // One line a frame, element var set to before ahead of each.
  void ExpectAnswers(const std::vector<Answer>& cases, int var, int32_t before) {
    std::vector<std::string> lines;
    for (const Answer& c : cases) lines.push_back(c.line);
    Scene(lines);
    for (const Answer& c : cases) {
      SCOPED_TRACE(c.line);
      // Written before every line, so an answer left by the previous line cannot pass for this
      // one's. A result equal to this value means the line stored nothing new.
      ScriptVars[var] = before;
      Frame();
      EXPECT_EQ(ScriptVars[var], c.want);
    }
  }
  // The command that the last frame ran, finished in that frame.
  void ExpectFinished(const std::string& word) {
    TXcriptOperation* op = adv->Script->CurrentOp;
    ASSERT_NE(op, nullptr) << word;
    EXPECT_EQ(op->LineCopy.Field(0), word);
    EXPECT_FALSE(op->Running()) << word;
  }
};

TEST_F(WorldCmdTest, EveryCommandFinishesInItsStep) {
  // The unit that COMMANDBUTAI will order from Berlin to Dover; the loop at the end looks for it.
  Unit(world, Berlin, Panzer, Germany);
  const std::vector<std::string>& lines = AllCommands;

  Scene(lines);
  // Operand of the CHECKIFF line, which reads its second camp from element 13. It has to be in
  // place before that line's frame.
  ScriptVars[13] = Italia;
  for (const std::string& l : lines) {
    Frame();
    ExpectFinished(l.substr(0, l.find(' ')));
  }
  // One more frame after one per command must reach the hold line, which proves that no command
  // took an extra frame.
  Frame();
  EXPECT_TRUE(Running("WAIT"));
  // SETALLIANCE gives bit 1 and SETUNION bit 4, and 1 | 4 = 5.
  EXPECT_EQ(CampInfoTable[Espana].AllianceMask, 5);
  EXPECT_EQ(AreaOf(world, Warsaw).Owner, &CampOf(world, Germany));
  EXPECT_EQ(AreaOf(world, London).Slots[1]->HP(), 50);
  EXPECT_EQ(CampInfoTable[Germany].CapitalName.View(), "Warsaw");
  EXPECT_EQ(AreaOf(world, Dover).Slots[1]->BuildType(), Airfield);
  // The product was added and then deleted; a deleted entry reads "-1" and does not become empty.
  EXPECT_EQ(CampInfoTable[Espana].Products[0].View(), "-1");
  EXPECT_EQ(ScriptVars[10], 1);
  EXPECT_EQ(ScriptVars[11], 2);
  EXPECT_EQ(ScriptVars[12], 1);
  // GETCAMPPARA comes before SETCAMPPARA in the list, so it sees 1000 while the table ends at
  // 1005.
  EXPECT_EQ(ScriptVars[14], 1000);
  EXPECT_EQ(CampInfoTable[Italia].Money, 1005);
  EXPECT_EQ(ScriptVars[15], Britain);
  EXPECT_EQ(AreaOf(world, London).Info->DefenceBonus, 4);
  ASSERT_EQ(PendingMessages.Count(), 1);
  EXPECT_EQ(PendingMessages[0], "Espanaはソ連と中立条約を締結しました。");
  for (const TButai* b : UnitsIn(AreaOf(world, Berlin).Slots[0])) {
    if (b->ArmsIndex == Panzer) {
      EXPECT_EQ(b->TargetArea, Dover);
      EXPECT_EQ(b->ReturnArea, Berlin);
    }
  }
}

TEST_F(WorldCmdTest, AnswersInElement998AndOperandsKeepTheirCase) {
  Unit(world, Berlin, Panzer, Germany);
  // Each element starts at -7, so a 0 here is an answer that was really written. The command word
  // may be in lower case, but camp and area names must match exactly, and one wrong area among
  // several is enough for a 0.
  ExpectAnswers({
      {"CHECKINSTISEXISTS London 港", 1},
      {"CHECKINSTISEXISTS london 港", 0},
      {"CHECKINSTISEXISTS London 飛行場", 1},
      {"CHECKINSTISEXISTS Warsaw 飛行場", 0},
      {"checkareaisallied Italia Warsaw Berlin", 1},
      {"CHECKAREAISALLIED italia Warsaw Berlin", 0},
      {"CHECKAREAISALLIED Italia Warsaw berlin Berlin", 0},
      {"CHECKINVADED イギリス Polska", 1},
      {"CHECKINVADED イギリス polska", 0},
      {"CHECKINVADED Special Polska", 0},
      {"GETPOWER Berlin Italia", 75},
      {"GETPOWER Berlin Polska", 0},
      {"GETPOWER Berlin italia", 0},
  }, 998, -7);
}

TEST_F(WorldCmdTest, CampParameterOperators) {
  struct Case {
    // A leading operator applies the rest of the expression to the old value; otherwise the result
    // is assigned. From 1000, "-5" gives 995 but "0-5" assigns -5. The rest is worked out first:
    // with element 10 at 7, "+#10+1" is 1000 + 8 = 1008 and "-#10-1" is 1000 - 6 = 994. Division
    // by zero leaves the value as it was.
    const char* value;
    int32_t want;
  } cases[] = {
      {"+500", 1500}, {"-5", 995},   {"*2", 2000}, {"/0", 1000}, {"/3", 333},       {"&3", 0},
      {"^1", 1001},   {"#10", 7},    {"0-5", -5},  {"+#10+1", 1008}, {"250", 250}, {"-#10-1", 994},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(std::string("SETCAMPPARA ドイツ money ") + c.value);
  lines.push_back("SETCAMPPARA ドイツ INDUS *3");
  lines.push_back("SETCAMPPARA ドイツ Devel +9");
  lines.push_back("SETCAMPPARA ドイツ DOUMEI ^16");
  lines.push_back("SETCAMPPARA ドイツ FUSEN 8");
  lines.push_back("SETCAMPPARA ドイツ COLOR $FF");
  Scene(lines);
  ScriptVars[10] = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Reset before every line so that the cases do not build on each other.
    CampInfoTable[Germany].Money = 1000;
    Frame();
    EXPECT_EQ(CampInfoTable[Germany].Money, c.want);
  }
  Frame(5);
  EXPECT_EQ(CampInfoTable[Germany].Industry, 1500);
  EXPECT_EQ(CampInfoTable[Germany].Development, 9);
  // ^16 toggles one bit and leaves the others: 17 becomes 1.
  EXPECT_EQ(CampInfoTable[Germany].AllianceMask, 1);
  EXPECT_EQ(CampInfoTable[Germany].NonAggressionMask, 8);
  EXPECT_EQ(CampInfoTable[Germany].Color, 255);
}

TEST_F(WorldCmdTest, CampAndAreaQueries) {
  // The value planted beforehand is -3, so an expected -3 means the query left its target
  // untouched. Camp parameter names ignore case, as money shows, but the area parameter CAMP does
  // not.
  ExpectAnswers({
      {"GETCAMPPARA #20 Italia MONEY", 1000},
      {"GETCAMPPARA #20 Italia money", 1000},
      {"GETCAMPPARA #20 Italia 工場", 2},
      {"GETCAMPPARA #20 イギリス 港", 1},
      {"GETCAMPPARA #20 イギリス ドイツ", 1},  // Dover borders Berlin
      {"GETCAMPPARA #20 ソ連 ドイツ", 0},
      {"GETCAMPPARA #20 Italia gold", -3},
      {"GETCAMPPARA #20 italia MONEY", -3},
      {"GETAREAPARA #20 London CAMP", Britain},
      {"GETAREAPARA #20 London camp", -3},
      {"GETAREAPARA #20 Nowhere CAMP", -3},
  }, 20, -3);
}

TEST_F(WorldCmdTest, AreaDefenceIsRecounted) {
  Scene({"SETAREAPARA London DEF 7", "SETAREAPARA London def 1", "SETAREAPARA london DEF 1"});
  Frame();
  EXPECT_EQ(AreaOf(world, London).Info->DefenceBonus, 7);
  EXPECT_EQ(AreaOf(world, London).Defence, 5 + 7);  // the city's defence and the bonus
  // The other two lines, with def and london in lower case, must leave the bonus at 7.
  Frame(2);
  EXPECT_EQ(AreaOf(world, London).Info->DefenceBonus, 7);
}

TEST_F(WorldCmdTest, VariableOperandsAreStrictAndChecked) {
  DebugCapture log;
  Scene({
      "COUNTAREA #x イギリス",      // conversion error: the line is skipped
      "COUNTAREA #21 イギリス",
      "COUNTAREA 22 イギリス",      // no "#": nothing
      "COUNTAREA #1300 イギリス",   // beyond the variables
      "CHECKIFF #23 ドイツ #24",
      "CHECKIFF #25 ドイツ #26",    // element 26 holds no camp number
      "CHECKIFF #27 ドイツ #y",
      "COUNTBUTAI #28 ドイツ",
  });
  // Markers that tell "nothing written" from an answer of 0. Element 25 must change to 0, because
  // an invalid camp number still gets an answer, while 22 and 27 must keep -1.
  ScriptVars[22] = ScriptVars[25] = ScriptVars[27] = -1;
  ScriptVars[24] = Special;
  ScriptVars[26] = 77;
  // Eight lines and the hold; a line dropped by a conversion error still uses up its frame.
  Frame(9);
  EXPECT_EQ(ScriptVars[21], 2);
  EXPECT_EQ(ScriptVars[22], -1);
  EXPECT_EQ(ScriptVars[23], 5);
  EXPECT_EQ(ScriptVars[25], 0);
  EXPECT_EQ(ScriptVars[27], -1);
  EXPECT_EQ(ScriptVars[28], 0);
  EXPECT_TRUE(Running("WAIT"));
  EXPECT_TRUE(log.Contains("Err:Not Match Name @ CountArea"));
  EXPECT_TRUE(log.Contains("Err:Not Match Name @ CheckIFF"));
  int conversionErrors = 0;
  for (const std::string& l : log.Lines()) conversionErrors += l.rfind("script error:", 0) == 0;
  // One each for #x and #y. The out-of-range #1300 and the missing "#" are not conversion errors.
  EXPECT_EQ(conversionErrors, 2);
}

TEST_F(WorldCmdTest, WithoutAWorldEveryCommandLogsAndFinishes) {
  const std::vector<std::string>& lines = AllCommands;
  // Planted so that the zeros checked at the end are answers the queries wrote and not leftovers.
  for (int v : {10, 11, 12, 14, 15, 998}) ScriptVars[v] = 9;
  const CampInfo germany = CampInfoTable[Germany];
  DebugCapture log;
  Scene(lines, false);
  for (const std::string& l : lines) {
    Frame();
    const std::string word = l.substr(0, l.find(' '));
    ExpectFinished(word);
    EXPECT_TRUE(log.Contains(word + ": no strategy game owns this story"));
  }
  // A bytewise comparison of the whole record, so a change to any of its fields is caught.
  EXPECT_EQ(std::memcmp(&germany, &CampInfoTable[Germany], sizeof germany), 0);
  EXPECT_EQ(CampInfoTable[Espana].AllianceMask, 0);
  EXPECT_EQ(CampInfoTable[Italia].Money, 1000);
  EXPECT_EQ(CampInfoTable[Espana].Products[1].Size(), 0);
  EXPECT_EQ(AreaOf(world, Warsaw).Owner, &CampOf(world, Polska));
  EXPECT_EQ(AreaOf(world, London).Info->DefenceBonus, 0);
  EXPECT_EQ(world.AllButai.Count(), 0);
  EXPECT_EQ(PendingMessages.Count(), 0);
  for (int v : {10, 11, 12, 14, 15, 998}) EXPECT_EQ(ScriptVars[v], 0) << v;  // the queries answer 0
}

TEST_F(WorldCmdTest, UnknownNamesAndValuesLogAndChangeNothing) {
  DebugCapture log;
  Scene({"SETCAMPPARA Nowhere MONEY 5", "SETCAMPPARA ドイツ GOLD 5", "SETALLIANCE Espana abc",
         "SETANTIWAR Espana 0", "SETINSTHP London x 5", "ADDPRODUCT Espana inf"});
  // The copies are taken after Scene has started the story but before any of the six lines has
  // run.
  const CampInfo germany = CampInfoTable[Germany];
  const CampInfo espana = CampInfoTable[Espana];
  Frame(6);
  EXPECT_EQ(std::memcmp(&germany, &CampInfoTable[Germany], sizeof germany), 0);
  EXPECT_EQ(std::memcmp(&espana, &CampInfoTable[Espana], sizeof espana), 0);
  EXPECT_EQ(AreaOf(world, London).Slots[0]->HP(), 5);  // a slot that is not a number reads as 0
  EXPECT_TRUE(log.Contains("Err:Not Match Name @ SetCampPara"));
  // The text abc reads as 0, and 0 is refused as a value, so the log shows 0 and not the word from
  // the script.
  EXPECT_TRUE(log.Contains("Err:Bad Value @ SetAlliance: 0"));
  EXPECT_TRUE(log.Contains("Err:Bad Value @ SetAntiWar: 0"));
  EXPECT_TRUE(log.Contains("Err:Not Match Name @ AddProduct"));
  // The log names the camp and the rejected operand. Only the case of inf is wrong, as Inf is
  // accepted for the same camp in the full command list.
  EXPECT_TRUE(log.Contains("Espana->inf"));
  EXPECT_EQ(PendingMessages.Count(), 0);
}

}  // namespace
