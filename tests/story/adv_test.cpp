// The story mode: hand-over with its owner, script kinds, input, ADD admission, lifetime, restore.
#include <gtest/gtest.h>

#include <set>

#include "story/xcript_check.h"
#include "tests/story/adv_fixture.h"

namespace {

// The game and the script checker keep the same lines: both work from the one list of words.
TEST_F(AdvTest, TheStoryModeRegistersEveryWordTheScriptCheckerKnows) {
  const std::vector<std::string> script = {"INC #1200", "CREATEBUTAI 1 2 3", "INC #1200", "GETCAMPPARA #5 1 2",
                                           "INC #1200", "DRAWLICENSE", "INC #1200", "RETURN2TITLE"};
  TStringList lines;
  lines.Items = script;
  EXPECT_EQ(CheckScript("mainscr.txt", lines), std::vector<std::string>{});
  DebugCapture log;
  Start(script);
  const std::vector<std::string>& names = adv->Script->CommandNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            std::set<std::string>(HostCommandWords.begin(), HostCommandWords.end()));
  EXPECT_EQ(names.size(), 63u);
  EXPECT_EQ(adv->Script->LineCount(), static_cast<int>(script.size()));
  // A world command in a story no strategy game owns, and a word without its handler yet, each say
  // so and let the script go on.
  ASSERT_GE(FramesUntil([&] { return !owner->Results.empty(); }), 0);
  EXPECT_EQ(ScriptVars[1200], 4);
  EXPECT_TRUE(log.Contains("CREATEBUTAI: no strategy game owns this story"));
  EXPECT_TRUE(log.Contains("GETCAMPPARA: no strategy game owns this story"));
  EXPECT_TRUE(log.Contains("DRAWLICENSE: not built"));
}

TEST_F(AdvTest, HandOverCycle) {
  ScriptVars[1002] = -1;
  Start({"SWITCH #1002", "CASE -1", "GOTO NEWGAME", "ENDCASE", "ENDSWITCH", "SET #1201 = 9", "RETURN2TITLE", "END",
         ":NEWGAME", "INC #1200", "ADD extra.txt", "RETURN2TITLE"});
  WriteText("extra.txt", {"INC #1205"});
  DebugCapture log;
  ASSERT_GE(FramesUntil([&] { return !owner->Results.empty(); }), 0);
  EXPECT_EQ(owner->Results, std::vector<int32_t>{dkStory});
  EXPECT_EQ(adv->State, 11);
  EXPECT_EQ(form->CurrentMode, owner);  // suspended: the owner is current, the story mode alive
  EXPECT_EQ(owner->StoryMode, adv);
  EXPECT_EQ(ScriptVars[1200], 1);
  EXPECT_EQ(ScriptStateBlock.AddedFiles[0].Str(), "extra.txt");
  EXPECT_TRUE(log.Contains("ADV Stay"));
  EXPECT_FALSE(adv->FrameSprite()->Visible);

  // The next cue: the script is read from disk again and the added files are cleared.
  ScriptVars[1002] = 0;
  WriteText("mainscr.txt", {"SET #1202 = 5", "RETURN2TITLE"});
  owner->Results.clear();
  adv->Resume();
  EXPECT_EQ(form->CurrentMode, adv);
  EXPECT_TRUE(log.Contains("gmADVRestart"));
  ASSERT_GE(FramesUntil([&] { return !owner->Results.empty(); }), 0);
  EXPECT_EQ(owner->Results, std::vector<int32_t>{dkStory});
  EXPECT_EQ(ScriptVars[1202], 5);
  EXPECT_EQ(ScriptVars[1201], 0);
  EXPECT_TRUE(ScriptStateBlock.AddedFiles[0].Empty());
}

TEST_F(AdvTest, ACueWithoutASceneTakesSixUpdatesFromTheResume) {
  Start({"SET #1201 = 1", "ERASEMSG", "INC #1200", "ERASEMSG", "RETURN2TITLE"});
  ASSERT_GE(FramesUntil([&] { return !owner->Results.empty(); }), 0);
  owner->Results.clear();
  adv->Resume();
  // State 11, state 1, the first command (with the statements before it), the second, the
  // hand-back command, then state 10 gives the owner its result.
  EXPECT_EQ(FramesUntil([&] { return owner->Result == dkStory; }), 6);
  EXPECT_EQ(ScriptVars[1200], 2);
}

TEST_F(AdvTest, DialogResults) {
  struct {
    int32_t result;
    int32_t stateAfter;
    bool commandEnds;
  } cases[] = {{21, 2, false}, {1, 2, true}, {5, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Start({"DISPLAYMSG あ", "INC #1200", "RETURN2TITLE"});
    ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSG"); }), 0);
    TMode* dialog = nullptr;
    OpenAdvConfigScreen = [&dialog](TAdvMode& a) { dialog = new TMode(&a); };
    adv->ConfigClick();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(adv->State, -1);
    EXPECT_EQ(form->CurrentMode, dialog);
    adv->Result = c.result;  // the dialog closes with its result
    delete dialog;
    Frame();
    EXPECT_EQ(adv->State, c.stateAfter);
    // The weapons offer's result ends the command that opened it.
    EXPECT_EQ(Op("DISPLAYMSG")->State == 999, c.commandEnds);
    delete adv;
    OpenAdvConfigScreen = nullptr;
  }
}

TEST_F(AdvTest, SetMesFrmXYMovesOnlyTheFrame) {
  Start({"SETMESFRMXY 10 300", "DISPLAYMSG あ", "RETURN2TITLE"});
  ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSG"); }), 0);
  EXPECT_EQ(adv->FrameSprite()->X, 10);
  EXPECT_EQ(adv->FrameSprite()->Y, 300);
  EXPECT_EQ(adv->SceneSprites[AdvSlotHide]->X, AdvFrameX + 728);
  EXPECT_EQ(adv->SceneSprites[AdvSlotHide]->Y, AdvFrameY + 7);
}

TEST_F(AdvTest, AScriptThatFallsOffItsEndReplaysFromItsFirstLine) {
  Start({"INC #1200", "ERASEMSG"});
  Frame(40);
  EXPECT_GE(ScriptVars[1200], 5);
  EXPECT_EQ(form->CurrentMode, adv);
  EXPECT_TRUE(owner->Results.empty());
}

TEST_F(AdvTest, MissingScriptHandsBackOrCloses) {
  struct {
    const char* name;
    bool stays;
  } cases[] = {{"mainscr.txt", true}, {"opening.txt", false}, {"event.txt", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DebugCapture log;
    ScriptFileName = c.name;
    SerifFileName = "nothing.txt";
    adv = new TAdvMode(owner);
    owner->StoryMode = adv;
    adv->LinkPointer(&owner->StoryMode);
    owner->Results.clear();
    ASSERT_GE(FramesUntil([&] { return !owner->Results.empty(); }, 20), 0);
    EXPECT_EQ(owner->Results, std::vector<int32_t>{dkStory});
    EXPECT_TRUE(log.Contains("Script not found"));
    EXPECT_TRUE(log.Contains("Dialogue table not found"));
    EXPECT_EQ(form->CurrentMode, owner);
    Frame(3);  // no loop over an empty script: nothing happens any more
    EXPECT_EQ(owner->Results.size(), 1u);
    if (c.stays) {
      EXPECT_EQ(owner->StoryMode, adv);
      EXPECT_EQ(adv->State, 11);
      delete adv;
    } else {
      EXPECT_EQ(owner->StoryMode, nullptr);
    }
    owner->Results.clear();
  }
}

TEST_F(AdvTest, KindTable) {
  struct {
    const char* name;
    int32_t kind;
  } cases[] = {{"mainscr.txt", skMain}, {"opening.txt", skOpening}, {"Opening.txt", skEvent}, {"ev_001.txt", skEvent}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptStateBlock.PC = 0;
    StartLabel = "EV1";
    Start({"INC #1200", ":EV1", "INC #1201", "ERASEMSG"}, {}, c.name);
    EXPECT_EQ(adv->Script->ScriptKind, c.kind);
    Frame(4);
    bool enabled = c.kind == skMain;
    EXPECT_EQ(adv->Button(AdvSlotBack)->Enabled, enabled);
    EXPECT_EQ(adv->Button(AdvSlotConfig)->Enabled, enabled);
    EXPECT_EQ(adv->Button(AdvSlotSkip)->Enabled, 1);
    // An event script starts at its label; the others from their first line.
    EXPECT_EQ(ScriptVars[1200], c.kind == skEvent ? 0 : 1);
    EXPECT_EQ(ScriptVars[1201], 1);
    delete adv;
    std::memset(ScriptVars, 0, sizeof ScriptVars);
  }
}

TEST_F(AdvTest, EventScriptWithoutItsStartLabelStartsAtLineZero) {
  ScriptStateBlock.PC = 3;  // left over from another script
  StartLabel = "NOWHERE";
  DebugCapture log;
  Start({"INC #1200", "INC #1201", "ERASEMSG", "INC #1202", "ERASEMSG"}, {}, "ev_002.txt");
  EXPECT_TRUE(log.Contains("Start label not found"));
  Frame(3);  // creation, start, then the first lines up to the first command
  EXPECT_EQ(ScriptVars[1200], 1);
  EXPECT_EQ(ScriptVars[1202], 0);
}

TEST_F(AdvTest, AddAdmission) {
  Start({"ERASEMSG"});
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(adv->AdmitAddedFile("f" + std::to_string(i) + ".txt")) << i;
  EXPECT_FALSE(adv->AdmitAddedFile("f8.txt"));  // a ninth file
  std::memset(&ScriptStateBlock.AddedFiles, 0, sizeof ScriptStateBlock.AddedFiles);
  EXPECT_TRUE(adv->AdmitAddedFile("same.txt"));
  EXPECT_FALSE(adv->AdmitAddedFile("same.txt"));  // admitted once
  EXPECT_TRUE(adv->AdmitAddedFile("sixteen_byte.txt"));
  EXPECT_FALSE(adv->AdmitAddedFile("seventeen_bt.txt1"));  // its cut form could never be found again
  EXPECT_EQ(ScriptStateBlock.AddedFiles[1].Str(), "sixteen_byte.txt");
  EXPECT_TRUE(ScriptStateBlock.AddedFiles[2].Empty());
}

TEST_F(AdvTest, EndingFreesTheStoryModeAndClearsTheOwnersPointer) {
  Start({"INC #1200", "ENDING"});
  ASSERT_GE(FramesUntil([&] { return owner->StoryMode == nullptr; }, 20), 0);
  Frame(2);
  EXPECT_EQ(owner->Results, std::vector<int32_t>{dkStory});
  EXPECT_EQ(form->CurrentMode, owner);
  EXPECT_EQ(owner->OwnedModes().size(), 0u);
}

TEST_F(AdvTest, InputTable) {
  Start({"DISPLAYMSG あいう", "INC #1200", "DISPLAYMSG えお", "RETURN2TITLE"});
  ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSG"); }), 0);
  uint16_t key = 0;

  // Ctrl held fast-forwards until it is released.
  key = platform::VK_CONTROL;
  adv->KeyDown(adv, key, platform::ssCtrl);
  EXPECT_TRUE(SkipHeld);
  adv->KeyUp(adv, key, 0);
  EXPECT_FALSE(SkipHeld);
  // The skip button fast-forwards until the next click.
  adv->SceneSprites[AdvSlotSkip]->Click();
  EXPECT_TRUE(SkipHeld);
  Click();
  EXPECT_FALSE(SkipHeld);

  // Space counts as a click.
  int clicks = ClickCount;
  key = platform::VK_SPACE;
  adv->KeyDown(adv, key, 0);
  EXPECT_EQ(ClickCount, clicks + 1);

  // Hidden window: Esc does nothing; a right click shows the window again.
  adv->SceneSprites[AdvSlotHide]->Click();
  EXPECT_EQ(adv->State, 7);
  EXPECT_FALSE(adv->FrameSprite()->Visible);
  key = platform::VK_ESCAPE;
  adv->KeyDown(adv, key, 0);
  EXPECT_TRUE(Running("DISPLAYMSG"));
  adv->RightClick(nullptr);
  EXPECT_EQ(adv->State, 2);
  EXPECT_TRUE(adv->FrameSprite()->Visible);
  // A left click in state 7 shows it too.
  adv->HideClick();
  adv->Click(nullptr);
  EXPECT_EQ(adv->State, 2);
  EXPECT_TRUE(adv->SceneSprites[AdvSlotBack]->Visible);

  // Shown window: Esc ends the running command at once.
  adv->KeyDown(adv, key, 0);
  EXPECT_FALSE(Running("DISPLAYMSG"));
  ASSERT_GE(FramesUntil([&] { return ScriptVars[1200] == 1; }, 10), 0);
}

TEST_F(AdvTest, RightClickWithTheWindowHiddenEndsOnlyTheOpening) {
  for (const char* name : {"opening.txt", "mainscr.txt"}) {
    SCOPED_TRACE(name);
    Start({"DISPLAYMSG あ", "RETURN2TITLE"}, {}, name);
    ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSG"); }), 0);
    adv->HideClick();
    ASSERT_EQ(adv->State, 7);
    adv->BgRightClick();
    bool opening = std::string(name) == "opening.txt";
    EXPECT_EQ(adv->State, opening ? 99 : 2);
    EXPECT_TRUE(adv->FrameSprite()->Visible);
    Frame();
    EXPECT_EQ(owner->StoryMode == nullptr, opening);
    if (!opening) delete adv;
    owner->Results.clear();
  }
}

TEST_F(AdvTest, RestoreRebuildsTheSavedScript) {
  WriteText("mainscr.txt", {"INC #1200", "ERASEMSG", "// note", "ADD a.txt", "ADD b.txt", "ERASEMSG"});
  WriteText("a.txt", {"", "INC #1201", "ERASEMSG"});
  WriteText("b.txt", {"  IF (#1200=1)", "THEN", "INC #1202", "ENDIF", "ERASEMSG"});
  WriteText("serif.txt", {"1\t\t\t\tmain"});
  WriteText("other.txt", {"1\t\t\t\tother", "2\t\t\t\tmore"});
  // The game that saved: its line table after both ADDs.
  TXcript saved;
  saved.Vars = ScriptVars;
  saved.RegisterCommand("ERASEMSG", [](TXcriptOperation& op, const TXcriptLine&) { op.Finish(); });
  TStgStringList all;
  ASSERT_TRUE(all.LoadByName("mainscr.txt"));
  for (const char* f : {"a.txt", "b.txt"}) {
    TStgStringList more;
    ASSERT_TRUE(more.LoadByName(f));
    for (auto& s : more.Items) all.Add(s);
  }
  for (auto& s : all.Items) s.erase(0, s.find_first_not_of(' '));
  saved.Lines = &all;
  saved.Prepare(all);
  saved.Line(8).CondResult = true;  // the IF of b.txt
  saved.SaveIfState(IfOwnerSave, CondResultSave);

  ScriptStateBlock.AddedFiles[0].Set("a.txt");
  ScriptStateBlock.AddedFiles[1].Set("b.txt");
  ScriptStateBlock.SerifFile.Set("other.txt");
  ScriptStateBlock.PC = 6;
  LoadedSaveSlot = 1;
  ScriptFileName = "mainscr.txt";
  SerifFileName = "serif.txt";
  DebugCapture log;
  adv = new TAdvMode(owner);
  ASSERT_EQ(adv->Script->LineCount(), saved.LineCount());
  for (int i = 0; i < saved.LineCount(); ++i) {
    EXPECT_EQ(adv->ScriptLines[i], all[i]) << i;
    EXPECT_EQ(adv->Script->Line(i).OwnerIf, saved.Line(i).OwnerIf) << i;
    EXPECT_EQ(adv->Script->Line(i).CondResult, saved.Line(i).CondResult) << i;
  }
  EXPECT_TRUE(log.Contains("a.txt is Loaded !"));
  EXPECT_EQ(adv->SerifLines.Count(), 2);  // the saved dialogue table
  EXPECT_EQ(adv->SerifNumbers.size(), 2u);
  EXPECT_EQ(ScriptStateBlock.PC, 6);
  // Saving again writes the same IF state back.
  std::memset(IfOwnerSave, 0x55, sizeof IfOwnerSave);
  std::memset(CondResultSave, 0x55, sizeof CondResultSave);
  adv->SaveScriptState();
  for (int i = 0; i < saved.LineCount(); ++i) {
    EXPECT_EQ(IfOwnerSave[i], saved.Line(i).OwnerIf) << i;
    EXPECT_EQ(CondResultSave[i] != 0, saved.Line(i).CondResult) << i;
  }
  delete adv;
}

}  // namespace
