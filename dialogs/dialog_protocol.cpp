/*
 * Supplies the pieces that dialogs are put together from: dimmer, panel and button sprites,
 * pointer placement, the closing step and the paging of text lines. The builders add sprites to
 * the dialog passed in and keep nothing themselves. DrawPanelPage uses up the list it is given, so
 * repeated calls walk through a long text page by page.
 */
#include "dialogs/dialog_protocol.h"

#include <algorithm>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/compositor.h"
#include "frame/image_list.h"
#include "frame/mode.h"
#include "frame/sprite.h"
#include "frame/text.h"
#include "platform/backend.h"
#include "story/story_globals.h"

TStringList MessageList;
TDialogHooks DialogHooks;

namespace {
constexpr int PlayerCampVar = 1000;
constexpr int DimmerAlpha = 128;
}  // namespace

int DialogPlayerCampNumber() {
  if (DialogHooks.PlayerCampNumber) return DialogHooks.PlayerCampNumber();
  return ScriptVars[PlayerCampVar];
}

TModeSprite* AddDialogDimmer(TMode& dialog) {
  return dialog.AddSprite(new TModeSprite, dialog.AddImage("pic00000.jpg"), 0, 0, DialogDimmerZ, DimmerAlpha, false, true);
}

TModeSprite* AddDialogPanel(TMode& dialog, const std::string& picture, int x, int y, bool colourKey) {
  return dialog.AddSprite(new TModeSprite, dialog.AddImage(picture), x, y, DialogPanelZ, 255, colourKey, true);
}

// Hands the panel's current alpha, colour key and visibility back to the loader, so a hidden panel
// stays hidden after a reload.
void ReloadDialogPanel(TMode& dialog, TModeSprite* panel, const std::string& picture) {
  if (!panel) return;
  dialog.LoadSpriteImage(panel, picture, -1, -1, -1, panel->Alpha, panel->ColourKey != 0, panel->Visible != 0);
}

TButtonSprite* AddDialogButton(TMode& dialog, const std::string& sheet, int x, int y, int z, bool colourKey, int id,
                               std::function<void(TModeSprite*)> onClick) {
  // The index of the first cell; the other three cells follow it directly, which the lookups below
  // depend on.
  const int first = dialog.AddImage(sheet, 4, 1);
  auto* b = new TButtonSprite;
  dialog.AddSprite(b, first, x, y, z, 255, colourKey, true);
  b->HoverImage = dialog.Images->GetItem(first + 1);
  b->AltImage = dialog.Images->GetItem(first + 2);
  b->DisabledImage = dialog.Images->GetItem(first + 3);
  b->HoverEffect = 1;
  b->Id = id;
  b->OnClick = std::move(onClick);
  return b;
}

bool DialogButtonReady(const TButtonSprite* button) { return button && button->Enabled; }

bool DialogCapsLockOn() { return platform::CurrentBackend().IsKeyToggled(platform::VK_CAPITAL); }

// The compositor's offset turns screen coordinates into window coordinates: a button at Y 200 with
// height 30 and offset 10 gives 225. Without a picture the height counts as 0 and the pointer
// lands on the top edge.
void PlacePointerOnButton(const TButtonSprite* button, int dx) {
  if (!button) return;
  const int h = button->Image ? button->Image->Height() : 0;
  int offX = 0, offY = 0;
  if (button->Compositor) {
    offX = button->Compositor->OffsetX;
    offY = button->Compositor->OffsetY;
  }
  platform::CurrentBackend().WarpPointer(button->X + dx + offX, button->Y + h / 2 + offY);
}

// The parts are simply added, so 0x20000 + 0x1000 + 1 gives 0x21001. An Id must stay within 0 to
// 255, or it would spill into the sub-code.
void ReturnDialogResult(TMode& dialog, int32_t resultBase, int32_t subCode, const TModeSprite* sender) {
  const int32_t choice = sender ? sender->Id : 0;
  dialog.ReturnResult(TModeResult{&dialog, dialog.OwnerMode, resultBase + subCode + choice});
  dialog.State = 99;
}

TPanelRect ButtonOnPanel(const TModeSprite* panel, const TModeSprite* button) {
  if (!panel || !button || !button->Image) return {};
  const int left = button->X - panel->X, top = button->Y - panel->Y;
  return {left, top, left + button->Image->Width(), top + button->Image->Height()};
}

// Stops at the first line that does not fit and leaves it at the front for the next page. The row
// > 0 test lets the first line through regardless, so each call on a non-empty list takes at least
// one line and paging comes to an end.
int DrawPanelPage(TABitmap& panel, TStringList& lines, int x, int y0, int pitch, const TPanelRect& keepOut,
                  const TLineDrawer& draw) {
  int row = 0;
  while (!lines.Empty()) {
    const std::string& line = lines[0];
    const int y = y0 + pitch * row;
    const TTextExtent ext = TextExtent(panel.Font, line);
    const int right = x + ext.cx, bottom = y + std::max(ext.cy, 1);
    // A line without ink takes no room.
    const bool inside = ext.cx == 0 || (right <= panel.Width() && bottom <= panel.Height());
    // Edges that merely touch do not count as overlap. An empty keep-out box blocks nothing for x
    // of 0 or more.
    const bool overButton = ext.cx > 0 && x < keepOut.Right && right > keepOut.Left && y < keepOut.Bottom && bottom > keepOut.Top;
    if (row > 0 && (!inside || overButton)) break;
    draw(panel, x, y, line);
    // Must follow the draw call, because line refers to this very entry.
    lines.Delete(0);
    ++row;
  }
  return row;
}
