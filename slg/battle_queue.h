#pragma once
// The faction phase and its battle queue, headless: standing attacks and patrols, the move orders
// grouped into battle orders, the computer's review of hopeless attacks, the attack record, the sort,
// and the step machine that fights the orders one by one. Everything the strategy mode does around a
// step (story scenes, dialogs, posted messages, the map) goes through TBattleQueueHost, so the queue
// can be driven and checked without any mode.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "slg/combat_info.h"

class TBattleQueueHost {
 public:
  virtual ~TBattleQueueHost() = default;
  virtual TCamp* PlayerCamp() const = 0;
  // Posts WM_SLGBATTLE: the next step runs from the message loop.
  virtual void PostBattleStep() = 0;
  // The queue is done: mini-map hidden, map shown, phase 7, WM_SLGPHASE posted.
  virtual void EndFaction() = 0;
  // ScriptVars[1002] := cue and the story mode resumes over the map (the mode waits: state -1).
  virtual void ResumeStory(int cue) = 0;
  // A message box over lines (MessageList), result kind dkConfirm with this sub-code (subDefendNotice..
  // subCancelNotice).
  virtual void OpenAnnouncement(const std::vector<std::string>& lines, int subCode) = 0;
  virtual void OpenUnitSelection(TCombatInfo& info) = 0;
  virtual void OpenCombat(TCombatInfo& info, bool silent) = 0;
  // The facility slot an attack of camp on area aims at; -1 when none.
  virtual int ChooseTargetSlot(const TCamp* camp, const TArea& area) = 0;
  virtual void PlayBGM(int number) { (void)number; }
  // Step 0: the map sprite hidden and the mini-map painted around area.
  virtual void ShowBattleArea(TArea& area) { (void)area; }
  // Step 33: music, map placed and repainted, the current area's panel refreshed.
  virtual void AfterBattle() {}
};

enum : int32_t {
  bsStart = 0,
  bsDecide = 4,
  bsSelectDefenders = 11,
  bsSelectAttackers = 12,
  bsCombat = 14,
  bsComputerCombat = 21,
  bsSkip = 22,
  bsCleanup = 33,
  bsAnnounce = 35,
  bsBattleEnd = 36,
};

class TBattleQueue : public TWorldObserver {
 public:
  // step: the strategy mode's BattleStep, which its result dispatch also sets.
  TBattleQueue(TSLGWorld& world, TBattleQueueHost& host, int32_t& step);
  ~TBattleQueue() override;
  TBattleQueue(const TBattleQueue&) = delete;
  TBattleQueue& operator=(const TBattleQueue&) = delete;

  void FactionPhase();
  // One step on the head of the queue; nothing when the queue is empty.
  void ProcessBattleQueue();

  TCombatInfo* FindCollidingOrder(const TCombatInfo& info) const;
  void ChooseLineup(TCombatInfo& info, TButaiList& units, int side);
  void SelectDeffender2(TCombatInfo& info, const TCombatInfo& source, TCamp* defender);
  void AttitudePenalties(const TCombatInfo& info);

  std::vector<std::unique_ptr<TCombatInfo>> Queue;
  int32_t AnnounceKind = 0;
  std::vector<std::string> Messages;  // the announcement's lines

  void ButaiUnlinked(TButai& butai) override;

 private:
  TCombatInfo* Head() const { return Queue.empty() ? nullptr : Queue.front().get(); }
  void Skip(TCombatInfo& info);
  void Decide(TCombatInfo& info);
  void Cleanup(TCombatInfo& info);
  void RemoveOrder(TCombatInfo* order);
  // A move order dropped while the unit still stands on land: an embarked land unit lands again.
  void DropMove(TButai& butai);
  bool IsPlayer(const TCamp* camp) const { return camp && camp == host_.PlayerCamp(); }

  TSLGWorld& world_;
  TBattleQueueHost& host_;
  int32_t& step_;
  std::vector<int32_t> embarkedHere_;  // ids of units embarked when their order was collected
};
