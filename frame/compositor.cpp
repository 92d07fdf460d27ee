#include "frame/compositor.h"

#include <cstring>

#include "frame/mode.h"
#include "platform/backend.h"

TABmpSprite::TABmpSprite() : BackBuffer(800, 600) {}

void FillOpaque(TABitmap& bmp, TColor colour) {
  const int w = bmp.Width(), h = bmp.Height();
  if (w <= 0 || h <= 0) return;
  const TColor c = ColorToRGB(colour);
  const uint8_t px[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0};
  uint8_t* row0 = bmp.ScanLine(0);
  for (int x = 0; x < w; ++x) std::memcpy(row0 + x * 4, px, 4);
  for (int y = 1; y < h; ++y) std::memcpy(bmp.ScanLine(y), row0, static_cast<size_t>(w) * 4);
}

void TABmpSprite::BeforeDrawingOn(const TABitmap& target, bool coversAll) {
  if (pendingFill_ != &target) return;
  pendingFill_ = nullptr;
  if (!coversAll) FillOpaque(BackBuffer, BackColour);
}

bool TABmpSprite::Compose() {
  if (!Enabled || !(AlwaysRedraw || Dirty || Animating)) return false;
  pendingFill_ = &BackBuffer;
  SawAnimation = false;
  if (!Hidden && Mode) {
    if (Mode->DrawBelow && Mode->PrevMode) Mode->PrevMode->DrawTo(BackBuffer);
    // The mode may have been taken off the stack by a handler run while drawing the one beneath.
    if (Mode) Mode->DrawTo(BackBuffer);
  }
  BeforeDrawingOn(BackBuffer, false);  // nothing was drawn: the back colour alone
  Dirty = 0;
  // One sprite's animation ending must not stop the frames of another that still runs. While
  // Hidden nothing was drawn, so nothing is known: the flag stays.
  if (!Hidden) Animating = SawAnimation ? 1 : 0;
  return true;
}

bool TABmpSprite::Present() {
  if (!Compose()) return false;
  platform::CurrentBackend().Present(BackBuffer.Bits(), BackBuffer.Width(), BackBuffer.Height(), BackBuffer.StrideBytes(), OffsetX, OffsetY);
  return true;
}

void TABmpSprite::CopyTo(TABitmap& Bitmap) const { Bitmap.Assign(BackBuffer); }
