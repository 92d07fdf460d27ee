#pragma once
// Window events as the game sees them: client coordinates, the Windows virtual-key codes that the
// game tests, and a shift state with the bits of the original toolkit.
#include <cstdint>

namespace platform {

enum class EventKind { MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp, FocusGained, FocusLost, Expose, Close };

enum class MouseButton { Left, Right, Middle };

using ShiftState = uint16_t;
enum : ShiftState {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
  ssDouble = 1 << 6,
};
// The keyboard part of a shift state (the mouse-button bits removed).
constexpr ShiftState KeyboardShift(ShiftState s) { return s & (ssShift | ssAlt | ssCtrl); }

struct Event {
  EventKind kind = EventKind::MouseMove;
  int x = 0, y = 0;            // mouse events: client coordinates
  MouseButton button = MouseButton::Left;
  ShiftState shift = 0;        // keys and buttons held when the event happened
  uint16_t key = 0;            // key events: virtual-key code
  int wheel = 0;               // wheel: +1 up (away from the user), -1 down
};

// Virtual-key codes (letters and digits are their upper-case ASCII codes).
enum : uint16_t {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
  VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34,
  VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
  VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_F12 = 123,
};

}  // namespace platform
