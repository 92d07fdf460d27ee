#pragma once
// The steps the report box and the message box share: both show MessageList page by page on a
// panel with one OK button, and Caps Lock, Space and OK turn the pages and close them. Box is either
// box: it has OKButton, ResultBase, SubCode, BuildScreen() and DrawText() (the next page).
#include <cstdint>

#include "dialogs/dialog_protocol.h"
#include "frame/button_sprite.h"
#include "frame/sprite.h"
#include "platform/events.h"
#include "screens/front_end.h"

// States: 1 build, 2 waiting, 6 next page, 99 closing. Caps Lock presses OK before the state
// switch, so a box it closes is released in that same update.
template <class Box>
void StepMessageBox(Box& box) {
  if (DialogCapsLockOn() && DialogButtonReady(box.OKButton)) box.OKClick(nullptr);
  switch (box.State) {
    case 1:
      box.BuildScreen();
      box.DrawText();
      box.State = 2;
      break;
    case 6:
      box.DrawText();
      box.State = 2;
      break;
    case 99:
      box.Release();
      break;
    default:
      break;
  }
}

template <class Box>
void MessageBoxKey(Box& box, uint16_t key) {
  if (key == platform::VK_SPACE && DialogButtonReady(box.OKButton)) box.OKClick(nullptr);
}

// OK: the click; with lines left the next page, else the result (sender's Id, 0 for a key).
template <class Box>
void MessageBoxOK(Box& box, TModeSprite* sender) {
  if (box.State == 99) return;
  ScreenPlaySE(DialogClickSound);
  if (!MessageList.Empty()) {
    box.State = 6;
    return;
  }
  ReturnDialogResult(box, box.ResultBase, box.SubCode, sender);
}

