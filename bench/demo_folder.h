#pragma once
// The demo data's working folder for the life of one benchmark: the build writes game/ beside the
// benchmark program; its archives are open while the folder lives.
#include <filesystem>

#include "frame/storage.h"

class DemoFolder {
 public:
  DemoFolder() {
    old_ = std::filesystem::current_path();
    const std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "game";
    ok_ = std::filesystem::exists(game / "Text.nsr");
    if (!ok_) return;
    std::filesystem::current_path(game);
    OpenGameArchives();
  }
  ~DemoFolder() {
    CloseGameArchives();
    std::filesystem::current_path(old_);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;
  bool Ok() const { return ok_; }

 private:
  std::filesystem::path old_;
  bool ok_ = false;
};
