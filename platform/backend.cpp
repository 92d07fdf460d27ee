/*
 * Holds the process's one backend in a function-local static and maps screen points to client
 * points for WarpPointer.
 */
#include "platform/backend.h"

#include "platform/backend_headless.h"

namespace platform {
namespace {
std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

Backend& CurrentBackend() {
  auto& b = Slot();
  if (!b) b = std::make_unique<HeadlessBackend>();
  return *b;
}

void InstallBackend(std::unique_ptr<Backend> backend) { Slot() = std::move(backend); }

HeadlessBackend& InstallHeadless() {
  auto b = std::make_unique<HeadlessBackend>();
  HeadlessBackend& ref = *b;
  InstallBackend(std::move(b));
  return ref;
}

void Backend::SetCursorPosScreen(int screenX, int screenY) {
  int left = 0, top = 0;
  GetWindowOrigin(left, top);
  if (IsFullscreen()) {
    WarpPointer(screenX - left, screenY - top);
  } else {
    // With the window at (100, 50), screen point (113, 85) becomes client (10, 10): 113 - 100 - 3
    // and 85 - 50 - 22 - 3.
    WarpPointer(screenX - left - FrameBorder, screenY - top - CaptionHeight - FrameBorder);
  }
}

}  // namespace platform
