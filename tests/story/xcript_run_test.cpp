#include <gtest/gtest.h>

#include <climits>

#include "frame/sysutils.h"
#include "tests/story/xcript_fixture.h"

using Strs = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------------
// Conditions

TEST_F(ScriptTest, ConditionTable) {
  vars[5] = 3;
  vars[7] = 6;
  vars[8] = -1;
  vars[9] = 4;
  vars[10] = 0;
  struct Case {
    const char* cond;
    bool result;
  };
  for (const Case& c : {Case{"", true}, Case{"(#5=3)", true}, Case{"(#5=4)", false}, Case{"(#5<4)", true},
                        Case{"(#5>4)", false}, Case{"(#5>2)", true}, Case{"(#5<>3)", false}, Case{"(#5<>4)", true},
                        Case{"(#7&6)", true}, Case{"(#7&7)", false}, Case{"(#7^&6)", false}, Case{"(#7^&1)", true},
                        Case{"(#8=0-1)", true}, Case{"(#5=0-1)", false}, Case{"(#5=2+1)", true},
                        Case{"(#5+1=4)", true}, Case{"(#5-1=2)", true}, Case{"(3=#5)", true}, Case{"($10=16)", true},
                        Case{"(#8<0)", true},
                        Case{"(#9&6)", false}, Case{"(#9^&6)", true}, Case{"(#10&6)", false}, Case{"(#10^&6)", true},
                        Case{"(#10&0)", true}, Case{"(#5<>#7)", true}, Case{"(#5+2>4)", true}}) {
    EXPECT_EQ(x.TestCondition(c.cond), c.result) << c.cond;
  }
  for (const char* bad : {"(#5<=3)", "(#5>=3)", "(#5=-1)", "(#5)", "(x=1)", "(#5=)", "(=3)", "(#5=3 )"}) {
    EXPECT_THROW(x.TestCondition(bad), EConvertError) << bad;
  }
  for (const char* bad : {"(#1300=0)", "(0=#-1)", "(#99999999999=0)"}) {
    EXPECT_ANY_THROW(x.TestCondition(bad)) << bad;
  }
}

TEST_F(ScriptTest, AnIfIsTheAndOfAllItsConditions) {
  vars[5] = 3;
  vars[6] = 1;
  ASSERT_TRUE(Load({"IF (#5=3) (#6>0)", "THEN", "MARK both", "ENDIF", "IF (#5=3)  (#6>1)", "THEN", "MARK never",
                    "ENDIF", "IF (#5=3)  ", "THEN", "MARK empty", "ENDIF"}));
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"both", "empty"}));
}

TEST_F(ScriptTest, ABadConditionFailsAtPrepareWhetherOrNotItRuns) {
  DebugCapture log;
  EXPECT_FALSE(Load({"MARK a", "GOTO past", "IF (#5 = 3)", "THEN", "ENDIF", ":past", "IF (#5<=3)", "THEN",
                     "MARK never", "ENDIF", "MARK b"}));
  ASSERT_EQ(x.PrepareErrors.size(), 2u);
  EXPECT_NE(x.PrepareErrors[0].find("t.txt(3)"), std::string::npos) << x.PrepareErrors[0];
  EXPECT_NE(x.PrepareErrors[0].find("IF (#5 = 3)"), std::string::npos);
  EXPECT_NE(x.PrepareErrors[1].find("t.txt(7)"), std::string::npos);
  // The table is whole: the script runs, and the bad IF that runs is skipped as a script error.
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"a", "b"}));  // the skipped IF leaves its result as it was
  EXPECT_TRUE(log.Contains("script error: t.txt(7)"));
}

// ---------------------------------------------------------------------------------------------------
// Flow

TEST_F(ScriptTest, ControlFlowTrace) {
  ASSERT_TRUE(Load({
      "SET #1 = 1",
      "IF (#1=1)",
      "THEN",
      "MARK a",
      "IF (#1=2)",
      "THEN",
      "MARK never1",
      "ELSE",
      "MARK b",
      "ENDIF",
      "ELSE",
      "MARK never2",
      "ENDIF",
      "IF (#1=0)",  // false, no ELSE: continues after its ENDIF, passing a nested block
      "THEN",
      "MARK never3",
      "IF (#1=1)",
      "THEN",
      "MARK never4",
      "ELSE",
      "MARK never5",
      "ENDIF",
      "ENDIF",
      "SET #2 = 7",
      "SWITCH #2",
      "CASE 3",
      "MARK never6",
      "ENDCASE",
      "CASE 7",
      "MARK c",  // no ENDCASE: runs on into CASE 8, which skips to its ENDCASE
      "CASE 8",
      "MARK never7",
      "ENDCASE",
      "MARK c2",
      "ENDCASE",  // reached in sequence: on to the line after ENDSWITCH
      "CASE 7",
      "MARK never8",
      "ENDCASE",
      "ENDSWITCH",
      "SWITCH 99",  // no match: continues after ENDSWITCH, without a frame for it
      "CASE 1",
      "MARK never9",
      "ENDCASE",
      "ENDSWITCH",
      "MARK d",
      "GOSUB SETSUB",  // kept for the SET in the label
      "MARK f",
      "GOTO nowhere",  // no such label: the next line runs
      "MARK g",
      "END",
      "MARK never10",
      ":SETSUB",
      "MARK e",
      "RETURN ; END",  // a bare RETURN would be dropped by the filter
  }));
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"a", "b", "c", "c2", "d", "e", "f", "g"}));
  EXPECT_EQ(block.SwitchValue, 99);
  EXPECT_EQ(ends, 1);
}

TEST_F(ScriptTest, KeptQuirks) {
  // A bare RETURN is dropped; RETURN without a GOSUB goes to line 1.
  ASSERT_TRUE(Load({"MARK a", "RETURN", "MARK b"}));
  EXPECT_EQ(x.LineCount(), 2);
  ASSERT_TRUE(Load({"MARK zero", "MARK one", "INC #1", "IF (#1<3)", "THEN", "RETURN ; END", "ENDIF"}));
  RunToEnd(20);
  EXPECT_EQ(Tags(), (Strs{"zero", "one", "one", "one"}));
  // A script loaded afresh forgets the return line of the one before: its RETURN without a GOSUB
  // still goes to line 1.
  trace.clear();
  ends = 0;
  ASSERT_TRUE(Load({"MARK p0", "MARK p1", "GOSUB SETP", "MARK p3", "END", ":SETP", "MARK sub", "RETURN ; END"}));
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"p0", "p1", "sub", "p3"}));
  trace.clear();
  ends = 0;
  ASSERT_TRUE(Load({"MARK zero", "MARK one", "INC #2", "IF (#2<3)", "THEN", "RETURN ; END", "ENDIF", "MARK two",
                    "MARK three", "MARK four"}));
  RunToEnd(20);
  EXPECT_EQ(Tags(), (Strs{"zero", "one", "one", "one", "two", "three", "four"}));
  // A second GOSUB replaces the single return line.
  trace.clear();
  ends = 0;
  ASSERT_TRUE(Load({"GOSUB SETA", "MARK back", "END", ":SETA", "GOSUB SETB", "MARK fromb", "END", ":SETB",
                    "RETURN ; END"}));
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"fromb"}));
}

TEST_F(ScriptTest, MissingTargetsEndTheScriptInAnOrderlyWay) {
  const std::vector<std::vector<std::string>> scripts = {
      {"IF (#1=1)", "THEN", "MARK never"},
      {"IF (#1=0)", "THEN", "ELSE", "MARK never"},
      {"SWITCH 5", "CASE 4", "MARK never"},
      {"SWITCH 5", "CASE 5", "CASE 6", "MARK never"},
      {"SWITCH 5", "CASE 5", "ENDCASE", "MARK never"},
  };
  for (const auto& s : scripts) {
    trace.clear();
    ends = 0;
    frame = 0;
    DebugCapture log;
    ASSERT_TRUE(Load(s));
    RunToEnd(5);
    EXPECT_EQ(ends, 1) << s[1];
    EXPECT_TRUE(trace.empty()) << s[1];
    EXPECT_TRUE(log.Contains("the script ends")) << s[1];
  }
}

TEST_F(ScriptTest, EndStopsAtTheNextStepAndOnEndIsCalledEachStepAfter) {
  ASSERT_TRUE(Load({"MARK a", "END", "MARK b"}));
  Frame();
  Frame();
  EXPECT_EQ(ends, 1);
  Frame();
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(Tags(), (Strs{"a"}));
}

// ---------------------------------------------------------------------------------------------------
// Frames

TEST_F(ScriptTest, FrameAccounting) {
  std::vector<std::string> calls;
  x.RegisterCommand("WAIT3", [&](TXcriptOperation& op, const TXcriptLine& line) {
    calls.push_back(std::to_string(frame) + " s" + std::to_string(op.State) + " " + std::string(line.Field(1)) +
                    std::string(line.Field(8)) + std::string(line.Field(9)));
    if (++op.State == 3) op.Finish();
  });
  ASSERT_TRUE(Load({"SET #1 = 1", "INC #1", "INC #1", "MARK one", "MARK two", ":LABEL", "MARK three",
                    "GOTO LABEL2", ":LABEL2", "MARK four", "WAIT3 a b c d e f g h i", "MARK five", "BLEND",
                    "MARK six", "ENDSWITCH", "MARK seven"}));
  LoadedSaveSlot = 2;  // a game being restored: the first finished command ends the restore
  Frame();
  EXPECT_EQ(LoadedSaveSlot, 0);
  RunToEnd();
  // All statements and the first command in frame 1; a finished command lets the next line run in
  // the next frame; a label in sequence costs a frame, a GOTO to one does not; a command gets one call
  // a frame and sees fields 8 and 9 only on its first; an unknown word and ENDSWITCH end the step.
  EXPECT_EQ(trace, (Strs{"1:one", "2:two", "4:three", "5:four", "9:five", "11:six", "13:seven"}));
  EXPECT_EQ(calls, (Strs{"6 s0 ahi", "7 s1 a", "8 s2 a"}));
  EXPECT_EQ(vars[1], 3);
  EXPECT_EQ(x.FindCommand("MARK"), x.CurrentOp);
  EXPECT_EQ(x.CurrentOp->State, -1);  // CurrentOp stays on the finished command
  EXPECT_THROW(x.RegisterCommand("mark", {}), std::logic_error);
  EXPECT_EQ(x.FindCommand("WAIT3"), x.FindCommand("WAIT3"));
  EXPECT_EQ(x.FindCommand("NOSUCH"), nullptr);
}

TEST_F(ScriptTest, AStatementOnlyLoopYieldsEveryHundredThousandStatements) {
  DebugCapture log;
  ASSERT_TRUE(Load({":LOOP", "INC #1", "GOTO LOOP"}));
  block.PC = 1;
  Frame();
  EXPECT_EQ(vars[1], TXcript::MaxStatementsPerFrame / 2);
  EXPECT_TRUE(log.Contains("statements in one frame"));
  Frame();
  EXPECT_EQ(vars[1], TXcript::MaxStatementsPerFrame);
}

TEST_F(ScriptTest, ScriptErrorsAreLoggedAndSkipped) {
  int calls = 0;
  x.RegisterCommand("BADCMD", [&](TXcriptOperation& op, const TXcriptLine& line) {
    ++calls;
    if (op.State == 0) {
      op.State = 1;
      return;
    }
    StrToInt(line.Field(1));  // fails on its second call
  });
  ASSERT_TRUE(Load({"MARK a", "SET #1 = x1", "MARK b", "SET #1300 = 5", "MARK c", "BADCMD y", "MARK d"}));
  DebugCapture log;
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"a", "b", "c", "d"}));
  EXPECT_TRUE(log.Contains("script error: t.txt(2) [1]: SET #1 = x1"));
  EXPECT_TRUE(log.Contains("t.txt(4) [3]: SET #1300 = 5"));
  EXPECT_TRUE(log.Contains("t.txt(6) [5]: BADCMD y"));
  EXPECT_EQ(calls, 2);  // aborted, never run again
  EXPECT_EQ(vars[1], 0);
}

// ---------------------------------------------------------------------------------------------------
// Read labels

TEST_F(ScriptTest, ReadLabelBookkeeping) {
  struct Case {
    const char* name;
    const char* script;  // the line that jumps
    bool known;          // ":TARGET" already read
    int setting;         // GameSettings[8]
    bool skipBefore;
    bool skipAfter;
    bool recorded;       // ":TARGET" in ConfigStrings afterwards
  };
  for (const Case& c : {
           Case{"new label", "GOTO target", false, 1, true, false, true},
           Case{"read, skip on", "GOTO Target", true, 1, false, true, true},
           Case{"read, skip off", "GOTO target", true, 0, true, false, true},
           Case{"missing label", "GOTO elsewhere", false, 1, true, true, false},
           Case{"GOSUB", "GOSUB target ; SET", true, 1, false, false, true},
           Case{"GOSUB new", "GOSUB target ; SET", false, 1, true, true, false},
           Case{"in sequence", "MARK x", false, 1, false, false, false},
       }) {
    ConfigStrings.Clear();
    if (c.known) ConfigStrings.Add(":TARGET");
    GameSettings[8] = c.setting;
    ReadSkip = c.skipBefore;
    ASSERT_TRUE(Load({c.script, ":target", "END"}));
    RunToEnd(5);
    EXPECT_EQ(ReadSkip, c.skipAfter) << c.name;
    EXPECT_EQ(ConfigStrings.IndexOf(":TARGET") >= 0, c.recorded) << c.name;
    EXPECT_LE(ConfigStrings.Count(), 1) << c.name;
    ends = 0;
  }
}

TEST_F(ScriptTest, ReadSkipSurvivesTheRestartUntilTheNextGoto) {
  ConfigStrings.Add(":SCENE");
  GameSettings[8] = 1;
  ASSERT_TRUE(Load({"GOTO scene", ":scene", "END"}));
  RunToEnd();
  EXPECT_TRUE(ReadSkip);
  ASSERT_TRUE(Load({"MARK restarted", "GOTO fresh", ":fresh"}));
  Frame();
  EXPECT_TRUE(ReadSkip);
  Frame();
  EXPECT_FALSE(ReadSkip);
  // The story mode's start at a label does the same bookkeeping.
  EXPECT_TRUE(x.GotoLabel("fresh"));
  EXPECT_TRUE(ReadSkip);
}

// ---------------------------------------------------------------------------------------------------
// Arithmetic

TEST_F(ScriptTest, ArithmeticAndSetTable) {
  struct Case {
    const char* line;
    int32_t v3, v4;  // before
    int32_t want;    // #3 after
  };
  for (const Case& c : {
           Case{"SET #3 = 5", 0, 0, 5},           Case{"SET #3 = -5", 0, 0, -5},
           Case{"SET #3 = #4", 0, 9, 9},          Case{"SET #3 = $10", 0, 0, 16},
           Case{"SET_V #3 = 9", 0, 0, 9},         Case{"SET #3 := 5", 0, 0, 5},
           Case{"SET 3 = 5", 1, 0, 1},
           Case{"INC #3", 5, 0, 6},               Case{"INC #3 5", 5, 0, 10},
           Case{"INC #3 #4", 5, 2, 7},            Case{"INC #3 #4+1", 5, 2, 8},
           Case{"INC #3 0-2", 5, 0, 3},           Case{"INC 3", 5, 0, 5},
           Case{"DEC #3", 5, 0, 4},               Case{"DEC #3 #4-1", 5, 3, 3},
           Case{"MUL #3 3", 5, 0, 15},            Case{"MUL #3 #4", 5, -2, -10},
           Case{"MUL #3 65536", 65536, 0, 0},     Case{"INC #3", INT32_MAX, 0, INT32_MIN},
           Case{"DIV #3 2", 7, 0, 3},             Case{"DIV #3 2", -7, 0, -3},
           Case{"DIV #3 0", 7, 0, 7},             Case{"DIV #3 #4", 7, 0, 7},
           Case{"DIV #3 0-1", INT32_MIN, 0, INT32_MIN},
           Case{"MOD #3 3", 7, 0, 1},             Case{"MOD #3 3", -7, 0, -1},
           Case{"MOD #3 0-3", 7, 0, 1},           Case{"MOD #3 0", 7, 0, 7},
           Case{"MOD #3 0-1", INT32_MIN, 0, 0},
       }) {
    vars[3] = c.v3;
    vars[4] = c.v4;
    ASSERT_TRUE(Load({c.line}));
    EXPECT_NO_THROW(x.Step()) << c.line;
    EXPECT_EQ(vars[3], c.want) << c.line;
  }
  struct Bad {
    const char* line;
    bool conversion;  // EConvertError, else EXcriptError
  };
  for (const Bad& b : {Bad{"SET #3 = x", true}, Bad{"SET #3 = 12a", true}, Bad{"SET #3 =", true}, Bad{"SET #3x = 1", true}, Bad{"SET #3 = #4+1", true},
                       Bad{"MUL #3", true}, Bad{"DIV #3 -1", true}, Bad{"INC #3 #", true},
                       Bad{"SET #1300 = 1", false}, Bad{"SET #3 = #-1", false}, Bad{"INC #-1", false},
                       Bad{"SWITCH #5000", false}, Bad{"CASE x", true}}) {
    vars[3] = 42;
    ASSERT_TRUE(Load({b.line}));
    if (b.conversion) {
      EXPECT_THROW(x.Step(), EConvertError) << b.line;
    } else {
      EXPECT_THROW(x.Step(), EXcriptError) << b.line;
    }
    EXPECT_EQ(vars[3], 42) << b.line;
  }
}

// ---------------------------------------------------------------------------------------------------
// ADD

TEST_F(ScriptTest, AddAdmissionAndReprepare) {
  files["extra.txt"] = {"  :EXTRA", "\tMARK extra", "text that goes", "RETURN ; END"};
  std::vector<std::string> asked;
  bool admit = false;
  const std::vector<std::string> main = {"ADD extra.txt", "MARK main", "GOSUB EXTRA ; SET", "MARK back", "END"};

  // Without OnAddFile, and refused: nothing is added, the missing label is passed over.
  ASSERT_TRUE(Load(main));
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"main", "back"}));
  x.OnAddFile = [&](const std::string& name) {
    asked.push_back(name);
    return admit;
  };
  trace.clear();
  ends = 0;
  ASSERT_TRUE(Load(main));
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"main", "back"}));
  EXPECT_EQ(asked, (Strs{"extra.txt"}));

  // Admitted: its lines are appended, the whole list prepared again, PC unchanged.
  admit = true;
  trace.clear();
  ends = 0;
  DebugCapture log;
  ASSERT_TRUE(Load(main));
  Frame();
  EXPECT_TRUE(log.Contains("4 is Add"));
  EXPECT_TRUE(log.Contains("PrepareHighSearch is 8"));
  EXPECT_EQ(x.LineCount(), 8);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(x.Lines->Items[static_cast<size_t>(i)], main[static_cast<size_t>(i)]);
  EXPECT_EQ(block.PC, 2);  // the ADD line's position moved on as for any line, the lines kept their indices
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"main", "extra", "back"}));

  // An admitted file that does not exist adds nothing.
  files.erase("extra.txt");
  trace.clear();
  ends = 0;
  ASSERT_TRUE(Load(main));
  RunToEnd();
  EXPECT_EQ(Tags(), (Strs{"main", "back"}));
  EXPECT_TRUE(log.Contains("extra.txt is not found"));

  // An ADD past 13000 lines keeps the first 13000 and reports it as a script error.
  files["big.txt"] = std::vector<std::string>(TXcript::MaxLines, "INC #1");
  ASSERT_TRUE(Load({"ADD big.txt", "MARK after"}));
  Frame();
  EXPECT_EQ(x.LineCount(), TXcript::MaxLines);
  EXPECT_TRUE(log.Contains("more than 13000"));
}
