#pragma once
// The common base of everything that can be an event's sender (modes, sprites, the main window),
// and the small value types the events carry.
#include <cstdint>

class TObject {
 public:
  virtual ~TObject() = default;
};

struct TPoint {
  int X = 0, Y = 0;
};

// Left, top, width, height.
struct TRectWH {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

// Left, top, right, bottom (right and bottom exclusive).
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
