#pragma once
// The main window's one compositor: the 800x600 back buffer and the flags that decide when the
// screen is drawn again. Present draws the presented mode (over the one mode beneath when its
// DrawBelow is set, with the root's sprites on top) and copies the buffer to the window.
#include <cstdint>

#include "frame/abitmap.h"
#include "frame/font.h"

class TMode;

class TABmpSprite {
 public:
  TABmpSprite();

  TMode* Mode = nullptr;
  TABitmap BackBuffer;
  TColor DefaultKeyColour = 0x00FF00;  // RGB(0,255,0)
  uint8_t AlwaysRedraw = 1;
  uint8_t Dirty = 0;
  uint8_t Animating = 0;
  uint8_t Enabled = 1;
  int OffsetX = 0, OffsetY = 0;
  uint8_t Hidden = 0;
  TColor BackColour = 0;

  // Draws and shows a frame when Enabled and any of AlwaysRedraw, Dirty, Animating is set; true
  // when it did. Afterwards Animating tells whether any drawn sprite still animates.
  bool Present();
  // Composes the back buffer only (Present without the copy to the window).
  bool Compose();
  // Bitmap becomes a copy of the back buffer.
  void CopyTo(TABitmap& Bitmap) const;

  // Set by DrawTo while it visits a sprite whose animation still runs.
  bool SawAnimation = false;

  // The back buffer is filled with BackColour lazily, just before the first drawing into it: when
  // that first drawing is an opaque copy over the whole buffer the fill is skipped. coversAll tells
  // whether the drawing about to happen on target is such a copy.
  void BeforeDrawingOn(const TABitmap& target, bool coversAll);

 private:
  const TABitmap* pendingFill_ = nullptr;
};

// Fills every pixel of bmp with colour (A 0) at the speed of a block copy.
void FillOpaque(TABitmap& bmp, TColor colour);
