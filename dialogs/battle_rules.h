#pragma once
// The rules of one battle: three rounds of initiative, target choice and the damage of each shot,
// for a battle order (TCombatInfo). No screen: a silent battle applies every shot at once, a shown
// battle queues TCombatEvent records that the battle screen plays and applies one by one
// (ApplyCombatEvent), so both see the same strengths at every shot.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "slg/combat_info.h"

// Where the rules draw chance from. The default forwards to the process generator (frame/random.h);
// tests script it.
class TBattleRandom {
 public:
  virtual ~TBattleRandom() = default;
  virtual int Random(int n);
  virtual double RandomFloat();
};

// The screen marker an event points at: a unit's tag (its TagIndex, 0-11) or one of the two
// facility markers.
enum : int32_t { AnchorOwnInst = 12, AnchorEnemyInst = 13 };

struct TCombatEvent {
  int32_t Anchor = 0;
  TButai* Target = nullptr;
  TInst* Inst = nullptr;
  uint8_t SetBroken = 0;
  std::string Format, Arg1, Arg2;
  int32_t Kind = 0;  // 0 attack, 1 hit, 2 destroyed
  int32_t Sound = 0;
  int32_t Damage = 0;
  // The roll line: Format with Arg1 and Arg2 in its "%s" places (surplus arguments ignored).
  std::string Text() const;
};

// The target class of each arm type (the index into ArmInfo::Attack); 0 outside 0..15.
int TargetClassOfType(int armType);
// Camp a's factor in tenths against camp b (camp numbers); 10 for a missing camp.
int CampCombatFactor(const TCamp* a, const TCamp* b);
int CompareInitiative(const TButai& a, const TButai& b);
// A hit of a shown battle lowers its target's strength (or the facility's hit points); a destroyed
// event sets the target's broken mark.
void ApplyCombatEvent(const TCombatEvent& event);

class TBattleRules : public TWorldObserver {
 public:
  // events nullptr: a silent battle. The rules watch the world for units that end mid-battle.
  TBattleRules(TCombatInfo& info, TBattleRandom& random, std::vector<TCombatEvent>* events = nullptr);
  ~TBattleRules() override;
  TBattleRules(const TBattleRules&) = delete;
  TBattleRules& operator=(const TBattleRules&) = delete;

  // Three rounds of initiative into Actions; clears InBattle of the line-ups.
  void MakeActionOrder();
  // One shot of the unit at the head of Actions.
  void ResolveAction();
  // Resolves the next shot; false (and nothing done) when the battle is over.
  bool NextAction();
  bool Finished() const { return Actions.empty(); }

  struct TTarget {
    enum Kind { None, Unit, Facility, Lost } What = None;
    int Slot = -1;  // enemy line-up slot for Unit
  };
  // Target choice of U (steps 2-3), before the attack-value test.
  TTarget ChooseTarget(TButai& u);
  // Damage of one shot at unit t (or the facility when t is nullptr), already capped.
  int ShotDamage(TButai& u, TButai* t);

  std::deque<TButai*> Actions;
  int ActionTotal = 0;

  void ButaiUnlinked(TButai& butai) override;

 private:
  bool AlliedDefender() const;
  TButai** Enemy(const TButai& u);
  double Home(const TButai& u, const TButai& t, double v) const;
  int Draw(int n) { return random_.Random(n); }

  TCombatInfo& info_;
  TBattleRandom& random_;
  std::vector<TCombatEvent>* events_;
  TSLGWorld* world_ = nullptr;
};
