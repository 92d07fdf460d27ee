#pragma once
// Helpers of the story mode's picture and screen-effect commands (story/adv_picture.cpp), open for
// the tests.
//
// The background sprite (slot 0) shows one of three pictures at a time:
//   - its own picture, the image-list entry ImageIndex: what the fades load into, and where a wipe
//     starts from (a copy of the screen);
//   - the work entry ImageSlot: the incoming picture of a rule wipe, current after the wipe;
//   - WorkBitmap: the incoming picture of a cross-fade, current after it.
// Every background command first gives the sprite its own picture back (with what it showed), so
// that the entry it is about to load is never the one on screen.
//
// For script authors: DRAWFADEBG's and DRAWFADESS's cross-fade (mode other than "0") and CROSSFADEBG
// blend into the background as it stands and do not make it visible; after a hand-back the
// background is hidden, so the first transition of a cue should be a fade (mode "0") or DRAWTRANSBG.
// Slot arguments name SceneSprites 0 (background), 1-3 (standing pictures), 19 (message frame) and
// 20-23 (its buttons); any other slot finishes the command with a DebugLog line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TAdvMode;
class TModeSprite;

// The background number of DRAWBG, DRAWTRANSBG and DRAWFADEBG: none (the command finishes) for
// -1 or a text that is not a number; 0 for any text holding "#".
std::optional<int32_t> AdvBackgroundNumber(std::string_view field);
// SceneState.Bg := n, and ScriptVars element 1009 := n for 1..36.
void AdvSetBackground(int32_t n);
// Marks every gallery cell that reads as n seen (a cell that is no number matches nothing) and writes
// the settings file once per match; the number of matches.
int AdvMarkSeen(int32_t n);
// "pic" + five digits + ".jpg".
std::string AdvBackgroundName(int32_t n);
// DRAWFADESTD's "std" + the digits padded with zeros to five and cut to their last five + ".jpg";
// none unless digits is one or more ASCII digits.
std::optional<std::string> AdvStandingName(std::string_view digits);
// The sprite of a slot argument: none (with a DebugLog line naming the command) for a text that is
// no number, a slot outside 0..23 or a slot without a sprite.
TModeSprite* AdvSlotSprite(TAdvMode& adv, std::string_view field, const char* command, int* slotOut = nullptr);
// Standing pictures hidden or at alpha 0 get Std := 65535; with background, Bg := 0 when the
// background is hidden or at alpha 0.
void AdvVisibilityCheck(TAdvMode& adv, bool background);
// Gives the background its own picture again, holding what it showed.
void AdvUseOwnBackground(TAdvMode& adv);

// SCREENSHAKE's compositor offsets, one per frame in turn, starting at index 1 in the first frame
// after the start.
struct TShakeOffset {
  int X, Y;
};
inline constexpr TShakeOffset ShakeOffsets[5] = {{-1, -1}, {-3, 1}, {1, -3}, {1, 1}, {0, 0}};

// A rule picture must cover the screen: the wipe reads the mask at every screen position.
inline constexpr int RuleMinWidth = 800, RuleMinHeight = 600;
