// The developer window on SDL's dummy video driver: a second window whose events go to its widgets
// and never to the game, drawn on its own, and closed again without a trace.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/backend_headless.h"
#include "platform/debug_window.h"
#include "platform/debug_window_sdl.h"

namespace {

// A left press carrying the given window id, the one field in which the two presses of the test
// differ.
SDL_Event Press(uint32_t windowId) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = windowId;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  return e;
}

TEST(DebugWindow, TakesItsOwnEventsAndLeavesTheGamesAlone) {
  EXPECT_FALSE(platform::OpenDebugWindow("Debug", 219, 589, 0, 0, {})) << "no game window to stand beside";
  platform::InstallBackend(platform::CreateSdlBackend());
  platform::Backend& backend = platform::CurrentBackend();
  ASSERT_TRUE(backend.OpenWindow("test", 800, 600));
  int frames = 0;
  ASSERT_TRUE(platform::OpenDebugWindow("Debug", 219, 589, 0, 0, [&] { ++frames; }));
  ASSERT_TRUE(platform::DebugWindowOpen());
  const uint32_t id = platform::DebugWindowId();
  ASSERT_NE(id, 0u);
  platform::Event e;
  // Empties the queue of whatever opening the windows raised, so the count below covers the two
  // pushed presses only.
  while (backend.PollEvent(e)) {
  }

  // id + 1000 is not the developer window's id, so that press must come out of PollEvent, while
  // the other is taken on the way.
  SDL_Event mine = Press(id), theirs = Press(id + 1000);
  ASSERT_EQ(SDL_PushEvent(&mine), 1);
  ASSERT_EQ(SDL_PushEvent(&theirs), 1);
  std::vector<platform::EventKind> kinds;
  while (backend.PollEvent(e)) kinds.push_back(e.kind);
  ASSERT_EQ(kinds.size(), 1u) << "the press in the developer window is its own";
  EXPECT_EQ(kinds[0], platform::EventKind::MouseDown);

  platform::DrawDebugWindow();
  EXPECT_EQ(frames, 1);

  platform::CloseDebugWindow();
  EXPECT_FALSE(platform::DebugWindowOpen());
  EXPECT_EQ(platform::DebugWindowId(), 0u);
  // With the window closed, drawing must not call the frame callback: the count stays at 1.
  platform::DrawDebugWindow();
  EXPECT_EQ(frames, 1);
  backend.CloseWindow();
  // Later tests in this process then find the headless backend current, not the SDL one.
  platform::InstallHeadless();
}

}  // namespace
