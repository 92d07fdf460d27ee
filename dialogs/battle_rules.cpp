// Built with -ffp-contract=off: the shot values are IEEE doubles computed step by step, and a fused
// multiply-add could move one across a .5 rounding boundary or the trial threshold.
#include "dialogs/battle_rules.h"

#include <algorithm>
#include <cmath>

#include "frame/debug_log.h"
#include "frame/helpers.h"
#include "frame/random.h"

namespace {

// Column of ArmInfo::Attack used against each arm type. It also picks the formula in ShotDamage: 0
// and 1 have one each, 3 and 4 share the last. Column 2 is absent because facility shots read it
// directly.
constexpr int kTargetClass[16] = {0, 0, 0, 1, 1, 1, 1, 1, 3, 3, 3, 4, 3, 0, 0, 1};
const char* const kDamageWords[4] = {"大破", "中破", "小破", "軽微なダメージ"};

// These readers let a unit without Arms pass as type 0 with no attack, so the formulas need no
// null tests.
int ArmType(const TButai& b) { return b.Arms ? b.Arms->ArmType : 0; }
int Dom(const TButai& b) { return b.Arms ? b.Arms->Domain : 0; }
int IndirectFire(const TButai& b) { return b.Arms ? b.Arms->IndirectFire : 0; }
int Evasion(const TButai& b) { return b.Arms ? b.Arms->Evasion : 0; }
int Attack(const TButai& b, int k) { return b.Arms && k >= 0 && k < 5 ? b.Arms->Attack[k] : 0; }
bool Live(const TButai* b) { return b && b->Strength > 0; }

// Strength x v / maximum, with a maximum of 0 or less read as strength 0.
double ScaleByStrength(const TButai& b, double v) {
  if (b.MaxStrength <= 0) return 0.0;
  return b.Strength * v / b.MaxStrength;
}

// Round half to even, then limited to 0..cap (cap >= 0), so that no out-of-range double is converted.
int RoundDamage(double v, int cap) {
  const double r = std::nearbyint(v);
  // Written as a negation so that a NaN also ends as 0.
  if (!(r > 0.0)) return 0;
  if (r >= cap) return cap;
  return static_cast<int>(r);
}

std::string ArmsName(const TButai& b) { return b.Arms ? UnescapeName(b.Arms->Name.View()) : std::string(); }

}  // namespace

int TBattleRandom::Random(int n) { return ::Random(n); }
double TBattleRandom::RandomFloat() { return ::RandomFloat(); }

std::string TCombatEvent::Text() const {
  std::string out;
  const std::string* args[2] = {&Arg1, &Arg2};
  int next = 0;
  for (size_t i = 0; i < Format.size(); ++i) {
    if (Format[i] == '%' && i + 1 < Format.size() && Format[i + 1] == 's') {
      if (next < 2) out += *args[next];
      ++next;
      ++i;
    } else {
      out += Format[i];
    }
  }
  return out;
}

int TargetClassOfType(int armType) { return armType >= 0 && armType < 16 ? kTargetClass[armType] : 0; }

// The table is not symmetric: 3 against 9 gives 17, 9 against 3 gives 8. ShotDamage asks both
// ways, once for the shooter's force and once for the target's armour.
int CampCombatFactor(const TCamp* a, const TCamp* b) {
  if (!a || !b) return 10;
  const int x = a->Number, y = b->Number;
  if (x == 3 && (y == 4 || y == 6)) return 15;
  if (x == 3 && y == 9) return 17;
  if ((x == 4 || x == 6 || x == 9) && y == 3) return 8;
  if (x == 6 && y == 7) return 12;
  if (x == 7 && y == 6) return 8;
  return 10;
}

int CompareInitiative(const TButai& a, const TButai& b) { return a.Initiative - b.Initiative; }

void ApplyCombatEvent(const TCombatEvent& event) {
  if (event.Kind == 1) {
    // Inst must be tested first: a facility hit also carries its shooter in Target, who would
    // otherwise lose the strength.
    if (event.Inst) {
      if (event.Inst->HP() > 0) event.Inst->HP() = std::max(0, event.Inst->HP() - event.Damage);
    } else if (event.Target) {
      event.Target->Strength = std::max(0, event.Target->Strength - event.Damage);
    }
  } else if (event.Kind == 2 && event.Target && event.SetBroken) {
    event.Target->BrokenFlag = true;
  }
}

TBattleRules::TBattleRules(TCombatInfo& info, TBattleRandom& random, std::vector<TCombatEvent>* events)
    : info_(info), random_(random), events_(events) {
  // The world is reached through the defended facility and kept in world_, so the destructor
  // unregisters from the same world even if DefInst has changed since. Without a facility nothing
  // is observed.
  if (info_.DefInst && info_.DefInst->World) {
    world_ = info_.DefInst->World;
    world_->AddObserver(this);
  }
}

TBattleRules::~TBattleRules() {
  if (world_) world_->RemoveObserver(this);
}

void TBattleRules::ButaiUnlinked(TButai& butai) {
  // A unit stands in Actions once per round, so every entry has to go, not just the first.
  Actions.erase(std::remove(Actions.begin(), Actions.end(), &butai), Actions.end());
}

void TBattleRules::MakeActionOrder() {
  for (int s = 0; s < 6; ++s) {
    if (info_.AttackerLineup[s]) info_.AttackerLineup[s]->LineSlot = s;
    if (info_.DefenderLineup[s]) info_.DefenderLineup[s]->LineSlot = s;
  }
  Actions.clear();
  const int ad = info_.AttackDomain, dd = info_.DefenceDomain;
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 6; ++k) {
      if (TButai* a = info_.AttackerLineup[k]) a->Side = 0, a->Initiative = 0;
      if (TButai* d = info_.DefenderLineup[k]) d->Side = 1, d->Initiative = 0;
    }
    std::vector<TButai*> scratch;
    for (int k = 0; k < 6; ++k) {
      for (TButai* u : {info_.AttackerLineup[k], info_.DefenderLineup[k]}) {
        if (!u) continue;
        int base;
        // Below 4096 a unit acts in the early, indirect phase, which ChooseTarget recognises by
        // the same limit. Indirect fire is early except when both domains are 2; other units are
        // early only when exactly one side is air and the attacker is air, or land attacks air.
        if (IndirectFire(*u) == 1) {
          base = ad == 2 && dd == 2 ? 4096 : 0;
        } else {
          base = (ad == 2 && dd != 2) || (ad == 0 && dd == 2) ? 0 : 4096;
        }
        const int dom = Dom(*u);
        // The lowest value acts first. With draws of 0 to 255, domain 0 gets 512 to 767, domain 1
        // gets 256 to 511 and domain 2 gets 128 to 383, so within a phase land follows the others.
        // The sum stays below 4096 and cannot spill into the other phase.
        u->Initiative = base + (dom >= 0 && dom <= 9 ? 512 >> dom : 0) + Draw(256);
        // Type 15 fires three shots in a row in one turn; ChooseTarget also derives the aimed slot
        // from this counter.
        u->AttacksLeft = ArmType(*u) == 15 ? 3 : 1;
        scratch.push_back(u);
      }
    }
    // Stable, so equal values keep the order of scratch: lower slot first, attacker before
    // defender.
    std::stable_sort(scratch.begin(), scratch.end(),
                     [](const TButai* a, const TButai* b) { return CompareInitiative(*a, *b) < 0; });
    // Each round is sorted by itself and appended, so nobody acts twice before the round is
    // through. Initiative then holds the last round's roll, but its phase is the same in all
    // three.
    Actions.insert(Actions.end(), scratch.begin(), scratch.end());
  }
  // Counts turns, not shots: a type 15 unit adds one per round.
  ActionTotal = static_cast<int>(Actions.size());
  for (int s = 0; s < 6; ++s) {
    if (info_.AttackerLineup[s]) info_.AttackerLineup[s]->InBattle = false;
    if (info_.DefenderLineup[s]) info_.DefenderLineup[s]->InBattle = false;
  }
}

// Bit 1 of Relation is the alliance bit. The result decides whether the facility can be a target
// at all.
bool TBattleRules::AlliedDefender() const {
  const TArea* area = info_.BattleArea();
  return area && (TSLGWorld::Relation(area->Owner, info_.Defender) & 1) != 0;
}

TButai** TBattleRules::Enemy(const TButai& u) { return u.Side == 0 ? info_.DefenderLineup : info_.AttackerLineup; }

// Needs Side, LineSlot, Initiative and AttacksLeft as MakeActionOrder sets them. The shuffles draw
// even when nobody is left to hit, so moving or skipping one shifts all later random values.
TBattleRules::TTarget TBattleRules::ChooseTarget(TButai& u) {
  TButai** enemy = Enemy(u);
  const TArea* area = info_.BattleArea();
  const bool allied = AlliedDefender();
  const bool attacker = u.Side == 0;
  const int dc = info_.DefenderCount;
  auto firstLive = [&](const int* p, int n, int offset) -> int {
    for (int i = 0; i < n; ++i) {
      if (Live(enemy[p[i] + offset])) return p[i] + offset;
    }
    return -1;
  };
  if (u.Initiative < 4096) {
    // In the early phase an attacking type 2 unit goes straight for the facility, even with
    // defenders alive.
    if (ArmType(u) == 2 && attacker && area && area->IsLand() && info_.DefenceDomain != 2 && allied) {
      return {TTarget::Facility};
    }
    if (ArmType(u) == 15) {
      int s = -1;
      if (Live(enemy[3]) || Live(enemy[4]) || Live(enemy[5])) {
        // AttacksLeft runs 3, 2, 1, so the shots aim at slots 5, 4, 3 while anyone lives there,
        // else at 2, 1, 0. An empty or dead slot wastes that shot as Lost; there is no second
        // choice.
        s = u.AttacksLeft + 2;
      } else if (Live(enemy[0]) || Live(enemy[1]) || Live(enemy[2])) {
        s = u.AttacksLeft - 1;
      }
      if (s >= 0) {
        if (s < 6 && Live(enemy[s])) return {TTarget::Unit, s};
        return {TTarget::Lost};
      }
    } else {
      int p[6] = {0, 1, 2, 3, 4, 5};
      for (int i = 0; i < 6; ++i) std::swap(p[i], p[Draw(6)]);
      if (const int s = firstLive(p, 6, 0); s >= 0) return {TTarget::Unit, s};
    }
    if (attacker && allied && dc == 0) return {TTarget::Facility};
    return {};
  }
  // In the direct phase only the front row, slots 0 to 2, may shoot.
  if (u.LineSlot >= 3) return {};
  if (ArmType(u) == 2 && attacker && allied && dc == 0) return {TTarget::Facility};
  // The front row shields the back row: slots 3 to 5 are tried only when no enemy in 0 to 2 is
  // alive.
  int p[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i) std::swap(p[i], p[Draw(3)]);
  if (const int s = firstLive(p, 3, 0); s >= 0) return {TTarget::Unit, s};
  int q[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i) std::swap(q[i], q[Draw(3)]);
  if (const int s = firstLive(q, 3, 3); s >= 0) return {TTarget::Unit, s};
  if (attacker && allied && (dc == 0 || info_.DefenceDomain == 0)) return {TTarget::Facility};
  return {};
}

// A unit whose ReturnArea is the battle area hits three times as hard and takes a quarter. If both
// have it there, 100 becomes 300 and then 75.
double TBattleRules::Home(const TButai& u, const TButai& t, double v) const {
  const TArea* area = info_.BattleArea();
  if (!area) return v;
  if (u.ReturnArea == area->Number) v = v * 3;
  if (t.ReturnArea == area->Number) v = v / 4;
  return v;
}

int TBattleRules::ShotDamage(TButai& u, TButai* t) {
  const TArea* area = info_.BattleArea();
  const int defence = area ? area->Defence : 0;
  // Facility shot. With Attack 200, a roll of 25 and cover 20, v is 150, then 80 * 150 / 133 =
  // 90.2; direct land fire divides by 10 and rounds to 9, which type 7 doubles to 18.
  if (!t) {
    TInst* inst = info_.DefInst;
    const int hp = inst ? std::max(0, inst->HP()) : 0;
    const int cover = defence;
    // Cover counts twice for shooters outside domain 2: it can stop the shot here and it also
    // weakens one that gets through. Aircraft only meet the second effect.
    if (Dom(u) != 2 && cover >= Draw(100)) return 0;
    const double h = Dom(u) == 2 ? 1.3 : IndirectFire(u) + 1;
    double v = (Draw(50) + 50) * static_cast<double>(Attack(u, 2)) / 100;
    v = (100 - cover) * v / 133;
    double dmg = std::nearbyint(v / (h * 10));
    if (ArmType(u) == 7) dmg = dmg * 2;
    if (v < 0) dmg = 0;
    DebugLog("施設攻撃 v=" + std::to_string(v) + " dmg=" + std::to_string(dmg));
    return RoundDamage(dmg, hp);
  }
  // Outnumbering the enemy adds 5 points per extra unit to the percentage below, and half the lead
  // in strength is added too. Both stop at 0, so the weaker side gets no penalty.
  const int adv = u.Side == 0 ? std::max(0, info_.AttackerCount - info_.DefenderCount)
                              : std::max(0, info_.DefenderCount - info_.AttackerCount);
  const int str = std::max(0, (u.Strength - t->Strength) / 2);
  const int cap = std::max(0, t->Strength);
  const int cls = TargetClassOfType(ArmType(*t));
  if (cls == 0) {
    int e0 = 0;
    double k = 5;
    if (Dom(u) == 2) e0 = Evasion(u), k = 1;
    const int j = Draw(50);
    double v = Attack(u, 0) * static_cast<double>(j + 50) / 100;
    v = Home(u, *t, v);
    // The five lowest rolls of fifty are critical: a roll of 0 turns a factor of 0.50 into 5.
    if (j < 5) v = v * 10;
    v = ScaleByStrength(u, v);
    // An aircraft sets its own evasion against the target's, so e may be negative. At 20 against
    // 30 the random part lies between -10 and 0 and raises the damage.
    int e = Evasion(*t) - e0;
    if (Dom(u) != 2) e = e * 6 / 5;
    if (ArmType(u) == 5 && ArmType(*t) == 2) v = v * 1.5;
    const double er = std::nearbyint(random_.RandomFloat() * e);
    v = (100 - er + 5 * adv + str) * v / 133;
    v = v / 1.5;
    DebugLog("対空 v=" + std::to_string(v));
    return RoundDamage(v / k, cap);
  }
  if (cls == 1) {
    // Each point of the shooter's strength is one trial that can cost the target one point, so the
    // strength is not scaled in again as in the other unit formulas.
    const int trials = u.Strength;
    int dmg = 0;
    for (int i = 0; i < trials; ++i) {
      int cover = 0;
      // Only defenders allied with the area's owner get cover here, limited to 50 so that some
      // trials can still pass.
      if (t->Side == 1 && area && (TSLGWorld::Relation(t->Camp, area->Owner) & 1)) cover = std::min(defence, 50);
      if (cover >= Draw(100)) continue;
      double h = IndirectFire(u) + 1;
      int d = CampCombatFactor(t->Camp, u.Camp) * (t->Arms ? t->Arms->Defence : 0) / 10;
      if (Dom(u) == 2) h = 1.3, d = d / 4;
      const int j = Draw(50);
      double v = Attack(u, 1) * static_cast<double>(j + 50) / 100;
      v = CampCombatFactor(u.Camp, t->Camp) * v / 10;
      v = Home(u, *t, v);
      if (j < 5) v = v * 10;
      v = (100 - Draw(Evasion(*t)) - cover + 5 * adv + str) * v / 133;
      v = v / (h * 2);
      // Armour takes off 50 to 99 percent of d, truncated in integers: a draw of 25 with d 50
      // removes 37, not 37.5.
      v = v - static_cast<double>(static_cast<int64_t>(Draw(50) + 50) * d / 100);
      if (v > 1.0) ++dmg;
    }
    DebugLog("対地 dmg=" + std::to_string(dmg));
    return std::min(dmg, cap);
  }
  // The divisor h * h * 4 is 16 for a target of domain 2 and 6.76 for another.
  const double h = Dom(*t) == 2 ? 2.0 : 1.3;
  const int r = Draw(50);
  // The 300 holds a factor 3 that the return statement multiplies back. Cancelling the two would
  // change the rounding steps and could move a result across .5.
  double v = Attack(u, cls) * static_cast<double>(r + 50) / 300;
  if (ArmType(*t) == 12) v = v * 2;
  v = Home(u, *t, v);
  if (r == 0) v = v * 10;
  v = ScaleByStrength(u, v);
  v = (100 - Draw(Evasion(*t)) + 5 * adv + str) * v / 133;
  v = v / (h * h * 4);
  DebugLog("対艦 v=" + std::to_string(v));
  return RoundDamage(v * 3, cap);
}

void TBattleRules::ResolveAction() {
  if (Actions.empty()) return;
  TButai& u = *Actions.front();
  // A dead unit keeps its place in Actions and uses up its turn without a shot or a log line.
  if (u.Strength != 0) {
    DebugLog(std::string("行動:") + u.Name.Str() + (u.Initiative < 4096 ? " 間接" : " 直接"));
    const TTarget target = ChooseTarget(u);
    TButai* t = target.What == TTarget::Unit ? Enemy(u)[target.Slot] : nullptr;
    bool shoot = target.What == TTarget::Unit || target.What == TTarget::Facility;
    // A zero attack value is tested after the choice, so the shot is lost rather than aimed at
    // someone else.
    if (t && Attack(u, TargetClassOfType(ArmType(*t))) == 0) shoot = false;
    if (target.What == TTarget::Facility && (!info_.DefInst || info_.DefInst->HP() == 0)) shoot = false;
    if (shoot) {
      const int dmg = ShotDamage(u, t);
      // ShotDamage caps at the target's strength, so equality means the last point is gone.
      const bool destroyed = t && dmg == t->Strength;
      if (destroyed) DebugLog("全滅:" + t->Name.Str());
      // With an event list nothing changes here: the queued hit must be applied before the next
      // action, or that one would choose and calculate from old strengths.
      if (!events_) {
        if (t) {
          t->Strength = std::max(0, t->Strength - dmg);
        } else if (info_.DefInst->HP() > 0) {
          info_.DefInst->HP() = std::max(0, info_.DefInst->HP() - dmg);
        }
      } else {
        TCombatEvent attack;
        attack.Anchor = u.TagIndex;
        attack.Format = "%s%sの攻撃";
        attack.Arg1 = u.CampName.Str();
        attack.Arg2 = ArmsName(u);
        attack.Kind = 0;
        const int type = ArmType(u);
        attack.Sound = type == 0 || type == 7 ? 122 : type == 1 || type == 2 ? 123 : 121;
        if (t && Dom(*t) == 2) attack.Sound = 122;
        events_->push_back(attack);

        TCombatEvent hit;
        hit.Kind = 1;
        hit.Damage = dmg;
        hit.Arg2 = std::to_string(dmg);
        if (t) {
          hit.Anchor = t->TagIndex;
          hit.Target = t;
          hit.Arg1 = ArmsName(*t);
          if (dmg == 0) {
            hit.Format = "%sには、被害なし";
          } else if (Dom(*t) == 1) {
            const double left = t->MaxStrength > 0 ? (t->Strength - dmg) * 100.0 / t->MaxStrength / 30 : 0.0;
            // Each 30 percent of remaining strength is one step. From 80 of 100 a hit of 35 leaves
            // 45, and 45 / 30 = 1.5 truncates to word 1. The inner clamp keeps the value in range
            // for the cast.
            const int word = std::clamp(static_cast<int>(std::trunc(std::clamp(left, -1.0, 4.0))), 0, 3);
            hit.Format = std::string("%sは、") + kDamageWords[word];
          } else {
            hit.Format = "%sは、%sの損傷を受けた";
          }
        } else {
          hit.Anchor = info_.ByComputer ? AnchorOwnInst : AnchorEnemyInst;
          hit.Target = &u;
          hit.Inst = info_.DefInst;
          hit.Arg1 = std::string(info_.DefInst->TypeName());
          hit.Format = dmg == 0 ? "%sには、被害なし" : "%sは、%sの損傷を受けた";
        }
        events_->push_back(hit);
        if (destroyed) {
          // Queued after the hit, which takes the strength; this event only sets the broken mark.
          TCombatEvent broken;
          broken.Anchor = t->TagIndex;
          broken.Target = t;
          broken.SetBroken = 1;
          broken.Format = Dom(*t) == 1 ? "%sは撃沈" : "%sは全滅";
          broken.Arg1 = t->CampName.Str() + (t->Arms ? t->Arms->ShortName.Str() : std::string());
          broken.Kind = 2;
          broken.Sound = 120;
          events_->push_back(broken);
        }
      }
    }
  }
  --u.AttacksLeft;
  // The unit stays at the head until its shots are spent. The counter is then refilled because the
  // same unit returns in the next round.
  if (u.AttacksLeft <= 0) {
    Actions.pop_front();
    u.AttacksLeft = ArmType(u) == 15 ? 3 : 1;
  }
}

// True means a turn was used, not that events were queued: a dead unit or a shot without a target
// adds none.
bool TBattleRules::NextAction() {
  if (Actions.empty()) return false;
  ResolveAction();
  return true;
}
