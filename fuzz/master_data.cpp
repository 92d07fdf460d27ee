// Arbitrary text as the master data: the first byte picks which of the five CSV files the rest
// replaces in a small sound world (or, from 5 on, the rest is cut at form feeds into all five files),
// then the game starts on it and plays with the world it built. The outcome is a clear
// EMasterDataError or a world whose links hold; never a crash, a sanitizer report or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "frame/debug_log.h"
#include "tests/slg/world_fixture.h"

namespace {

const char* const FileNames[5] = {"AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv", "ButaiData.csv"};

std::map<std::string, std::string>& BaseFiles() {
  static std::map<std::string, std::string> files = [] {
    TMiniWorld w;
    std::map<std::string, std::string> out;
    for (const char* name : FileNames) out[name] = w.Text(name);
    // Mutations start from this world: were it refused, the fuzzer would only ever reach refusals.
    try {
      w.Start();
    } catch (const EMasterDataError& e) {
      std::fprintf(stderr, "the base world is refused: %s\n", e.what());
      std::abort();
    }
    w.World.FreeWorld();
    return out;
  }();
  return files;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void Exercise(TSLGWorld& world) {
  for (const TButai* b : world.AllButai) {
    if (b->Inst) Check(b->Inst->Butai.IndexOf(b) >= 0);
    if (b->Carrier) Check(b->Carrier->Carried == b);
  }
  for (int a = 0; a < AreaCount; ++a) {
    TArea* area = world.AreaAt(a);
    Check(area != nullptr);
    area->Recount();
    area->ControlPercent();
    area->StrongestCamp();
    area->CanBeTaken();
    for (int c = 0; c < CampCount; ++c) {
      area->GarrisonPower(c);
      area->HostilePower(world.CampAt(c));
      area->Blocked(world.CampAt(c));
    }
    for (TInst* f : area->Slots) {
      if (f) f->BuildTick();
    }
  }
  // Orders and moves towards every area, then the save and load path.
  const std::vector<int32_t> ids = world.SnapshotIds();
  int target = 0;
  for (int32_t id : ids) {
    TButai* b = world.ButaiById(id);
    if (!b || !b->Area || AreaCount == 0) continue;
    b->OrderMove(target % AreaCount, target % 5);
    b->ExecuteMove();
    ++target;
  }
  TSavedWorld saved;
  saved.Take(world);
  saved.Restore(world);
  for (const TButai* b : world.AllButai) {
    if (b->Inst) Check(b->Inst->Butai.IndexOf(b) >= 0);
  }
  for (int32_t id : world.SnapshotIds()) {
    TButai* b = world.ButaiById(id);
    if (b && (id & 1)) b->Disband();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  DebugMode = 0;
  std::map<std::string, std::string> files = BaseFiles();
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 6 < 5) {
    files[FileNames[data[0] % 6]] = text;
  } else {
    size_t from = 0;
    for (int i = 0; i < 5; ++i) {
      const size_t cut = text.find('\f', from);
      files[FileNames[i]] = text.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
      from = cut == std::string::npos ? text.size() : cut + 1;
    }
  }
  const TTextSource source = [&](const std::string& name, TStringList& lines) {
    const auto it = files.find(name);
    if (it == files.end()) return false;
    lines.SetText(it->second);
    return true;
  };
  LoadedSaveSlot = 0;
  ScriptStateBlock.NextButaiId = 0;
  ScriptStateBlock.ColdWave = data[0] & 0x40 ? 1 : 0;
  TSLGWorld world;
  try {
    world.StartGame(source);
  } catch (const EMasterDataError& e) {
    Check(e.what()[0] != '\0');
    Check(world.AllButai.Empty() && world.AllInsts.Count() == 0);
    return 0;
  }
  Exercise(world);
  world.FreeWorld();
  return 0;
}
