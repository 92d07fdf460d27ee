// The start-of-turn processing.
#include "slg/info_phase.h"

#include "frame/debug_log.h"
#include "frame/helpers.h"
#include "frame/random.h"
#include "frame/sysutils.h"
#include "platform/sjis.h"
#include "slg/move_phase.h"
#include "slg/slg_results.h"
#include "story/story_globals.h"

// Runs the start-of-turn processing. InfoPhase credits income, moves construction, production,
// conversion and development on by one turn, then drops activities that no longer apply, counts
// contested areas and steps the cold wave. The steps work directly on the world, the arms table
// and the script state, and return counts that end up in report, while finished work adds its
// lines to news. The order matters: stale activities are judged by what production and development
// have just left behind. The functions after InfoPhase are separate steps it does not call.
const char* const ColdWaveLine = "寒波のため作戦行動に影響が出ています";

namespace {

constexpr int32_t StateIdle = 0, StateConverting = 1, StateProducing = 3, StateMoveOrdered = 4;
constexpr int32_t CampDestroyed = 6;
constexpr int FullSlotCount = 1000;  // a slot-0 list this long freezes the area's work
const char* const ShermanName = "M4A1_ｼｬｰﾏﾝ中戦車";
const char* const ShermanMk2Name = "シャーマンMk.2";

// first + the three pieces, cut after each join to its cap on a character boundary.
std::string JoinCapped(std::string_view first, std::string_view a, std::string_view b, std::string_view c,
                       const size_t (&caps)[3]) {
  std::string s(first);
  const std::string_view pieces[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    s += pieces[i];
    // The cap covers the whole text so far, not the single piece. With caps 34, 66 and 80, a long
    // area name is cut to 34 together with its particle, and the facility name can still fill up
    // to 66.
    s.resize(sjis::CutLength(s, caps[i]));
  }
  return s;
}

int Draw(const TRandomSource& random, int n) { return random ? random(n) : Random(n); }

// Clamped to 0..MaxAreas, so a bad AreaCount cannot lead the loops outside that range.
int AreaRows() { return AreaCount < 0 ? 0 : (AreaCount > MaxAreas ? MaxAreas : AreaCount); }

void Income(TSLGWorld& world) {
  for (int i = 0; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    if (!area || !area->Owner) continue;
    CampInfo& camp = *area->Owner->Info;
    // A lent port stands in two areas and pays both owners.
    for (int k = 0; k < 5; ++k) {
      const TInst* f = area->UsedSlot(k);
      if (!f || f->HP() <= 0) continue;
      camp.Money = WrapAdd(camp.Money, f->Info.YieldMoney);
      camp.Industry = WrapAdd(camp.Industry, f->Info.YieldIndustry);
      camp.Development = WrapAdd(camp.Development, f->Info.YieldDevelopment);
    }
  }
}

int32_t Construction(TSLGWorld& world, const TCamp* player, TStringList& news) {
  int32_t count = 0;
  for (int i = 0; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    if (!area) continue;
    for (int k = 0; k < 5; ++k) {
      TInst* f = area->UsedSlot(k);
      // A lent facility is skipped in the borrowing area; otherwise it would be built twice in one
      // turn.
      if (!f || f->HP() <= 0 || area->BorrowedSlot[k]) continue;
      // BuildTick stands first so that it runs whoever owns the area. Behind the player test it
      // would be skipped for the other camps.
      if (f->BuildTick() && player && area->Owner == player) {
        news.Add(FacilityCompletedLine(area->Name(), f->TypeName()));
        ++count;
      }
    }
  }
  return count;
}

int32_t ProductionAndConversion(TSLGWorld& world, const TCamp* player) {
  int32_t count = 0;
  for (TButai* b : world.AllButai) {
    if (!b->Area || !b->Inst || (b->State != StateProducing && b->State != StateConverting)) continue;
    TInst* seat = b->Area->Slots[0];
    // A destroyed facility, a missing slot 0 or a full slot-0 list pauses the work: Turns keeps
    // its value and goes on once the obstacle is gone.
    if (b->Inst->HP() <= 0 || !seat || seat->Butai.Count() >= FullSlotCount) continue;
    b->Turns = WrapSub(b->Turns, 1);
    // Turns 2 becomes 1 and the unit waits; 1 becomes 0 and it finishes in this same call.
    if (b->Turns > 0) continue;
    if (b->State == StateConverting) {
      if (ArmInfo* to = ArmInfoAt(b->NewArms)) {
        b->Arms = to;
        b->ArmsIndex = b->NewArms;
      } else {
        // An unknown arms index is only logged. The unit keeps its old arms and still becomes
        // idle.
        DebugLog("Err:Convert " + b->Name.Str() + " to arms " + IntToStr(b->NewArms));
      }
    }
    // A carrier leaves its carried unit in the producing facility; the next relink joins them.
    if (b->Slot != 0) b->SetInst(seat);
    b->State = StateIdle;
    b->Turns = 0;
    // Arms is read after a conversion has replaced it, so the new type decides whether this is a
    // carrier.
    if (b->Arms && b->Arms->ArmType == ArmTypeCarrier && b->Carried) b->Carried->State = StateIdle;
    if (player && b->Camp == player) ++count;
  }
  return count;
}

int32_t Development(TSLGWorld& world, const TCamp* player, TStringList& news) {
  int32_t count = 0;
  for (int i = 0; i < ArmsCount && i < MaxArms; ++i) {
    ArmInfo& row = ArmInfoTable[i];
    // DevState 2 is a row in development and 1 a finished one. A row whose site is lost falls back
    // to 0, while a site without hit points only pauses the countdown.
    if (row.DevState != 2) continue;
    const TInst* site = DevelopmentSite(world, row);
    if (!site) {
      row.DevState = 0;
      continue;
    }
    if (site->HP() <= 0) continue;
    row.DevTurnsLeft = WrapSub(row.DevTurnsLeft, 1);
    if (row.DevTurnsLeft > 0) continue;
    // Finishing this row also marks the Mk.2 row as developed, without a news line or a count of
    // its own.
    if (row.Name.View() == ShermanName) {
      if (ArmInfo* mk2 = ArmInfoAt(ArmsIndexByName(ShermanMk2Name))) {
        mk2->DevState = 1;
      } else {
        DebugLog(std::string("Err:no arms row ") + ShermanMk2Name);
      }
    }
    row.DevState = 1;
    row.DevTurnsLeft = 0;
    if (!player) continue;
    if (row.Nation.View() == player->Name()) {
      news.Add(DevelopedLine(row.ShortName.View()));
      ++count;
    } else {
      // Another nation's development is news only if the player's product list names it, and it
      // does not add to the count.
      for (const auto& product : player->Info->Products) {
        if (product.View() == row.Name.View()) news.Add(SuppliedLine(row.Nation.View(), row.ShortName.View()));
      }
    }
  }
  return count;
}

// An activity names a development only while that row is developed at this facility.
void ResetActivities(TSLGWorld& world) {
  for (int i = 0; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    if (!area) continue;
    for (int k = 0; k < 5; ++k) {
      TInst* f = area->UsedSlot(k);
      if (!f) continue;
      int32_t& activity = f->Activity();
      if (activity >= ActivityDevelop && activity < ActivityProduce) {
        const ArmInfo* row = ArmInfoAt(activity - ActivityDevelop);
        // A lent facility is reached under two addresses, the slot being visited and its own area
        // and slot. Either match keeps the activity.
        const bool here = row && row->DevState == 2 &&
                          ((row->DevArea == area->Number && row->DevSlot == k) ||
                           (row->DevArea == f->Info.AreaNumber && row->DevSlot == f->Info.Slot));
        if (!here) activity = 0;
      } else if (activity == ActivityProduce && f->Butai.Empty()) {
        activity = 0;
      }
    }
  }
}

// Adds two counts: areas of camps at relation 0 with a player unit in any slot not borrowed, and
// player areas with a unit of such a camp in slot 0.
int32_t ContestedAreas(TSLGWorld& world, const TCamp* player) {
  int32_t c1 = 0, c2 = 0;
  for (int i = 0; i < AreaRows(); ++i) {
    TArea* area = world.AreaAt(i);
    if (!area || !area->Owner || area->Owner->Number <= 2) continue;
    if (TSLGWorld::Relation(area->Owner, player) == 0) {
      bool counted = false;
      for (int k = 0; k < 5; ++k) {
        const TInst* f = area->UsedSlot(k);
        if (!f || area->BorrowedSlot[k]) continue;
        for (const TButai* b : f->Butai) {
          if (player && b->Camp == player) {
            DebugLog(area->Info->Name.Str());
            counted = true;
            // Leaves only the unit loop. Player units in three slots log the area name three
            // times, but the flag counts the area once.
            break;
          }
        }
      }
      if (counted) ++c1;
    } else if (player && area->Owner == player) {
      const TInst* seat = area->UsedSlot(0);
      if (!seat || area->BorrowedSlot[0]) continue;
      for (const TButai* b : seat->Butai) {
        if (TSLGWorld::Relation(b->Camp, player) == 0) {
          DebugLog(area->Info->Name.Str());
          ++c2;
          break;
        }
      }
    }
  }
  DebugLog("C1:" + IntToStr(c1));
  DebugLog("C2:" + IntToStr(c2));
  return WrapAdd(c1, c2);
}

}  // namespace

std::string FacilityCompletedLine(std::string_view areaName, std::string_view facilityName) {
  return JoinCapped(areaName, "に", facilityName, "が完成しました", {34, 66, 80});
}

std::string DevelopedLine(std::string_view shortName) { return UnescapeName(shortName) + "の開発が完了しました"; }

std::string SuppliedLine(std::string_view nation, std::string_view shortName) {
  return JoinCapped(nation, "から", shortName, "の提供を受けました", {36, 51, 69});
}

bool ColdWaveStep(int32_t turn, const TRandomSource& random) {
  int32_t& wave = ScriptStateBlock.ColdWave;
  // The first chance is drawn only while no cold wave runs: a replay depends on that order.
  if (wave <= 0 && Draw(random, 3) == 0) {
    wave = 0;
    return false;
  }
  // The second modulo keeps m in 0..23 for negative turns too: -1 gives 23. Turn 29 gives 5, the
  // first value at which a wave can run; 12 is the last.
  const int32_t m = ((turn % 24) + 24) % 24;
  if (m <= 4 || m >= 13) {
    wave = 0;
    return false;
  }
  // The strength is drawn once, when the wave starts, and stays until m leaves the window.
  if (wave <= 0) wave = Draw(random, 2) + 1;
  return true;
}

TInfoReport InfoPhase(TSLGWorld& world, TCamp* player, TStringList& report, TStringList& news, const TRandomSource& random) {
  report.Clear();
  news.Clear();
  TInfoReport r;
  CampInfo before{};
  if (player) before = *player->Info;
  Income(world);
  if (player) {
    // Taken right after Income, so the differences hold nothing but this turn's income. Without a
    // player they stay 0.
    r.Money = WrapSub(player->Info->Money, before.Money);
    r.Development = WrapSub(player->Info->Development, before.Development);
    r.Industry = WrapSub(player->Info->Industry, before.Industry);
  }
  DebugLog("Info:収入計算");
  r.Completed = Construction(world, player, news);
  r.Produced = ProductionAndConversion(world, player);
  for (TButai* b : world.AllButai) {
    if (b->Area) b->CommandFlag = -1;
  }
  r.Developed = Development(world, player, news);
  ResetActivities(world);
  r.Contested = ContestedAreas(world, player);
  if (ColdWaveStep(ScriptVars[1001], random)) news.Add(ColdWaveLine);
  // The order of this list fixes which report line holds which number.
  for (int32_t v : {r.Money, r.Development, r.Industry, r.Completed, r.Produced, r.Developed, r.Contested}) {
    report.Add(Format("%6d", {int64_t{v}}));
  }
  return r;
}

int LiveCampCount() {
  int n = 0;
  // The last two camp rows are left out: a CampCount of 8 checks rows 0 to 5.
  for (int c = 0; c <= CampCount - 3; ++c) {
    if (CampInfoTable[c].Status != CampDestroyed) ++n;
  }
  return n;
}

void CopyAllianceMasks() {
  for (int c = FirstMajorCamp; c < CampCount && c < MaxCamps; ++c) ScriptVars[svAllianceMask + c] = CampInfoTable[c].AllianceMask;
}

void ResetUnitsForTurn(TSLGWorld& world) {
  for (TButai* b : world.AllButai) {
    b->TargetArea = -1;
    b->InBattle = false;
    // Only move orders are cleared. Converting and producing units keep their state, or their
    // countdown would stop.
    if (b->State == StateMoveOrdered) b->State = StateIdle;
  }
}

void RecordStartAreas(TSLGWorld& world) {
  for (TButai* b : world.AllButai) {
    // A unit off the map keeps the name recorded earlier.
    if (b->Area) b->StartAreaName.Set(b->Area->Name());
  }
}
