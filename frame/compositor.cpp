#include "frame/compositor.h"

#include "frame/mode.h"
#include "platform/backend.h"

TABmpSprite::TABmpSprite() : BackBuffer(800, 600) {}

bool TABmpSprite::Compose() {
  if (!Enabled || !(AlwaysRedraw || Dirty || Animating)) return false;
  BackBuffer.Fill(BackColour);
  SawAnimation = false;
  if (!Hidden && Mode) {
    if (Mode->DrawBelow && Mode->PrevMode) Mode->PrevMode->DrawTo(BackBuffer);
    // The mode may have been taken off the stack by a handler run while drawing the one beneath.
    if (Mode) Mode->DrawTo(BackBuffer);
  }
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
