#pragma once
// What the SDL backend asks of the developer window (platform only).
#include <SDL.h>

namespace platform {

// True when the event belongs to the developer window: it has gone to its widgets and the game
// must not see it.
bool DebugWindowTakesEvent(const SDL_Event& e);
// The developer window's SDL window id; 0 while none is open.
uint32_t DebugWindowId();

}  // namespace platform
