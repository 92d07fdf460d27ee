#pragma once
// A story mode over a test owner named "SlgMode" (standing in for the strategy mode), in a working
// folder of its own with the pictures the story mode loads and the scripts a test writes, on the
// headless backend with a hand-advanced clock.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/markup.h"
#include "frame/mode_form.h"
#include "frame/sprite.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "story/adv.h"
#include "story/story_globals.h"
#include "tests/frame/work_folder.h"

// The owner: records every result it is given and keeps the story mode's pointer linked.
class TTestOwner : public TMode {
 public:
  explicit TTestOwner(TMode* root) : TMode(root) {
    Name = "SlgMode";
    State = 1;
  }
  TAdvMode* StoryMode = nullptr;
  std::vector<int32_t> Results;
  void Update(TObject* Sender, int LagCount) override {
    TMode::Update(Sender, LagCount);
    if (Result != -1) {
      Results.push_back(Result);
      Result = -1;
    }
  }
};

class AdvTest : public ::testing::Test {
 protected:
  WorkFolder folder;
  platform::TestClock clock{5000};
  std::unique_ptr<TModeForm> form;
  TTestOwner* owner = nullptr;
  TAdvMode* adv = nullptr;
  int frames = 0;

  void SetUp() override {
    platform::InstallHeadless();
    std::memset(&ScriptStateBlock, 0, sizeof ScriptStateBlock);
    std::memset(&SceneState, 0, sizeof SceneState);
    std::memset(ScriptVars, 0, sizeof ScriptVars);
    std::memset(GameSettings, 0, sizeof GameSettings);
    GameSettings[4] = 5;  // one character a frame
    GameSettings[6] = 1;  // screen effects on
    SkipEffects = 0;
    ConfigStrings.Clear();
    ReadSkip = SkipHeld = false;
    ClickCount = 0;
    LoadedSaveSlot = 0;
    DebugSkipMessages = false;
    BacklogShown = MarkupFlag = false;
    VoiceStreamPlaying = nullptr;
    OpenAdvConfigScreen = nullptr;
    StartLabel.clear();
    WritePictures();
    form = std::make_unique<TModeForm>();
    form->ResetInput();
    owner = new TTestOwner(form->RootMode);
  }
  void TearDown() override {
    form.reset();  // frees the owner, which frees the story mode
    VoiceStreamPlaying = nullptr;
    LoadedSaveSlot = 0;
    ReadSkip = SkipHeld = DebugSkipMessages = false;
  }

  static void WritePicture(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = b;
      px[i + 1] = g;
      px[i + 2] = r;
      px[i + 3] = 0;
    }
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(platform::EncodeJpeg(px.data(), w, h, w * 4, 90, jpeg));
    WorkFolder::Write(std::filesystem::path("graph") / name, jpeg);
  }
  static void WritePictures() {
    WritePicture("pic00999.jpg", 800, 600, 0, 0, 0);
    WritePicture("Std00000.jpg", 64, 96, 255, 255, 255);
    WritePicture("Std00000_m.JPG", 64, 96, 255, 255, 255);
    WritePicture("MWFrm.jpg", 800, 128, 20, 30, 60);
    for (const char* b : {"msg_Btn_x.jpg", "msg_Btn_f.jpg", "msg_Btn_b.jpg", "msg_Btn_c.jpg"}) WritePicture(b, 160, 30, 80, 90, 150);
    for (const char* s : {"STD01001.jpg", "STD01002.jpg", "STD02001.jpg"}) WritePicture(s, 64, 96, 200, 100, 50);
  }
  static void WriteText(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    WorkFolder::Write(std::filesystem::path("text") / name, text);
  }

  // The flow commands that hand control back or close, where no module has registered them yet.
  static void AddFlowStandIns(TAdvMode& a) {
    if (!a.Script->FindCommand("RETURN2TITLE"))
      a.RegisterCommand("RETURN2TITLE", [&a](TXcriptOperation& op, const TXcriptLine&) {
        a.HandBack();
        op.Finish();
      });
    if (!a.Script->FindCommand("EXITADV"))
      a.RegisterCommand("EXITADV", [&a](TXcriptOperation& op, const TXcriptLine&) {
        a.CloseStory();
        op.Finish();
      });
    if (!a.Script->FindCommand("ENDING"))
      a.RegisterCommand("ENDING", [&a](TXcriptOperation& op, const TXcriptLine&) {
        a.CloseStory();
        op.Finish();
      });
  }

  // Creates the story mode over the owner with these files; stand-ins registered, script prepared.
  TAdvMode* Start(const std::vector<std::string>& script, const std::vector<std::string>& serif = {},
                  const std::string& scriptName = "mainscr.txt") {
    WriteText(scriptName, script);
    WriteText("serif.txt", serif);
    ScriptFileName = scriptName;
    SerifFileName = "serif.txt";
    adv = new TAdvMode(owner);
    owner->StoryMode = adv;
    adv->LinkPointer(&owner->StoryMode);
    AddFlowStandIns(*adv);
    try {
      adv->Script->Prepare(adv->ScriptLines);
    } catch (const std::exception&) {
    }
    return adv;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(16);
      form->FrameTick();
      ++frames;
    }
  }
  // Frames until pred holds (at most limit); the count, or -1.
  template <class Pred>
  int FramesUntil(Pred pred, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (pred()) return i;
      Frame();
    }
    return pred() ? limit : -1;
  }
  TXcriptOperation* Op(const char* name) const { return adv->Script->FindCommand(name); }
  bool Running(const char* name) const {
    TXcriptOperation* op = Op(name);
    return op && adv->Script->CurrentOp == op && op->Running();
  }
  void Click() { adv->BgClick(); }
};
