// Arbitrary text as the master data of a small world (the first byte picks the file the rest
// replaces, or from 5 on the rest is cut at form feeds into all five), then three turns of both
// planners for every camp with the moves carried out. A world that starts must plan without a
// crash, a sanitizer report or a leak, whatever its neighbour lists, owners and rows say.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "frame/debug_log.h"
#include "tests/slg/planner_fixture.h"

namespace {

const char* const FileNames[5] = {"AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv", "ButaiData.csv"};

const std::map<std::string, std::string>& BaseFiles() {
  static const std::map<std::string, std::string> files = [] {
    TMiniWorld w;
    std::map<std::string, std::string> out;
    for (const char* name : FileNames) out[name] = w.Text(name);
    return out;
  }();
  return files;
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
    for (const char* name : FileNames) {
      const size_t cut = text.find('\f', from);
      files[name] = text.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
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
  ScriptStateBlock.ColdWave = 0;
  TSLGWorld world;
  try {
    world.StartGame(source);
  } catch (const EMasterDataError&) {
    return 0;
  }
  TPlanner planner(world);
  planner.PlayerCamp = world.CampAt(data[0] >> 4);
  RandSeed(data[0]);
  for (int turn = 0; turn < 3; ++turn) SelfPlayTurn(world, planner);
  world.FreeWorld();
  return 0;
}
