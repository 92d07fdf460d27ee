// The phase steps and screen handlers whose rules come with their own files. Until then each is a
// named hook: the driver, its posting and its story hand-overs already run whole turns through them.
#include "frame/debug_log.h"
#include "screens/front_end.h"
#include "slg/slg_mode.h"

// The start-of-turn processing ends by opening the report box.
void TSLGMode::InfoPhase() { ShowInfoDialog(); }
void TSLGMode::AiProduction() {}
void TSLGMode::AiCommand() {}
// No battle orders: the battle queue is empty, and the Move phase follows at once.
void TSLGMode::FactionPhase() {
  Phase = phMove;
  PostPhase();
}
void TSLGMode::ProcessBattleQueue() {}
void TSLGMode::MovePhase() {}
void TSLGMode::CheckGameEnd() {}
// The settings screen over the map; it closes with mrClosed, which restarts the map's music.
void TSLGMode::OpenConfig() {
  UiState = usChildOpen;
  OpenConfigScreen(this);
}
void TSLGMode::ToolButtonClick(TModeSprite*) { DebugLog("ToolButtonClick"); }
bool TSLGMode::CanMoveTo(int, int) { return false; }
