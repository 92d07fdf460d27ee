// What the driver asks of the world.
#include "slg/slg_mode.h"

void TSLGMode::WorldStart() {}
void TSLGMode::WorldFree() {}
int TSLGMode::LiveCampCount() const { return 0; }
void TSLGMode::CopyAllianceMasks() {}
void TSLGMode::ResetUnitsForTurn() {}
void TSLGMode::ClearCardSelection() {}
void TSLGMode::RecordStartAreas() {}
void TSLGMode::SurrenderCheck() { MessageList.Clear(); }
bool TSLGMode::SetPlayerCamp(int) { return false; }
bool TSLGMode::PlayerCapitalPoint(int&, int&) const { return false; }
int TSLGMode::PlayerCapitalArea() const { return -1; }
void TSLGMode::PlayerResources(int& money, int& development, int& industry) const { money = development = industry = 0; }
bool TSLGMode::LoadGame(std::string& error) {
  if (!SlgChildren.LoadSavedGame) {
    error = "no save loader";
    return false;
  }
  return SlgChildren.LoadSavedGame(*this, error);
}
int TSLGMode::CurrentAreaNumber() const { return -1; }
int TSLGMode::CurrentInstSlot() const { return 0; }
bool TSLGMode::CurrentInstUsed() const { return false; }
void TSLGMode::ClearCurrentCardSelection() {}
int TSLGMode::DetailObjectPosition() const { return -1; }
std::vector<TAreaPaint> TSLGMode::AreaPaintTable() const { return {}; }
std::vector<int> TSLGMode::DistancesFrom(int) const { return {}; }
int TSLGMode::PlayerAllianceMask() const { return 0; }
