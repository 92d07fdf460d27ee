// The phase steps and screen handlers whose rules come with their own files. Until then each is a
// named hook: the driver, its posting and its story hand-overs already run whole turns through them.
#include "frame/debug_log.h"
#include "frame/sprite.h"
#include "screens/front_end.h"
#include "screens/save_load_mode.h"
#include "slg/slg_mode.h"

void TSLGMode::DrawChart() {}
void TSLGMode::CloseChart() { ChartShown = false; }
// The settings screen over the map; it closes with mrClosed, which restarts the map's music.
void TSLGMode::OpenConfig() {
  UiState = usChildOpen;
  OpenConfigScreen(this);
}
void TSLGMode::ToolButtonClick(TModeSprite*) { DebugLog("ToolButtonClick"); }
void TSLGMode::OpenArmsChart(TModeSprite*) {}
void TSLGMode::OpenButaiChart(TModeSprite*) {}
void TSLGMode::SortChart(TObject*, MouseButton, ShiftState, int, int) {}
void TSLGMode::ChartRowHover(TModeSprite*) {}
void TSLGMode::ChartRowClick(TModeSprite*) {}
void TSLGMode::ChartScrollUp(TModeSprite*) {}
void TSLGMode::ChartScrollDown(TModeSprite*) {}
void TSLGMode::SliderMouseDown(TObject*, MouseButton, ShiftState, int, int) {}
