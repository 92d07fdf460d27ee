#pragma once
// The common base of everything that can be an event's sender (modes, sprites, the main window),
// and the small value types the events carry.
#include <cstdint>

#include "frame/rect.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

// Left, top, width, height.
struct TRectWH {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
