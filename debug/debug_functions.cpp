/*
 * Carries out a developer's commands directly on the running game: it edits the strategy world,
 * the sprites of the current mode, the script variables and the shared data tables. A command on
 * the strategy world gets its mode from NeedSlg, narrows it to the shown object or a camp, and
 * gives up with false at the first piece that is missing. Commands that touch only script
 * variables or data tables need no mode at all. Sprites are remembered by mode and index and
 * looked up again before each change.
 */
#include "debug/debug_functions.h"

#include <algorithm>
#include <vector>

#include "dialogs/combat_dlg_mode.h"
#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/debug_log.h"
#include "frame/image_list.h"
#include "frame/main_form.h"
#include "frame/mode.h"
#include "frame/sprite.h"
#include "frame/sysutils.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "screens/front_end.h"
#include "slg/move_phase.h"
#include "slg/planner.h"
#include "slg/slg_mode.h"
#include "slg/world.h"
#include "slg/world_commands.h"
#include "story/adv.h"
#include "story/story_globals.h"

namespace debugwin {
namespace {

// The strategy mode for a function that needs it; none (logged) while another mode is current.
TSLGMode* NeedSlg(const TMainForm& form, const char* what) {
  // Requires a World as well as the mode, so callers can follow slg->World without testing it
  // again.
  TSLGMode* slg = CurrentSlg(form);
  if (!slg || !slg->World) DebugLog(std::string("Debug ") + what + ": the strategy map is not the current mode");
  return slg && slg->World ? slg : nullptr;
}

// Follows slg.World unchecked, so call it only with a mode that came from NeedSlg. A number
// outside 0 to CampCount - 1 gives null.
TCamp* CampOf(const TSLGMode& slg, int camp) { return camp >= 0 && camp < CampCount ? slg.World->CampAt(camp) : nullptr; }

// Disbands the listed units from the last to the first. A carrier takes its carried unit with it,
// so each unit is found again by its id and skipped once it is gone.
void DisbandFromLast(TSLGWorld& world, const std::vector<int32_t>& ids) {
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (TButai* b = world.ButaiById(*it)) b->Disband();
  }
}

// Takes a snapshot of the ids, because disbanding units while walking the live list would change
// it underfoot.
std::vector<int32_t> IdsOf(const TButaiList& list) {
  std::vector<int32_t> ids;
  for (const TButai* b : list) ids.push_back(b->Id);
  return ids;
}

// Clears only the hit points; the facilities stay in their slots here, and unused slots are
// skipped. The result is a constant true so that callers can end with "found && ZeroSlots(...)".
bool ZeroSlots(TArea& area) {
  for (int k = 0; k < 5; ++k) {
    if (TInst* f = area.UsedSlot(k)) f->HP() = 0;
  }
  return true;
}

}  // namespace

// Both the name and the type must match; a mode that has the name but another type still gives
// null.
TSLGMode* CurrentSlg(const TMainForm& form) {
  if (!form.CurrentMode || form.CurrentMode->Name != "SlgMode") return nullptr;
  return dynamic_cast<TSLGMode*>(form.CurrentMode);
}

// Goes by type alone, unlike CurrentSlg, so a mode derived from TAdvMode counts too.
TAdvMode* CurrentStory(const TMainForm& form) { return form.CurrentMode ? dynamic_cast<TAdvMode*>(form.CurrentMode) : nullptr; }

// The static_cast has no check of its own at run time, so the Kind test must come first, here and
// in the two functions below.
TArea* ShownArea(const TSLGMode& slg) {
  return slg.DetailObject && slg.DetailObject->Kind == TSLGObj::KindArea ? static_cast<TArea*>(slg.DetailObject) : nullptr;
}
TInst* ShownInst(const TSLGMode& slg) {
  return slg.DetailObject && slg.DetailObject->Kind == TSLGObj::KindInst ? static_cast<TInst*>(slg.DetailObject) : nullptr;
}
TButai* ShownButai(const TSLGMode& slg) {
  return slg.DetailObject && slg.DetailObject->Kind == TSLGObj::KindButai ? static_cast<TButai*>(slg.DetailObject) : nullptr;
}

// False has two meanings: the timer has just been switched off, or there is no loop to switch.
bool ToggleFrameTimer(TMainForm&) {
  platform::IdleLoop* loop = platform::CurrentLoop();
  if (!loop) return false;
  loop->timerEnabled = !loop->timerEnabled;
  return loop->timerEnabled;
}

// Looks for the stored pointer among the live modes and follows it only through the matching
// entry, so a stale pointer is compared but never dereferenced. A mode that is still listed but
// already released also gives null.
TModeSprite* TInspectedSprite::Resolve(const TMainForm& form) const {
  if (!Mode) return nullptr;
  for (const TMode* m : form.LiveModes()) {
    if (m == Mode) return m->Released() ? nullptr : m->SpriteAt(Index);
  }
  return nullptr;
}

// Both outputs are written only after the sprite is found, so a bad index leaves the previous
// selection and its values in place. Size reads like "64x32", or is empty for a sprite without an
// image.
bool InspectSprite(const TMainForm& form, TInspectedSprite& inspected, int n, TSpriteView& view) {
  const TMode* mode = form.CurrentMode;
  TModeSprite* s = mode ? mode->SpriteAt(n) : nullptr;
  if (!s) return false;
  inspected = TInspectedSprite{mode, n};
  view.Size = s->Image ? IntToStr(s->Image->Width()) + "x" + IntToStr(s->Image->Height()) : std::string();
  view.X = s->X;
  view.Y = s->Y;
  view.Z = s->Z;
  view.Visible = s->Visible != 0;
  return true;
}

bool SetInspectedVisible(TMainForm& form, const TInspectedSprite& inspected, bool visible) {
  TModeSprite* s = inspected.Resolve(form);
  if (!s) return false;
  s->SetVisible(visible);
  if (form.Compositor) form.Compositor->Dirty = 1;
  return true;
}

// Calls a setter only for a coordinate that differs, so passing all three values after editing one
// causes no needless setter work.
bool SetInspectedPosition(const TMainForm& form, const TInspectedSprite& inspected, int x, int y, int z) {
  TModeSprite* s = inspected.Resolve(form);
  if (!s) return false;
  if (s->X != x) s->SetX(x);
  if (s->Y != y) s->SetY(y);
  if (s->Z != z) s->SetZ(z);
  return true;
}

bool HideStoryBackground(TMainForm& form) {
  TAdvMode* story = CurrentStory(form);
  TModeSprite* bg = story ? story->SceneSprites[AdvSlotBg] : nullptr;
  if (!bg) return false;
  bg->SetVisible(false);
  if (form.Compositor) form.Compositor->Dirty = 1;
  return true;
}

// There are three results: empty when there is no story mode or no background sprite, otherwise
// one of the two labels.
std::string StoryBackgroundLabel(const TMainForm& form) {
  TAdvMode* story = CurrentStory(form);
  TModeSprite* bg = story ? story->SceneSprites[AdvSlotBg] : nullptr;
  if (!bg) return {};
  return bg->Visible ? "BG:True" : "BG:false";
}

// Needs a non-empty picture at index 0 of the image list. Of the ways to fail, only a failed write
// is logged; a missing picture or a failed encoding just returns false.
bool SaveModePicture(const TMainForm& form, const std::string& fileName) {
  const TMode* mode = form.CurrentMode;
  const TABitmap* picture = mode && mode->Images ? mode->Images->GetItem(0) : nullptr;
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return false;
  std::vector<uint8_t> bytes;
  if (!platform::EncodeBmp(picture->Bits(), picture->Width(), picture->Height(), picture->StrideBytes(), bytes)) return false;
  if (!platform::WriteFileAtomic(fileName, bytes.data(), bytes.size())) {
    DebugLog("Debug: " + fileName + " cannot be written");
    return false;
  }
  return true;
}

// Rows count from 0, so row 200 exists only when there are at least 201 of them; hence > and not
// >=.
std::string Arms200Domain() { return ArmsCount > 200 ? IntToStr(ArmInfoTable[200].Domain) : std::string(); }

// Writes the same element as FlagSet(2, value), and the value is stored as given, with no range
// check.
bool DaySet(int value) {
  ScriptVars[2] = value;
  return true;
}

// Each page covers 100 consecutive elements, ten to a row: page 3, row 4, column 5 reads element
// 345. The page check is the only bound, and page 12 ends at element 1299, so ScriptVars must hold
// at least 1300 elements.
bool LoadFlagPage(int page, TFlagGrid& grid) {
  if (page < 0 || page > 12) return false;
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) grid[r][c] = ScriptVars[100 * page + 10 * r + c];
  }
  return true;
}

bool FlagSet(int element, int value) {
  if (element < 0 || element >= ScriptVarCount) return false;
  ScriptVars[element] = value;
  return true;
}

void SetSkipMessages(bool on) { DebugSkipMessages = on; }
void SetCombatFlag(bool on) { DebugCombatFlag = on; }

// Zeroes the hit points of the area's facilities and does not itself change the owner;
// HandOverShownArea does that.
bool SurrenderArea(TMainForm& form, int area) {
  TSLGMode* slg = NeedSlg(form, "surrender");
  TArea* a = slg ? slg->World->AreaAt(area) : nullptr;
  return a && ZeroSlots(*a);
}

// True means that the strategy mode was asked to open the save, not that anything has been saved.
// OpenLoad answers in the same way.
bool OpenSave(TMainForm& form) {
  TSLGMode* slg = NeedSlg(form, "save");
  if (slg) slg->OpenSave();
  return slg != nullptr;
}

bool OpenLoad(TMainForm& form) {
  TSLGMode* slg = NeedSlg(form, "load");
  if (slg) slg->OpenLoad();
  return slg != nullptr;
}

std::string FacilityTypeName(int n) { return n >= 0 && n < InstTypeCount ? InstInfoTable[n].Name.Str() : std::string(); }
std::string AreaName(int n) { return n >= 0 && n < AreaCount ? AreaInfoTable[n].Name.Str() : std::string(); }
std::string CampName(int n) { return n >= 0 && n < CampCount ? CampInfoTable[n].Name.Str() : std::string(); }
std::string ArmsShortName(int n) { return n >= 0 && n < ArmsCount ? ArmInfoTable[n].ShortName.Str() : std::string(); }

// Reads form.SlgMode and not the current mode, so a name can be found while another mode is
// showing. The number is a position in AllButai, not a unit id.
std::string UnitArmsName(const TMainForm& form, int n) {
  const TSLGMode* slg = form.SlgMode;
  if (!slg || !slg->World || n < 0 || n >= slg->World->AllButai.Count()) return {};
  const TButai* b = slg->World->AllButai[n];
  return b->Arms ? b->Arms->ShortName.Str() : std::string();
}

bool ChangeFacility(TMainForm& form, int type) {
  TSLGMode* slg = NeedSlg(form, "facility change");
  TInst* f = slg ? ShownInst(*slg) : nullptr;
  if (!f || type < 0 || type >= InstTypeCount) return false;
  // The new type and a single remaining turn must be in place before the tick, which then handles
  // the change as a step of building.
  f->BuildType() = type;
  f->BuildTurns() = 1;
  f->BuildTick();
  return true;
}

bool DistanceCheck(TMainForm& form, int area) {
  TSLGMode* slg = NeedSlg(form, "distance view");
  if (!slg || area < 0 || area >= AreaCount) return false;
  slg->PaintDistanceMap(area);
  return true;
}

// True means only that the planner was run; its choice is not passed back to the caller.
bool SuggestArms(TMainForm& form, int camp) {
  TSLGMode* slg = NeedSlg(form, "arms suggestion");
  TCamp* c = slg ? CampOf(*slg, camp) : nullptr;
  if (!c || !c->Info) return false;
  // The planner's own choice for a facility of every domain; it logs the type and its candidates.
  TPlanner planner(*slg->World);
  planner.ChooseProductionArms(*c, 7);
  return true;
}

bool AddMoney(TMainForm& form) {
  TSLGMode* slg = NeedSlg(form, "money");
  if (!slg || !slg->PlayerCamp || !slg->PlayerCamp->Info) return false;
  ScreenPlaySE(111);
  CampInfo& camp = *slg->PlayerCamp->Info;
  camp.Money = WrapAdd(camp.Money, 10000);
  camp.Industry = WrapAdd(camp.Industry, 10000);
  slg->PaintDate();
  // The money and the industry are shown in the status bar: it shows the new sums at once.
  slg->PaintStatusBar();
  return true;
}

bool OfferWait(TMainForm& form) {
  TSLGMode* slg = NeedSlg(form, "weapons offer");
  if (!slg || !slg->PlayerCamp) return false;
  // One element for each camp number: camp 3 uses element 1153. The index is computed, so it is
  // checked against the table before the write.
  const int element = 1150 + slg->PlayerCamp->Number;
  if (element < 0 || element >= ScriptVarCount) return false;
  ScriptVars[element] = 24;
  return true;
}

// Changes the shared arms table, so it needs neither a mode nor a camp.
bool Develop(int arms) {
  if (arms < 0 || arms >= ArmsCount) return false;
  ArmInfoTable[arms].DevState = 1;
  return true;
}

bool CreateUnit(TMainForm& form, int arms, int camp) {
  TSLGMode* slg = NeedSlg(form, "create unit");
  TArea* area = slg ? ShownArea(*slg) : nullptr;
  if (!area || arms < 0 || arms >= ArmsCount) return false;
  // Any negative camp leaves joins null, and the unit keeps the camp that NewButai gave it. A camp
  // number that is too high returns here, before a unit has been created.
  TCamp* joins = nullptr;
  if (camp >= 0 && !(joins = CampOf(*slg, camp))) return false;
  TButai* b = slg->World->NewButai(area->Slots[0], arms);
  if (!b) return false;
  if (ArmInfoTable[arms].ArmType == ArmTypeCarrier) {
    // The carried type is stored by name and looked up in the table. When no row matches, the
    // index is negative and the carrier is created without a carried unit.
    const int carried = ArmsIndexByName(ArmInfoTable[arms].CarriedArms.View());
    if (carried >= 0) slg->World->NewChildButai(b, carried);
  }
  if (joins) b->SetCamp(joins);
  return true;
}

bool DestroyAreaFacilities(TMainForm& form) {
  TSLGMode* slg = NeedSlg(form, "destroy");
  TArea* area = slg ? ShownArea(*slg) : nullptr;
  return area && ZeroSlots(*area);
}

bool DestroyFacility(TMainForm& form) {
  TSLGMode* slg = NeedSlg(form, "destroy");
  TInst* f = slg ? ShownInst(*slg) : nullptr;
  if (!f) return false;
  f->HP() = 0;
  return true;
}

bool HandOverShownArea(TMainForm& form, int camp) {
  TSLGMode* slg = NeedSlg(form, "hand over");
  TArea* area = slg ? ShownArea(*slg) : nullptr;
  TCamp* c = slg ? CampOf(*slg, camp) : nullptr;
  if (!area || !c) return false;
  HandOverArea(*slg->World, c, area);
  return true;
}

bool ChangeUnitCamp(TMainForm& form, int camp) {
  TSLGMode* slg = NeedSlg(form, "unit camp");
  TButai* b = slg ? ShownButai(*slg) : nullptr;
  TCamp* c = slg ? CampOf(*slg, camp) : nullptr;
  if (!b || !c) return false;
  b->SetCamp(c);
  return true;
}

bool DisbandUnit(TMainForm& form) {
  TSLGMode* slg = NeedSlg(form, "disband");
  TButai* b = slg ? ShownButai(*slg) : nullptr;
  if (!b) return false;
  b->Disband();
  return true;
}

// Covers the units of slot 0 only; units in the area's other slots are left alone.
bool DisbandAreaUnits(TMainForm& form) {
  TSLGMode* slg = NeedSlg(form, "disband");
  TArea* area = slg ? ShownArea(*slg) : nullptr;
  if (!area || !area->Slots[0]) return false;
  DisbandFromLast(*slg->World, IdsOf(area->Slots[0]->Butai));
  return true;
}

bool UnifyMap(TMainForm& form) {
  TSLGMode* slg = NeedSlg(form, "unify");
  if (!slg || !slg->PlayerCamp) return false;
  // Starts at FirstLandArea, so areas with lower numbers keep their owners. An owner whose
  // relation to the player has bit 2 set is skipped: a relation of 3 is passed over, while 1 is
  // handed over.
  for (int a = FirstLandArea; a < AreaCount; ++a) {
    TArea* area = slg->World->AreaAt(a);
    if (!area || (TSLGWorld::Relation(slg->PlayerCamp, area->Owner) & 2) != 0) continue;
    HandOverArea(*slg->World, slg->PlayerCamp, area);
  }
  // This takes the whole world's unit list, so the player's own units are disbanded as well.
  DisbandFromLast(*slg->World, IdsOf(slg->World->AllButai));
  return true;
}

bool ForcedAttack(TMainForm& form, int camp, int toArea) {
  TSLGMode* slg = NeedSlg(form, "forced attack");
  TArea* from = slg ? ShownArea(*slg) : nullptr;
  TCamp* c = slg ? CampOf(*slg, camp) : nullptr;
  TArea* to = slg ? slg->World->AreaAt(toArea) : nullptr;
  if (!from || !c || !to) return false;
  const std::string fromName(from->Name()), campName(c->Name()), toName(to->Name());
  // The command is given by names and once for each of the three domains. True means that the
  // orders were issued, not that any unit set out.
  for (const char* domain : {"陸", "海", "空"}) CommandButai(*slg->World, fromName, campName, domain, 100, toName);
  return true;
}

// Writes only the output that matches the shown object and leaves the other as the caller had it.
// A shown facility, or nothing shown, changes neither and gives false.
bool LoadFromObject(const TMainForm& form, int& unit, int& area) {
  TSLGMode* slg = NeedSlg(form, "load from object");
  if (!slg) return false;
  if (const TButai* b = ShownButai(*slg)) {
    unit = b->ListIndex;
    return true;
  }
  if (const TArea* a = ShownArea(*slg)) {
    area = a->Number;
    return true;
  }
  return false;
}

bool WinBattle(TMainForm& form) {
  if (!form.CurrentMode || form.CurrentMode->Name != "TCombatDlgMode") return false;
  auto* battle = dynamic_cast<TCombatDlgMode*>(form.CurrentMode);
  if (!battle) return false;
  // Only rows 6 to 11 lose their strength, and empty rows are skipped. Nothing here ends the
  // battle; that is left to the battle mode itself.
  for (int k = 6; k < 12; ++k) {
    if (battle->Rows[k]) battle->Rows[k]->Strength = 0;
  }
  return true;
}

}  // namespace debugwin
