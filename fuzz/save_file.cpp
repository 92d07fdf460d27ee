// A save file against a running game of the small test world: arbitrary bytes as a whole file, or
// byte patches over a sound save of that world (which reach the record checks). A file is either
// refused with nothing of the game changed, or loaded and the world relinked; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "slg/save_file.h"
#include "tests/slg/world_fixture.h"

namespace {

std::unique_ptr<TMiniWorld> Game;
std::vector<uint8_t> Sound;  // a save of the game as it starts

template <class T>
void Append(std::vector<uint8_t>& out, const T& block) {
  const auto* p = reinterpret_cast<const uint8_t*>(&block);
  out.insert(out.end(), p, p + sizeof(T));
}

// What a refused load must leave as it was.
std::vector<uint8_t> Snapshot(const TSLGWorld& w) {
  std::vector<uint8_t> s;
  Append(s, ScriptStateBlock);
  Append(s, SceneState);
  Append(s, ScriptVars);
  Append(s, AreaInfoTable);
  Append(s, CampInfoTable);
  Append(s, ArmInfoTable);
  Append(s, CondResultSave);
  Append(s, IfOwnerSave);
  for (const TInst* f : w.AllInsts) Append(s, f->Info);
  for (const TButai* b : w.AllButai) Append(s, b->Record());
  return s;
}

void NewGame() {
  Game = std::make_unique<TMiniWorld>();
  Game->Start();
  TSLGWorld& w = Game->World;
  if (TArea* a = w.AreaAt(TMiniWorld::LandA); a && a->Slots[0]) w.NewButai(a->Slots[0], TMiniWorld::ArmsInfantry);
  if (TArea* a = w.AreaAt(TMiniWorld::SeaB); a && a->Slots[0]) {
    if (TButai* carrier = w.NewButai(a->Slots[0], TMiniWorld::ArmsCarrier)) w.NewChildButai(carrier, TMiniWorld::ArmsCarried);
  }
  ScriptVars[1000] = TMiniWorld::CampGermany;
  LoadedSaveSlot = 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NewGame();
  std::tm t{};
  Sound = BuildSaveImage(Game->World, t);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> file;
  if (data[0] & 1) {
    file.assign(data + 1, data + size);
  } else {
    // Patches: a 3-byte offset into the sound save, a length byte, then that many bytes; a last
    // short patch changes the length of the file.
    file = Sound;
    size_t i = 1;
    while (i + 4 <= size) {
      const size_t at = (size_t{data[i]} | size_t{data[i + 1]} << 8 | size_t{data[i + 2]} << 16) % file.size();
      const size_t n = data[i + 3];
      i += 4;
      for (size_t k = 0; k < n && i < size && at + k < file.size(); ++k, ++i) file[at + k] = data[i];
    }
    if (i < size) file.resize(file.size() - (data[i] % 3 == 0 ? 1 : 0) + (data[i] % 3 == 1 ? 1 : 0));
  }
  const std::vector<uint8_t> before = Snapshot(Game->World);
  const int units = Game->World.AllButai.Count();
  const TLoadResult r = ApplySaveImage(file.data(), file.size(), Game->World);
  if (!r.Ok) {
    if (Snapshot(Game->World) != before || Game->World.AllButai.Count() != units) __builtin_trap();
    return 0;
  }
  Game->World.RebuildLinks();
  Game->World.RelinkButai();
  // The next input starts from the sound save again.
  if (!ApplySaveImage(Sound.data(), Sound.size(), Game->World).Ok) __builtin_trap();
  Game->World.RebuildLinks();
  Game->World.RelinkButai();
  return 0;
}
