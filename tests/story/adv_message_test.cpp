// Messages: typing on the frame counter, click waits, the voice wait, picture changes, pages, the
// backlog, read-skip and the "@SS" thumbnail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/main_form.h"
#include "frame/sound_ports.h"
#include "tests/story/adv_fixture.h"

namespace {

// MarkupIndex counts bytes and TypeSteps counts characters, so this one text ends at 20 in the
// first and at 10 in the second.
const std::string TenChars = "あいうえおかきくけこ";  // 20 bytes

// msg points at the command object of the scene started last. Tests that loop delete adv at the
// end of a pass, so msg has to be fetched again after every Start.
class MessageTest : public AdvTest {
 protected:
  TXcriptOperation* msg = nullptr;
  // Starts the script and runs to the frame in which DISPLAYMSGG has begun its first page.
  void StartMessage(const std::vector<std::string>& serif, const std::vector<std::string>& script = {"DISPLAYMSGG 1", "RETURN2TITLE"}) {
    Start(script, serif);
    msg = Op("DISPLAYMSGG");
    // FramesUntil gives a negative number when its limit runs out. A failed ASSERT leaves only
    // this helper, not the test that called it.
    ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSGG"); }, 10), 0);
  }
  int FramesToState(int32_t state, int limit = 500) {
    return FramesUntil([&] { return msg->State == state; }, limit);
  }
};

// GameSettings[4] holds the typing speed and GameSettings[6] the screen effects. Each row starts a
// new scene and counts the frames until MarkupIndex reaches the end of the text.
TEST_F(MessageTest, TypingSpeedTable) {
  struct {
    const char* what;
    int speed;
    int effects;
    bool skip;
    int frames;  // from the page's start to its last character
  } cases[] = {
      {"speed 0", 0, 1, false, 60}, {"speed 1", 1, 1, false, 10}, {"speed 2", 2, 1, false, 1},
      {"speed 5", 5, 1, false, 10},
      // Whole pages still wait for the speed's frame count, then come at once.
      {"effects off", 0, 0, false, 6}, {"Ctrl", 0, 1, true, 6}, {"effects off, speed 5", 5, 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings[4] = c.speed;
    GameSettings[6] = c.effects;
    // Released before the start and set to the row's value only once the page has begun, so the
    // count runs from the page's first frame in every row.
    SkipHeld = false;
    StartMessage({"1\t\t\t\t" + TenChars});
    SkipHeld = c.skip;
    EXPECT_EQ(FramesUntil([&] { return MarkupIndex == 20; }), c.frames);
    // A page that comes at once still counts one step per character: ten steps even where it took
    // a single frame.
    EXPECT_EQ(adv->TypeSteps, 10);
    // The next typing step finds the end and the page waits for its click.
    int extra = c.speed == 0 && c.effects == 1 && !c.skip ? 6 : 1;
    EXPECT_EQ(FramesToState(998), msg->State == 998 ? 0 : extra);
    EXPECT_EQ(msg->State, 998);
    EXPECT_EQ(ClickCount, 1);
    delete adv;
  }
}

TEST_F(MessageTest, AClickDuringTypingCompletesThePageTheNextAdvancesIt) {
  StartMessage({"1\t\t\t\t" + TenChars});
  Frame(3);
  // Guards the premise: with the text already complete, the click below would advance the page
  // instead of completing it.
  ASSERT_LT(MarkupIndex, 20);
  Click();
  Frame();
  EXPECT_EQ(MarkupIndex, 20);
  // Frames without a click: if the first click also counted as an advance, the command would end
  // here.
  Frame(5);
  EXPECT_EQ(msg->State, 998);  // complete, not advanced
  EXPECT_TRUE(Running("DISPLAYMSGG"));
  Click();
  Frame(2);
  EXPECT_FALSE(Running("DISPLAYMSGG"));
  EXPECT_EQ(adv->Backlog.Count, 1);
  // Pos equals Count once the message is over, which means that no older entry is being looked at.
  EXPECT_EQ(adv->Backlog.Pos, 1);
}

TEST_F(MessageTest, WaitForTheVoiceUnderFastForward) {
  // Only a set wait option together with a voice that still plays holds the page. A silent player,
  // no player at all or the option switched off lets fast-forward pass.
  struct {
    const char* what;
    int waitSetting;
    int player;  // 0 none, 1 silent, 2 playing
    bool advances;
  } cases[] = {
      {"playing", 1, 2, false}, {"silent", 1, 1, true}, {"no player", 1, 0, true}, {"no wait", 0, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettings[5] = c.waitSetting;
    bool playing = c.player == 2;
    if (c.player == 0) {
      VoiceStreamPlaying = nullptr;
    } else {
      // Captured by reference, so that setting playing to false further down ends the voice for
      // the running message.
      VoiceStreamPlaying = [&playing] { return playing; };
    }
    StartMessage({"1\t\tv_test\t\t" + TenChars});
    SkipHeld = true;
    Frame(6);
    EXPECT_EQ(Running("DISPLAYMSGG"), !c.advances);
    if (!c.advances) {
      EXPECT_EQ(msg->State, 998);
      playing = false;  // the voice ends: the page goes on
      Frame(2);
      EXPECT_FALSE(Running("DISPLAYMSGG"));
    }
    // The function refers to this pass's local variable and must be gone before that variable is.
    VoiceStreamPlaying = nullptr;
    delete adv;
  }
}

TEST_F(MessageTest, PictureChangeTable) {
  // The column reads slot:picture. 1001 and 1002 belong to one group and 2001 to another. States
  // 1000 and 1001 fade the old picture out, 1002 and 1003 fade the new one in, and 1006 swaps
  // within the group.
  struct {
    const char* what;
    int32_t before;
    const char* column;
    std::vector<int32_t> states;  // the states the command passes before typing
    int32_t after;
  } cases[] = {
      {"same group: swapped at once", 1001, "1:1002", {1006}, 1002},
      {"other group: faded out and in", 2001, "1:1002", {1000, 1001, 1002, 1003}, 1002},
      {"none shown: faded in", StdNone, "1:1002", {1002, 1003}, 1002},
      {"the same picture", 1002, "1:1002", {}, 1002},
      {"no entry", 1001, "", {}, 1001},
      {"slot outside 1..3", 1001, "4:1002", {}, 1001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start({"DISPLAYMSGG 1", "RETURN2TITLE"}, {"1\t" + std::string(c.column) + "\t\t\t" + TenChars});
    msg = Op("DISPLAYMSGG");
    Frame(2);  // sprites (with the scene reset), then the script's start
    // Set only after those two frames, because the scene reset in them would overwrite it.
    SceneState.Std[0] = c.before;
    std::vector<int32_t> seen;
    ASSERT_GE(FramesUntil([&] {
                // The condition doubles as a recorder: it notes a state from 1000 up once, when it
                // differs from the last one noted, however many frames it lasts.
                if (Running("DISPLAYMSGG") && msg->State >= 1000 && (seen.empty() || seen.back() != msg->State)) seen.push_back(msg->State);
                // States 1 to 995 are taken as typing, so the picture change is over by then.
                return Running("DISPLAYMSGG") && msg->State >= 1 && msg->State < 996;
              }),
              0);
    EXPECT_EQ(seen, c.states);
    EXPECT_EQ(SceneState.Std[0], c.after);
    delete adv;
  }
}

TEST_F(MessageTest, HiddenStandingPicturesAreRecordedAsNoneWhenThePageIsComplete) {
  SceneState.Std[0] = 1001;
  SceneState.Std[1] = 1002;
  SceneState.Std[2] = 2001;
  GameSettings[4] = 2;
  StartMessage({"1\t\t\t\t" + TenChars});
  // The three sprites cover both ways of being hidden, not visible or alpha 0, and one picture
  // that really shows. Sprite slots 1 to 3 belong to Std[0] to Std[2].
  adv->SceneSprites[1]->SetVisible(false);
  adv->SceneSprites[2]->Alpha = 0;
  adv->SceneSprites[3]->SetVisible(true);
  adv->SceneSprites[3]->Alpha = 255;
  ASSERT_GE(FramesToState(998), 0);
  EXPECT_EQ(SceneState.Std[0], StdNone);
  EXPECT_EQ(SceneState.Std[1], StdNone);
  EXPECT_EQ(SceneState.Std[2], 2001);
}

TEST_F(MessageTest, ThreePagesEachNeedAClickAndFillTheBacklog) {
  GameSettings[4] = 2;
  // Rows that share a number are the pages of one message. The row numbered 8 checks that the
  // message stops after its third page.
  StartMessage({"7\t\t\t\tone", "7\t\t\t\ttwo", "7\t\t\t\tthree", "8\t\t\t\tnext"}, {"DISPLAYMSGG 7", "RETURN2TITLE"});
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    ASSERT_GE(FramesToState(998), 0);
    EXPECT_EQ(msg->SubIndex, page);
    EXPECT_EQ(ScriptStateBlock.SerifIndex, page);
    Frame(3);
    EXPECT_TRUE(Running("DISPLAYMSGG"));
    Click();
    // Gives the click time to take effect. Without these frames the next FramesToState could still
    // see the old page's 998 and return at once.
    Frame(2);
  }
  EXPECT_FALSE(Running("DISPLAYMSGG"));
  ASSERT_EQ(adv->Backlog.Count, 3);
  // The backlog stores the whole table row with its tabs, not just the text.
  EXPECT_EQ(adv->Backlog.Lines[2], "7\t\t\t\tthree");
  EXPECT_EQ(adv->Backlog.Pos, 3);
}

TEST_F(MessageTest, BacklogBrowsing) {
  GameSettings[4] = 2;
  StartMessage({"1\t\t\t\tfirst", "2\t\t\t\tsecond"}, {"DISPLAYMSGG 1", "DISPLAYMSGG 2", "RETURN2TITLE"});
  ASSERT_GE(FramesToState(998), 0);
  // The first message of a story has nothing before it.
  adv->BackClick();
  EXPECT_FALSE(adv->BackRequested);
  EXPECT_EQ(adv->Backlog.Pos, 0);
  Click();
  // The first page is still in state 998 right after the click, so the wait also asks for the
  // second entry in the backlog.
  ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSGG") && msg->State == 998 && adv->Backlog.Count == 2; }), 0);
  // Back to the first message, drawn from the backlog; clicks walk forward and leave it.
  adv->BackClick();
  EXPECT_TRUE(adv->BackRequested);
  Frame(2);
  EXPECT_TRUE(BacklogShown);
  EXPECT_EQ(adv->Backlog.Pos, 0);
  EXPECT_EQ(msg->State, 998);
  // The click only sets the request; a later frame carries it out and clears it.
  EXPECT_FALSE(adv->BackRequested);
  Click();
  Frame(2);
  EXPECT_EQ(adv->Backlog.Pos, 1);
  EXPECT_TRUE(BacklogShown);
  Click();
  Frame(2);
  EXPECT_FALSE(BacklogShown);
  EXPECT_FALSE(Running("DISPLAYMSGG"));
  // Pos walks 0, 1, 2. On reaching Count the backlog closes, and the second message, already read,
  // ends with it. Count stays 2 because looking back adds no entries.
  EXPECT_EQ(adv->Backlog.Pos, 2);
  EXPECT_EQ(adv->Backlog.Count, 2);
}

TEST_F(MessageTest, EscInTheBacklogLeavesIt) {
  GameSettings[4] = 2;
  StartMessage({"1\t\t\t\tfirst", "2\t\t\t\tsecond", "3\t\t\t\tthird"}, {"DISPLAYMSGG 1", "DISPLAYMSGG 2", "DISPLAYMSGG 3", "RETURN2TITLE"});
  ASSERT_GE(FramesToState(998), 0);
  Click();
  ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSGG") && msg->State == 998 && adv->Backlog.Count == 2; }), 0);
  adv->BackClick();
  Frame(2);
  ASSERT_TRUE(BacklogShown);
  uint16_t key = platform::VK_ESCAPE;
  adv->KeyDown(adv, key, 0);
  EXPECT_FALSE(BacklogShown);
  // Leaving by Esc puts Pos back at the end of the list, the place it has outside the backlog.
  EXPECT_EQ(adv->Backlog.Pos, adv->Backlog.Count);
  // The next message is typed normally and goes to the backlog in its place.
  ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSGG") && msg->State == 998 && adv->Backlog.Count == 3; }), 0);
  EXPECT_FALSE(BacklogShown);
  // Pos is 2 while Count is 3: a page enters the backlog while it is shown, and Pos steps past it
  // only when the page ends.
  EXPECT_EQ(adv->Backlog.Pos, 2);
  EXPECT_EQ(adv->Backlog.Lines[2], "3\t\t\t\tthird");
}

TEST_F(MessageTest, RightClickLeavesTheBacklogAndEndsThePage) {
  GameSettings[4] = 2;
  StartMessage({"1\t\t\t\tfirst", "2\t\t\t\tsecond"}, {"DISPLAYMSGG 1", "DISPLAYMSGG 2", "RETURN2TITLE"});
  ASSERT_GE(FramesToState(998), 0);
  Click();
  ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSGG") && msg->State == 998 && adv->Backlog.Count == 2; }), 0);
  adv->BackClick();
  Frame(2);
  ASSERT_TRUE(BacklogShown);
  adv->BgRightClick();
  EXPECT_FALSE(BacklogShown);
  EXPECT_EQ(adv->Backlog.Pos, 2);
  // The right click closes the backlog at once, but the command itself finishes in the next frame.
  Frame();
  EXPECT_FALSE(Running("DISPLAYMSGG"));
}

TEST_F(MessageTest, TheBacklogKeeps251Messages) {
  GameSettings[4] = 2;
  // The variable goes up after each message and the loop ends at 252, so 252 messages run, one
  // more than the backlog holds.
  StartMessage({"1\t\t\t\tm"}, {":L", "DISPLAYMSGG 1", "INC #1200", "IF (#1200<252)", "THEN", "GOTO L", "ENDIF", "RETURN2TITLE"});
  // Fast-forward turns the pages, as nobody clicks in this test.
  SkipHeld = true;
  ASSERT_GE(FramesUntil([&] { return !owner->Results.empty(); }, 5000), 0);
  EXPECT_EQ(ScriptVars[1200], 252);
  EXPECT_EQ(adv->Backlog.Count, 251);
  EXPECT_EQ(adv->Backlog.Lines.Count(), 251);
  EXPECT_EQ(adv->Backlog.Pos, 251);
}

TEST_F(MessageTest, ReadSkipAndDebugSkipFinishAtOnce) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    ReadSkip = which == 0;
    DebugSkipMessages = which == 1;
    // The row carries a picture, a voice and a screenshot option, so a skip that still did part of
    // the work would have something to show. The INC after each message tells when the script got
    // past it.
    Start({"DISPLAYMSGG 1", "INC #1200", "DISPLAYMSG 読んだ", "INC #1201", "RETURN2TITLE"}, {"1\t1:1002\tv_x\t@SS_x\t" + TenChars});
    ASSERT_GE(FramesUntil([&] { return ScriptVars[1200] == 1; }, 10), 0);
    EXPECT_EQ(adv->Backlog.Count, 0);
    EXPECT_NE(SceneState.Std[0], 1002);
    // DISPLAYMSG is never skipped: it waits for its click.
    Frame(10);
    EXPECT_TRUE(Running("DISPLAYMSG"));
    EXPECT_EQ(ScriptVars[1201], 0);
    Click();
    Frame(3);
    EXPECT_EQ(ScriptVars[1201], 1);
    delete adv;
    // The second pass waits on the same variables; a 1 left in #1200 would end its wait before the
    // message was reached.
    std::memset(ScriptVars, 0, sizeof ScriptVars);
    ReadSkip = DebugSkipMessages = false;
  }
}

TEST_F(MessageTest, ANumberPastTheTablesEndFinishes) {
  DebugCapture log;
  Start({"DISPLAYMSGG 5", "INC #1200", "RETURN2TITLE"}, {"1\t\t\t\tone"});
  // The INC runs only if the script goes on after the missing message.
  ASSERT_GE(FramesUntil([&] { return ScriptVars[1200] == 1; }, 10), 0);
  EXPECT_TRUE(log.Contains("Message 5 not in the dialogue table"));
  EXPECT_EQ(adv->Backlog.Count, 0);
}

TEST_F(MessageTest, ScreenshotOption) {
  GameSettings[4] = 2;
  DebugCapture log;
  // The first option has a plain name and ends up as SSSgoods.jpg; the second contains path parts
  // and must be refused with a log line.
  StartMessage({"1\t\t\t@SS_good\tone", "2\t\t\t@SS../../evil\ttwo"}, {"DISPLAYMSGG 1", "DISPLAYMSGG 2", "RETURN2TITLE"});
  for (int i = 0; i < 2; ++i) {
    ASSERT_GE(FramesToState(998), 0);
    Click();
    Frame(2);
  }
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::exists(folder.Path() / "Save" / "SSSgoods.jpg"));
  EXPECT_TRUE(log.Contains("refused"));
  int files = 0;
  // Looks through the whole work folder for the refused name. The check on the parent folder below
  // covers the place this walk does not reach.
  for (auto& e : fs::recursive_directory_iterator(folder.Path()))
    if (e.path().filename().string().find("evil") != std::string::npos) ++files;
  EXPECT_EQ(files, 0);
  EXPECT_FALSE(fs::exists(folder.Path().parent_path() / "evils.jpg"));
  EXPECT_FALSE(fs::exists(folder.Path() / "evils.jpg"));
}

TEST_F(MessageTest, DisplayMsgCutsTo74BytesAndWaitsForItsClick) {
  const std::string longText(100, 'a');
  Start({"DISPLAYMSG " + longText, "INC #1200", "RETURN2TITLE"});
  ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSG"); }, 10), 0);
  // The first click only fills in the line, cut from 100 to 74 bytes; it takes the second one to
  // end the command.
  Click();  // completes the line at once
  Frame(2);
  EXPECT_EQ(MarkupIndex, 74);
  EXPECT_EQ(Op("DISPLAYMSG")->State, 998);
  EXPECT_EQ(adv->Backlog.Count, 0);
  Click();
  Frame(3);
  EXPECT_EQ(ScriptVars[1200], 1);
}

TEST_F(MessageTest, APageLongerThanTheTypingStatesStillFinishes) {
  std::string text;
  for (int i = 0; i < 1200; ++i) text += "あ";
  StartMessage({"1\t\t\t\t" + text});
  // 1200 typing steps do not fit in the default limit of 500 frames.
  ASSERT_GE(FramesToState(998, 1500), 0);
  // Typing states lie below 996, so a page with more characters than that shows that steps are
  // counted apart from the state. At two bytes each, 1200 characters end at byte 2400.
  EXPECT_EQ(adv->TypeSteps, 1200);
  EXPECT_EQ(MarkupIndex, 2400);
  Click();
  Frame(2);
  EXPECT_FALSE(Running("DISPLAYMSGG"));
}

TEST_F(MessageTest, AMessageNumberThatIsNoNumberIsAScriptErrorAndIsSkipped) {
  DebugCapture log;
  Start({"DISPLAYMSGG seven", "INC #1200", "RETURN2TITLE"}, {"1\t\t\t\tone"});
  ASSERT_GE(FramesUntil([&] { return ScriptVars[1200] == 1; }, 10), 0);
  EXPECT_EQ(adv->Backlog.Count, 0);
  // The log names the word that could not be read as a number.
  EXPECT_TRUE(log.Contains("seven"));
}

TEST_F(MessageTest, LoadSerifSwitchesTheTable) {
  WriteText("other.txt", {"3\t\t\t\tother"});
  GameSettings[4] = 2;
  // Both tables have a message 3 with different text, so the backlog line tells which table was
  // used.
  Start({"LOADSERIF other.txt", "DISPLAYMSGG 3", "RETURN2TITLE"}, {"3\t\t\t\tfirst"});
  msg = Op("DISPLAYMSGG");
  ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSGG") && msg->State == 998; }), 0);
  EXPECT_EQ(ScriptStateBlock.SerifFile.Str(), "other.txt");
  EXPECT_EQ(adv->Backlog.Lines[0], "3\t\t\t\tother");
}

TEST_F(MessageTest, LoadSerifRefusesANameTheSaveCannotHoldWhole) {
  // The save keeps 16 bytes of the name: a longer one would restore as a table that is not there.
  struct Case {
    const char* name;
    const char* shown;
    const char* saved;
  } cases[] = {
      {"dialogue_lon.txt", "other", "dialogue_lon.txt"},  // 16 bytes
      {"dialogue_long.txt", "first", ""},                 // 17 bytes: refused, the table stays
  };
  GameSettings[4] = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, so that an empty SerifFile means the name was refused and not that an
    // earlier one was left over.
    std::memset(&ScriptStateBlock, 0, sizeof ScriptStateBlock);
    WriteText(c.name, {"3\t\t\t\tother"});
    DebugCapture log;
    Start({std::string("LOADSERIF ") + c.name, "DISPLAYMSGG 3", "RETURN2TITLE"}, {"3\t\t\t\tfirst"});
    msg = Op("DISPLAYMSGG");
    ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSGG") && msg->State == 998; }), 0);
    EXPECT_EQ(ScriptStateBlock.SerifFile.Str(), c.saved);
    EXPECT_EQ(adv->Backlog.Lines[0], std::string("3\t\t\t\t") + c.shown);
    // The refusal is logged exactly in the row that saves no name.
    EXPECT_EQ(log.Contains("LOADSERIF refused"), std::string(c.saved).empty());
    delete adv;
  }
}

// The voice of a message, heard through the main window's entry point: started once with its
// message (not on every frame of its typing), never under read-skip.
TEST_F(MessageTest, AMessagesVoicePlaysOnceWithIt) {
  // Stands in for the real player and records slot 2 alone, the slot the voice uses. Play counts
  // only calls that do not loop.
  struct Player : TNullMusicPlayer {
    std::vector<std::string> loads;
    int plays = 0;
    bool Load(int slot, const std::string& name) override {
      if (slot == 2) loads.push_back(name);
      return true;
    }
    void Play(int slot, bool loop, double) override { plays += slot == 2 && !loop; }
  };
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "read-skip" : "read");
    Player player;
    // The player is a local object, so it is taken out again at the end of the pass, after the
    // scene that might use it is gone.
    SetMusicPlayer(&player);
    TMainForm host;  // the entry points the message calls
    GameSettings[0] = 1;
    GameSettings[4] = 0;  // the slowest speed: the first typing state lasts several frames
    ReadSkip = skip;
    Start({"DISPLAYMSGG 1", "INC #1200", "RETURN2TITLE"}, {"1\t\tv_hello\t\t" + TenChars});
    msg = Op("DISPLAYMSGG");
    if (skip) {
      ASSERT_GE(FramesUntil([&] { return ScriptVars[1200] == 1; }, 10), 0);
      EXPECT_TRUE(player.loads.empty());
      EXPECT_EQ(player.plays, 0);
    } else {
      ASSERT_GE(FramesUntil([&] { return Running("DISPLAYMSGG") && msg->State == 998; }), 0);
      // The player gets the file name with .ogg added, while CurrentVoice keeps the bare name from
      // the row. A load on every typing frame would make this list longer than one.
      EXPECT_EQ(player.loads, std::vector<std::string>{"v_hello.ogg"});
      EXPECT_EQ(player.plays, 1);
      EXPECT_EQ(host.CurrentVoice, "v_hello");
    }
    delete adv;
    SetMusicPlayer(nullptr);
    ReadSkip = false;
    std::memset(ScriptVars, 0, sizeof ScriptVars);
  }
}

}  // namespace
