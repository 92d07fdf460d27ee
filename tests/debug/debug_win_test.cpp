// The developer window without a display: it exists only with "-debug", its log takes every
// DebugLog line until "log clear", its labels show what DebugLabel set, and its widgets build a
// whole frame in an ImGui context of their own (no window, no renderer).
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "debug/debug_win.h"
#include "frame/debug_log.h"
#include "frame/main_form.h"
#include "platform/backend_headless.h"
#include "platform/debug_window.h"
#include "tests/frame/work_folder.h"

namespace {

class DebugWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = &platform::InstallHeadless();
    backend->OpenWindow("test", 800, 600);
    MainFormHooks = {};
    MainFormHooks.WaveDeviceExists = [] { return false; };
    InstallDebugWindow();
    DebugMode = 0;
  }
  void TearDown() override {
    form.reset();
    MainFormHooks = {};
    DebugMode = 0;
  }
  void Start(std::vector<std::string> args) {
    form = std::make_unique<TMainForm>(std::move(args));
    form->FormCreate();
  }
  WorkFolder folder;
  platform::HeadlessBackend* backend = nullptr;
  std::unique_ptr<TMainForm> form;
};

TEST_F(DebugWinTest, OnlyTheDebugSwitchMakesTheWindowAndTheHeadlessBackendShowsNone) {
  Start({});
  EXPECT_EQ(DebugWin, nullptr);
  form.reset();

  Start({"-debug"});
  ASSERT_NE(DebugWin, nullptr);
  EXPECT_FALSE(platform::DebugWindowOpen()) << "no SDL window to stand beside";
  form->FormDestroy();
  EXPECT_EQ(DebugWin, nullptr);
}

TEST_F(DebugWinTest, TheLogTakesEveryLineAndTheLabelsTheirTexts) {
  Start({"-debug"});
  ASSERT_NE(DebugWin, nullptr);
  DebugWin->ClearMemo();
  DebugLog("first");
  {
    DebugCapture capture;  // a capture in between still lets the window have the line
    DebugLog("second");
    EXPECT_TRUE(capture.Contains("second"));
  }
  DebugLog("third");
  ASSERT_EQ(DebugWin->Memo().size(), 3u);
  EXPECT_EQ(DebugWin->Memo().front(), "first");
  EXPECT_EQ(DebugWin->Memo().back(), "third");
  DebugWin->ClearMemo();
  EXPECT_TRUE(DebugWin->Memo().empty());

  DebugLabel("Label19", "phase 3");
  EXPECT_EQ(TDebugWin::Caption("Label19"), "phase 3");
  EXPECT_EQ(TDebugWin::Caption("label19"), "") << "names are exact";
  form->FrameTick(form.get(), 0);
  EXPECT_EQ(TDebugWin::Caption("Label9"), "Root:1");  // the current mode and its state
}

TEST_F(DebugWinTest, TheWidgetsBuildAFrameWithoutAWindow) {
  Start({"-debug"});
  ASSERT_NE(DebugWin, nullptr);
  DebugLog("a line for the memo");
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(TDebugWin::Width, TDebugWin::Height);
  io.DeltaTime = 1.0f / 30;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  for (int frame = 0; frame < 3; ++frame) {
    ImGui::NewFrame();
    DebugWin->Draw();
    ImGui::Render();
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
  }
  ImGui::DestroyContext(context);
}

}  // namespace
