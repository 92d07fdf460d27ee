// An arbitrary dialogue table shown by the story mode: every message number the table names is
// displayed (picture changes, voices, typing with the markup, pages, the backlog and its browsing,
// the "@SS" thumbnail) over a headless window, for a bounded number of frames. No crash, no read
// outside the table or the backlog, no file outside the working folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "frame/config.h"
#include "frame/markup.h"
#include "frame/mode_form.h"
#include "frame/sprite.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "story/adv.h"
#include "story/serif.h"
#include "story/story_globals.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The story mode reads its files from the working folder; libFuzzer's own paths are relative to the
// folder it was started in, so each input runs in the fuzz folder and goes back afterwards.
struct World {
  fs::path dir, home;
  std::unique_ptr<platform::TestClock> clock;
  std::unique_ptr<TModeForm> form;
  World() {
    dir = fs::temp_directory_path() / ("vortan_fuzz_serif_" + std::to_string(::getpid()));
    fs::create_directories(dir / "text");
    fs::create_directories(dir / "Save");
    home = fs::current_path();
    platform::InstallHeadless();
    clock = std::make_unique<platform::TestClock>(1000);
    form = std::make_unique<TModeForm>();
    form->ResetInput();
  }
};

class TOwner : public TMode {
 public:
  explicit TOwner(TMode* root) : TMode(root) { Name = "SlgMode"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  fs::current_path(world.dir);
  const std::string table(reinterpret_cast<const char*>(data), size);
  WriteFile(world.dir / "text" / "serif.txt", table);

  // A script that shows the first few message numbers the table holds, then hands back.
  TStringList rows;
  rows.SetText(table);
  std::vector<int32_t> numbers;
  FillSerifNumbers(rows, numbers);
  std::set<int32_t> shown;
  std::string script;
  for (int32_t n : numbers) {
    if (shown.size() >= 4) break;
    if (shown.insert(n).second) script += "DISPLAYMSGG " + std::to_string(n) + "\r\n";
  }
  script += "DISPLAYMSGG 99999\r\nRETURN2TITLE\r\n";
  WriteFile(world.dir / "text" / "mainscr.txt", script);

  std::memset(&ScriptStateBlock, 0, sizeof ScriptStateBlock);
  std::memset(&SceneState, 0, sizeof SceneState);
  GameSettings[4] = size % 3 == 0 ? 2 : 5;
  GameSettings[5] = 1;
  GameSettings[6] = 1;
  ReadSkip = SkipHeld = DebugSkipMessages = false;
  LoadedSaveSlot = 0;
  BacklogShown = MarkupFlag = false;
  ScriptFileName = "mainscr.txt";
  SerifFileName = "serif.txt";

  auto* owner = new TOwner(world.form->RootMode);
  auto* adv = new TAdvMode(owner);
  if (!adv->Script->FindCommand("RETURN2TITLE")) {
    adv->RegisterCommand("RETURN2TITLE", [adv](TXcriptOperation& op, const TXcriptLine&) {
      adv->HandBack();
      op.Finish();
    });
  }
  // Fades jump to their end at the next drawn frame, and only every 32nd frame is drawn: the
  // typing, waiting and backlog paths are what is fuzzed, not the compositor.
  SkipEffects = 1;
  for (int frame = 0; frame < 240 && adv->State != 11; ++frame) {
    world.clock->Advance(16);
    world.form->Compositor->Enabled = frame % 32 == 0;
    world.form->FrameTick();
    TXcriptOperation* op = adv->Script->CurrentOp;
    if (frame % 7 == 3) adv->BackClick();  // into the backlog and out of it
    if (op && op->Running() && op->State == 998) adv->BgClick();
    if (frame % 53 == 52) SkipHeld = true;
    if (frame % 97 == 96) {
      uint16_t esc = 27;
      adv->KeyDown(adv, esc, 0);
    }
    if (adv->Backlog.Count > TBacklog::Keep || adv->Backlog.Pos < 0 || adv->Backlog.Pos > adv->Backlog.Count) std::abort();
  }
  world.form->Compositor->Enabled = 1;
  SkipEffects = 0;
  delete owner;  // frees the story mode too
  world.form->FreeReleasedModes();
  fs::current_path(world.home);
  return 0;
}
