// The gallery screen over an arbitrary gallery list and settings file: the list (after a first
// length byte, the settings bytes) fills the tables, the settings file the seen-flags, and every tab,
// page, thumbnail and viewer step is clicked with replays that end at once. No crash, no read
// outside the tables, no file outside the working folder, skip-read restored on close.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/abitmap.h"
#include "frame/button_sprite.h"
#include "frame/config.h"
#include "frame/gallery_lists.h"
#include "frame/mode_form.h"
#include "frame/sprite.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "screens/front_end.h"
#include "screens/gallery_mode.h"
#include "story/adv.h"

namespace fs = std::filesystem;

namespace {

void WriteJpeg(const fs::path& p, int w, int h, uint8_t shade) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, shade), out;
  if (platform::EncodeJpeg(px.data(), w, h, w * 4, 90, out)) platform::WriteFileAtomic(p, out.data(), out.size());
}

// A replay that hands back at once.
class TReplay : public TMode {
 public:
  explicit TReplay(TMode* owner) : TMode(owner) { State = 99; }
  void Update(TObject* Sender, int LagCount) override {
    TMode::Update(Sender, LagCount);
    if (State == 99) {
      ReturnResult(TModeResult{this, OwnerMode, dkStory});
      Release();
    }
  }
};

// Loose pictures the screen loads, and screenshots for the scene names "a" and "b".
struct World {
  fs::path dir, home;
  std::unique_ptr<platform::TestClock> clock;
  std::unique_ptr<TModeForm> form;
  World() {
    dir = fs::temp_directory_path() / ("vortan_fuzz_gallery_" + std::to_string(::getpid()));
    fs::create_directories(dir / "graph");
    fs::create_directories(dir / "Save");
    // Small pictures keep the runs fast; texts and pictures then fall partly outside them.
    WriteJpeg(dir / "graph" / "Glry.jpg", 160, 120, 40);
    WriteJpeg(dir / "graph" / "GrlyNull.jpg", 120, 100, 90);
    WriteJpeg(dir / "graph" / "pic00000.jpg", 80, 60, 0);
    WriteJpeg(dir / "graph" / "pic00001.jpg", 80, 60, 120);
    WriteJpeg(dir / "graph" / "Thm00001.jpg", 50, 40, 160);
    WriteJpeg(dir / "Save" / "SSSas.jpg", 40, 30, 200);
    WriteJpeg(dir / "Save" / "SSSb.jpg", 24, 18, 220);
    home = fs::current_path();
    platform::InstallHeadless();
    clock = std::make_unique<platform::TestClock>(1000);
    form = std::make_unique<TModeForm>();
    form->ResetInput();
    form->Compositor->Enabled = 0;  // the screen's logic is fuzzed, not the compositor
    FrontEndScreens.CreateReplay = [](TMode* owner) -> TMode* { return new TReplay(owner); };
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  fs::current_path(world.dir);
  const size_t configSize = size > 0 ? std::min<size_t>(size - 1, size_t{data[0]} * 16) : 0;
  ResetConfigState();
  if (configSize > 0) ApplyConfigBytes(data + 1, configSize);
  const size_t listStart = size > 0 ? 1 + configSize : 0;
  TStringList lines;
  lines.SetText(std::string_view(reinterpret_cast<const char*>(data) + listStart, size - listStart));
  LoadGalleryListsFromLines(lines);
  const int32_t skipRead = GameSettings[8];

  auto* owner = new TMode(world.form->RootMode);
  auto* g = new TGalleryMode(owner);
  auto frame = [&] {
    world.clock->Advance(16);
    world.form->FrameTick();
    world.form->FreeReleasedModes();
  };
  frame();
  for (int tab = 0; tab < 2; ++tab) {
    g->TabButtons[tab]->Click();
    for (int page = 0; page < 2; ++page) {
      for (int i = 0; i < TGalleryMode::ThumbCount; ++i) {
        TButtonSprite* b = g->ThumbButtons[i];
        if (!b->Visible || !b->Enabled) continue;
        b->Click();
        for (int step = 0; step < 12 && g->State == 4; ++step) g->ViewerClick();
        for (int f = 0; f < 6 && g->State != 2; ++f) frame();
        if (g->State == 4) g->RightClick(nullptr);
        if (g->State != 2) std::abort();
      }
      g->PageButtons[page % 2]->Click();
      if (g->Page[tab] < 0 || g->Page[tab] >= g->PageCount[tab]) std::abort();
    }
  }
  if (GameSettings[8] != 0) std::abort();
  g->RightClick(nullptr);
  frame();
  if (GameSettings[8] != skipRead) std::abort();
  TMode::Free(owner);
  world.form->FreeReleasedModes();
  fs::current_path(world.home);
  return 0;
}
