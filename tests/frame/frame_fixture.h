#pragma once
// Shared pieces of the frame tests: a headless window, a hand-driven clock, a mode form, pictures
// made in memory and a mode that records what reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/abitmap.h"
#include "frame/compositor.h"
#include "frame/image_list.h"
#include "frame/mode.h"
#include "frame/mode_form.h"
#include "frame/sprite.h"
#include "platform/backend_headless.h"
#include "platform/clock.h"

// A w x h picture of one colour ($00BBGGRR) and transparency byte.
inline std::unique_ptr<TABitmap> SolidPicture(int w, int h, TColor colour, uint8_t alpha = 0) {
  auto p = std::make_unique<TABitmap>(w, h);
  p->Fill(colour, alpha);
  return p;
}

// Adds a solid picture to the mode's image list; the picture.
inline TABitmap* AddSolid(TMode* mode, int w, int h, TColor colour, uint8_t alpha = 0) {
  auto p = SolidPicture(w, h, colour, alpha);
  TABitmap* raw = p.get();
  mode->Images->AddBitmap(std::move(p));
  return raw;
}

inline void SetPixel(TABitmap& pic, int x, int y, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  uint8_t* p = pic.ScanLine(y) + x * 4;
  p[0] = b;
  p[1] = g;
  p[2] = r;
  p[3] = a;
}

// 0x00RRGGBB of a back-buffer pixel.
inline uint32_t BufferPixel(const TABitmap& bmp, int x, int y) {
  const uint8_t* p = bmp.ScanLine(y) + x * 4;
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// A mode that logs its virtual events and closes itself when its State is 99.
class LogMode : public TMode {
 public:
  LogMode(TModeForm* form, std::vector<std::string>* log) : TMode(form), log_(log) {}
  LogMode(TMode* owner, std::vector<std::string>* log, std::string name = "") : TMode(owner), log_(log) { Name = std::move(name); }
  ~LogMode() override {
    if (onDestroy) onDestroy(*this);
    if (destroyed) *destroyed = true;
  }
  void Update(TObject* Sender, int LagCount) override {
    ++updates;
    seenState = State;
    seenResult = Result;
    if (onUpdate) onUpdate(*this);
    if (State == 99) {
      Release();
      return;
    }
    TMode::Update(Sender, LagCount);
  }
  void Click(TModeSprite* s) override {
    Log("mode.click(" + SpriteName(s) + ")");
    TMode::Click(s);
  }
  void RightClick(TModeSprite* s) override { Log("mode.right(" + SpriteName(s) + ")"); }
  void MiddleClick(TModeSprite* s) override { Log("mode.middle(" + SpriteName(s) + ")"); }
  void MouseDown(TObject*, MouseButton, ShiftState, int, int) override { Log("mode.down"); }
  void MouseUp(TObject*, MouseButton, ShiftState, int, int) override { Log("mode.up"); }

  static std::string SpriteName(TModeSprite* s) { return s ? s->Hint.empty() ? std::to_string(s->Id) : s->Hint : "none"; }
  void Log(const std::string& s) {
    if (log_) log_->push_back((Name.empty() ? "" : Name + ":") + s);
  }

  int updates = 0;
  int seenState = 0, seenResult = 0;
  std::function<void(LogMode&)> onUpdate;
  std::function<void(LogMode&)> onDestroy;
  bool* destroyed = nullptr;

 private:
  std::vector<std::string>* log_;
};

// The main window never looks inside the strategy mode: it keeps it as an opaque TSLGMode pointer
// and hands it back to the hooks. The tests stand a plain mode in for it (a pointer round trip).
class TSLGMode;
inline TSLGMode* AsSlg(TMode* m) { return reinterpret_cast<TSLGMode*>(m); }
inline TMode* FromSlg(TSLGMode* m) { return reinterpret_cast<TMode*>(m); }

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = &platform::InstallHeadless();
    backend->OpenWindow("test", 800, 600);
    form = std::make_unique<TModeForm>();
    form->ResetInput();
    SkipEffects = 0;
  }
  void TearDown() override {
    form.reset();
    SkipEffects = 0;
  }
  // Moves the mouse and runs the hover test, as the frame tick does.
  void Hover(int x, int y) {
    form->RouteMouseMove(0, x, y);
    form->UpdateHover();
  }

  platform::HeadlessBackend* backend = nullptr;
  platform::TestClock clock{1000};
  std::unique_ptr<TModeForm> form;
  std::vector<std::string> log;
};
