#pragma once
// The developer window: a second top-level window beside the game's, with its own renderer, drawn
// with Dear ImGui. Only the SDL backend has one: elsewhere (the headless backend) opening fails and
// every other call does nothing, so nothing here ever needs a display.
#include <functional>
#include <string>

namespace platform {

// Opens the window at (x, y) of the screen, client w x h, and keeps draw, which builds the window's
// widgets between ImGui's NewFrame and Render. Text is UTF-8; the font is the Japanese face
// IPAGothic. False when there is no SDL window to stand beside, or the window cannot be made.
bool OpenDebugWindow(const std::string& titleUtf8, int w, int h, int x, int y, std::function<void()> draw);
void CloseDebugWindow();
bool DebugWindowOpen();
// Places the window's outer frame at a screen point.
void MoveDebugWindow(int x, int y);
// One frame of the window when it is open and a frame is due (the idle loop calls it on every pass,
// also while the game's frame timer is off).
void DrawDebugWindow();

}  // namespace platform
