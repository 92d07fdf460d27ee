// The SDL backend on SDL's dummy video driver: events keep their order through a wait.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend.h"

namespace {

// The event starts zeroed, so fields not set here stay 0. The state follows the type: pressed for
// SDL_MOUSEBUTTONDOWN, released otherwise.
SDL_Event Button(uint32_t type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(SdlEvents, APressAndItsReleaseQueuedTogetherStayInOrderThroughAWait) {
  auto backend = platform::CreateSdlBackend();
  ASSERT_TRUE(backend->OpenWindow("test", 800, 600));
  platform::Event e;
  // Empties the queue after the window opens; a leftover event would break the exact count of two
  // below.
  while (backend->PollEvent(e)) {
  }
  for (int round = 0; round < 3; ++round) {
    SDL_Event down = Button(SDL_MOUSEBUTTONDOWN, 10 + round, 20), up = Button(SDL_MOUSEBUTTONUP, 10 + round, 20);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    // Both events are already queued here: a wait that took the press out and put it back at the
    // end would give MouseUp first.
    backend->WaitEvent(0);
    std::vector<platform::EventKind> kinds;
    while (backend->PollEvent(e)) kinds.push_back(e.kind);
    ASSERT_EQ(kinds.size(), 2u) << round;
    EXPECT_EQ(kinds[0], platform::EventKind::MouseDown) << round;
    EXPECT_EQ(kinds[1], platform::EventKind::MouseUp) << round;
  }
  backend->CloseWindow();
}

}  // namespace
