// Runs arbitrary text as the main script of a story mode (headless, a hand-advanced clock, in a
// working folder of its own) for a bounded number of frames, with every picture, screen-effect,
// sound, flow and system command registered and the world commands acting on a strategy world,
// rebuilt for every input: the demo world of the demo data's Text.nsr (found as game/Text.nsr from
// where the fuzzer starts, or the default build's ../build/game/Text.nsr from build-fuzz/) for every other input, else a small world built
// in code. No crash, no hang, no read or write outside a table or outside the working folder,
// whatever the arguments.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "frame/config.h"
#include "frame/debug_log.h"
#include "frame/gallery_lists.h"
#include "frame/mode_form.h"
#include "frame/sprite.h"
#include "frame/storage.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "story/adv.h"
#include "story/story_globals.h"
#include "tests/slg/command_world.h"

namespace {

class TFuzzOwner : public TMode {
 public:
  explicit TFuzzOwner(TMode* root) : TMode(root) {
    Name = "SlgMode";
    State = 1;
  }
};

std::filesystem::path WorkDir;
// The demo world's five tables, read once; empty without the demo data.
std::map<std::string, TStringList> DemoTables;

void ReadDemoTables() {
  std::error_code ec;
  std::filesystem::path archive;
  for (const char* candidate : {"game/Text.nsr", "../build/game/Text.nsr"})
    if (std::filesystem::is_regular_file(candidate, ec)) {
      archive = std::filesystem::absolute(candidate);
      break;
    }
  if (archive.empty()) return;
  TextArchive.Open(archive);
  for (const char* name : {"AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv", "ButaiData.csv"}) {
    TStringList lines;
    if (!LoadGameTextFile(name, lines)) {
      DemoTables.clear();
      break;
    }
    DemoTables[name] = std::move(lines);
  }
  TextArchive.Close();
}

// The demo world when asked for and there, else the small one.
void MakeWorld(TSLGWorld& world, bool demo) {
  if (demo && !DemoTables.empty()) {
    try {
      world.StartGame([](const std::string& name, TStringList& lines) {
        auto it = DemoTables.find(name);
        if (it == DemoTables.end()) return false;
        lines.Items = it->second.Items;
        return true;
      });
      return;
    } catch (const EMasterDataError&) {
      world.FreeWorld();
    }
  }
  command_world::BuildCommandWorld(world);
}

void Setup() {
  std::string dir = (std::filesystem::temp_directory_path() / "vortan_fuzz_story_XXXXXX").string();
  if (!mkdtemp(dir.data())) abort();
  WorkDir = dir;
  std::filesystem::create_directories(WorkDir / "text");
  std::filesystem::create_directories(WorkDir / "Save");
  platform::InstallHeadless();
  DebugMode = 0;
  TStringList cg;
  for (const char* l : {"#CGLIST", "00001,abc,-1,-1,-1,-1,-1,-1,-1,-1,x", "#END", "#EVELIST", "ev,e.txt,k.txt,L,c", "#END"})
    cg.Add(l);
  LoadGalleryListsFromLines(cg);
  ReadDemoTables();
}

}  // namespace

// fontconfig keeps its configuration and caches for the life of the process by design; whether the
// leak check sees its blocks as reachable depends on what else the heap holds (as for the tests).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  static platform::TestClock clock(5000);
  // The game finds its files in the current folder; libFuzzer's own paths need the old one back.
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(WorkDir);
  {
    std::ofstream f("text/mainscr.txt", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::memset(&ScriptStateBlock, 0, sizeof ScriptStateBlock);
  std::memset(&SceneState, 0, sizeof SceneState);
  std::memset(ScriptVars, 0, sizeof ScriptVars);
  std::memset(GameSettings, 0, sizeof GameSettings);
  GameSettings[4] = 2;
  GameSettings[6] = 1;
  ConfigStrings.Clear();
  ReadSkip = SkipHeld = false;
  LoadedSaveSlot = 0;
  SkipEffects = size % 2 ? 1 : 0;
  ScriptFileName = "mainscr.txt";
  SerifFileName = "none.txt";
  StartLabel.clear();
  TSLGWorld world;
  MakeWorld(world, size / 2 % 2 == 1);
  {
    auto form = std::make_unique<TModeForm>();
    form->ResetInput();
    auto* owner = new TFuzzOwner(form->RootMode);
    TAdvMode* adv = new TAdvMode(owner);
    adv->World = &world;
    adv->Script->StatementLimit = 200;
    for (int frame = 0; frame < 60; ++frame) {
      clock.Advance(frame % 7 == 0 ? 400 : 16);
      form->FrameTick();
      if (frame == 30 && owner->OwnedModes().size() && adv->State == 2) {
        uint16_t key = platform::VK_ESCAPE;
        adv->KeyDown(nullptr, key, 0);
      }
      if (owner->OwnedModes().empty()) break;
    }
  }
  world.FreeWorld();
  std::filesystem::current_path(old);
  return 0;
}
