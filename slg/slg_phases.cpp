// The strategy mode's start and end of a turn: the rules run over the world, the mode shows them.
#include "frame/debug_log.h"
#include "frame/sprite.h"
#include "slg/info_phase.h"
#include "slg/move_phase.h"
#include "slg/selection.h"
#include "slg/slg_mode.h"

void TSLGMode::InfoPhase() {
  CentreOnCapital();
  if (MaskSprite) MaskSprite->SetVisible(false);
  ::InfoPhase(*World, PlayerCamp, MessageList, PendingNews);
  ShowInfoDialog();
  DebugLog("Info:エンド");
}

void TSLGMode::MovePhase() { ::MovePhase(*World, [this] { PaintPoliticalMap(); }); }

void TSLGMode::CheckGameEnd() { ::CheckGameEnd(*World, PlayerCamp); }

// The reach test of the player's orders, for the current card selection.
bool TSLGMode::CanMoveTo(int FromArea, int ToArea) {
  return ::CanMoveTo(*World, PlayerCamp, FromArea, ToArea, SelectionMinMove, SelectionDomainMask);
}
