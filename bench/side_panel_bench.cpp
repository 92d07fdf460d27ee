// The side panel's refresh: SelectAreaInst over a 999-unit list (sort, fifteen cards drawn, the
// header panel) beside a plain sort of the same keys and a plain blit of the fifteen card pictures,
// in the same run. Needs the demo data (build/game); skipped without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/mode_form.h"
#include "frame/storage.h"
#include "platform/backend_headless.h"
#include "slg/selection.h"
#include "slg/slg_mode.h"
#include "tests/slg/world_fixture.h"

namespace {

struct PanelSet {
  std::unique_ptr<TModeForm> form;
  TSLGMode* slg = nullptr;
  TMiniWorld mini;
  bool ok = false;
};

PanelSet& Panels() {
  static PanelSet s;
  static const bool built = [] {
    for (const char* dir : {"build/game", "game", "."}) {
      if (std::filesystem::exists(std::filesystem::path(dir) / "Graph.nsr")) {
        std::filesystem::current_path(dir);
        break;
      }
    }
    if (!std::filesystem::exists("Graph.nsr")) return false;
    OpenGameArchives();
    platform::InstallHeadless();
    s.form = std::make_unique<TModeForm>();
    s.slg = new TSLGMode(s.form->RootMode);
    s.slg->BuildScreen();
    s.slg->World->StartGame(s.mini.Source());
    s.slg->SetPlayerCamp(TMiniWorld::CampGermany);
    s.slg->Phase = phPrepare;
    TArea* a = s.slg->World->AreaAt(TMiniWorld::LandA);
    const int arms[] = {TMiniWorld::ArmsInfantry, TMiniWorld::ArmsTank, TMiniWorld::ArmsFighter};
    for (int i = 0; a->Slots[0]->Butai.Count() < 999; ++i) s.slg->World->NewButai(a->Slots[0], arms[i % 3]);
    s.ok = true;
    return true;
  }();
  (void)built;
  return s;
}

void BM_SelectAreaInst999(benchmark::State& state) {
  PanelSet& p = Panels();
  if (!p.ok) {
    state.SkipWithError("no demo data");
    return;
  }
  for (auto _ : state) p.slg->SelectAreaInst(TMiniWorld::LandA, 0);
  state.SetLabel(std::to_string(p.slg->World->AreaAt(TMiniWorld::LandA)->Slots[0]->Butai.Count()) + " units");
}
BENCHMARK(BM_SelectAreaInst999)->Unit(benchmark::kMicrosecond);

// The reference: the same 999 keys in the order the panel leaves them, stable-sorted again.
void BM_PlainSortOfTheSameKeys(benchmark::State& state) {
  PanelSet& p = Panels();
  if (!p.ok) {
    state.SkipWithError("no demo data");
    return;
  }
  std::vector<int32_t> keys;
  for (const TButai* b : p.slg->World->AreaAt(TMiniWorld::LandA)->Slots[0]->Butai) keys.push_back(ButaiSortKey(*b, p.slg->PlayerCamp));
  std::vector<int32_t> work;
  for (auto _ : state) {
    work = keys;
    std::stable_sort(work.begin(), work.end());
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_PlainSortOfTheSameKeys)->Unit(benchmark::kMicrosecond);

// The reference: the fifteen card pictures copied onto the unit panel's picture.
void BM_PlainBlitOfFifteenCards(benchmark::State& state) {
  PanelSet& p = Panels();
  if (!p.ok) {
    state.SkipWithError("no demo data");
    return;
  }
  TABitmap panel(256, 310);
  for (auto _ : state) {
    for (int k = 0; k < 15; ++k) {
      const TABitmap* card = p.slg->UnitTags[k]->Image;
      card->DrawCopy(6 + 82 * (k % 3), 20 + 54 * (k / 3), card->Width(), card->Height(), 0, 0, panel);
    }
    benchmark::DoNotOptimize(panel.Bits());
  }
}
BENCHMARK(BM_PlainBlitOfFifteenCards)->Unit(benchmark::kMicrosecond);

}  // namespace
