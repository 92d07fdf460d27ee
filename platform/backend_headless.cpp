/*
 * Stands in for a real window with plain memory: input helpers build events and hand them to Push,
 * which updates key and pointer state at once and queues the event for PollEvent to return in
 * order. In the other direction, Present copies the game's picture into the frame buffer, which
 * PixelAt reads back. OpenWindow sizes that buffer, so it has to run before a presented picture
 * can be kept.
 */
#include "platform/backend_headless.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool HeadlessBackend::OpenWindow(const std::string& titleCp932, int width, int height) {
  title = titleCp932;
  frameW = width;
  frameH = height;
  frame.assign(static_cast<size_t>(width) * height * 4, 0);
  open_ = true;
  return true;
}

bool HeadlessBackend::PollEvent(Event& e) {
  if (queue_.empty()) return false;
  e = queue_.front();
  queue_.pop_front();
  return true;
}

void HeadlessBackend::Present(const uint8_t* bgra, int w, int h, int strideBytes, int offsetX, int offsetY) {
  // Counted before the size check, so a present without an opened window still registers.
  ++presentCount;
  if (frameW <= 0 || frameH <= 0) return;
  // memset: a fill with an int value is a byte loop in unoptimised builds, once per frame.
  std::memset(frame.data(), 0, frame.size());
  for (int y = 0; y < h; ++y) {
    int dy = y + offsetY;
    if (dy < 0 || dy >= frameH) continue;
    // Clips the row to the window. With frameW 800, w 800 and offsetX -10, x0 is 0 and x1 is 790,
    // and the copy starts 10 pixels into the source row.
    int x0 = std::max(0, offsetX), x1 = std::min(frameW, offsetX + w);
    if (x1 <= x0) continue;
    std::memcpy(&frame[(static_cast<size_t>(dy) * frameW + x0) * 4], bgra + static_cast<size_t>(y) * strideBytes + (x0 - offsetX) * 4,
                static_cast<size_t>(x1 - x0) * 4);
  }
}

bool HeadlessBackend::SetFullscreen(bool on) {
  if (on && !allowFullscreen) return false;
  fullscreen_ = on;
  return true;
}

void HeadlessBackend::GetWindowOrigin(int& left, int& top) const {
  if (fullscreen_) {
    left = top = 0;
  } else {
    left = windowLeft;
    top = windowTop;
  }
}

uint32_t HeadlessBackend::PixelAt(int x, int y) const {
  // Outside the frame the answer is 0, the same as a black pixel.
  if (x < 0 || y < 0 || x >= frameW || y >= frameH) return 0;
  const uint8_t* p = &frame[(static_cast<size_t>(y) * frameW + x) * 4];
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

void HeadlessBackend::Push(const Event& e) {
  switch (e.kind) {
    case EventKind::KeyDown:
      if (e.key < 256) {
        // Tested before keyDown is set: repeated downs of a held key flip the toggle just once.
        if (e.key == VK_CAPITAL && !keyDown[e.key]) keyToggled[e.key] = !keyToggled[e.key];
        keyDown[e.key] = true;
      }
      break;
    case EventKind::KeyUp:
      if (e.key < 256) keyDown[e.key] = false;
      break;
    case EventKind::MouseMove:
    case EventKind::MouseDown:
    case EventKind::MouseUp:
      pointerX = e.x;
      pointerY = e.y;
      break;
    default:
      break;
  }
  queue_.push_back(e);
}

namespace {
ShiftState ButtonBit(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return ssLeft;
    case MouseButton::Right: return ssRight;
    default: return ssMiddle;
  }
}
}  // namespace

void HeadlessBackend::MouseMove(int x, int y, ShiftState shift) {
  Event e;
  e.kind = EventKind::MouseMove;
  e.x = x;
  e.y = y;
  e.shift = shift;
  Push(e);
}

void HeadlessBackend::MouseDown(int x, int y, MouseButton b, ShiftState shift) {
  Event e;
  e.kind = EventKind::MouseDown;
  e.x = x;
  e.y = y;
  e.button = b;
  // The down event's shift state includes its own button; MouseUp passes shift unchanged.
  e.shift = shift | ButtonBit(b);
  Push(e);
}

void HeadlessBackend::MouseUp(int x, int y, MouseButton b, ShiftState shift) {
  Event e;
  e.kind = EventKind::MouseUp;
  e.x = x;
  e.y = y;
  e.button = b;
  e.shift = shift;
  Push(e);
}

void HeadlessBackend::Click(int x, int y, MouseButton b) {
  MouseMove(x, y);
  MouseDown(x, y, b);
  MouseUp(x, y, b);
}

// Push leaves the stored pointer alone for wheel events, so x and y travel in the event only.
void HeadlessBackend::Wheel(int x, int y, int delta) {
  Event e;
  e.kind = EventKind::MouseWheel;
  e.x = x;
  e.y = y;
  e.wheel = delta;
  Push(e);
}

void HeadlessBackend::KeyDown(uint16_t vk, ShiftState shift) {
  Event e;
  e.kind = EventKind::KeyDown;
  e.key = vk;
  e.shift = shift;
  Push(e);
}

void HeadlessBackend::KeyUp(uint16_t vk, ShiftState shift) {
  Event e;
  e.kind = EventKind::KeyUp;
  e.key = vk;
  e.shift = shift;
  Push(e);
}

void HeadlessBackend::PressKey(uint16_t vk, ShiftState shift) {
  // Both events are queued before either is polled, so IsKeyDown already gives false when the game
  // receives the key-down.
  KeyDown(vk, shift);
  KeyUp(vk, shift);
}

void HeadlessBackend::Close() {
  Event e;
  e.kind = EventKind::Close;
  Push(e);
}

}  // namespace platform
