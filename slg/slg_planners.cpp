// Phases 22 and 24: the computer camps' production and command passes over the strategy mode's
// world, with the planning progress on the mini map unless Caps Lock is on.
#include "frame/compositor.h"
#include "frame/sprite.h"
#include "platform/backend.h"
#include "platform/events.h"
#include "slg/planner.h"
#include "slg/slg_mode.h"

namespace {

// The map gives way to the mini map, which shows each planned area at once.
class TMiniMapProgress : public TPlannerView {
 public:
  explicit TMiniMapProgress(TSLGMode& slg) : slg_(slg) {}
  void HideMap() override {
    if (slg_.MapSprite) slg_.MapSprite->SetVisible(false);
  }
  void ShowProgress(int area) override {
    if (!slg_.MiniMapSprite) return;
    slg_.MiniMapSprite->SetVisible(true);
    slg_.PaintMiniMap(area);
    if (slg_.Compositor) slg_.Compositor->Present();
  }
  void RestoreMap() override {
    if (slg_.MiniMapSprite) slg_.MiniMapSprite->SetVisible(false);
    if (slg_.MapSprite) slg_.MapSprite->SetVisible(true);
  }
  bool CapsLockOn() const override { return platform::CurrentBackend().IsKeyToggled(platform::VK_CAPITAL); }

 private:
  TSLGMode& slg_;
};

void Plan(TSLGMode& slg, void (TPlanner::*pass)()) {
  if (!slg.World) return;
  TMiniMapProgress view(slg);
  TPlanner planner(*slg.World, &view);
  planner.PlayerCamp = slg.PlayerCamp;
  (planner.*pass)();
}

}  // namespace

void TSLGMode::AiProduction() { Plan(*this, &TPlanner::AiProduction); }
void TSLGMode::AiCommand() { Plan(*this, &TPlanner::AiCommand); }
