#pragma once
// The build's demo data as the working folder, with the game's archives open, for the life of one
// benchmark.
#include <filesystem>

#include "frame/storage.h"

class DemoFolder {
 public:
  DemoFolder() {
    old_ = std::filesystem::current_path();
    // The build writes the demo data beside the benchmark program.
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
  bool Ok() const { return ok_; }

 private:
  std::filesystem::path old_;
  bool ok_ = false;
};
