// Writing and reading one save of the demo world (the build's game/Text.nsr) beside writing and
// reading the same bytes with plain calls: the same temporary file, flush and rename.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "frame/storage.h"
#include "platform/files.h"
#include "slg/save_file.h"
#include "slg/world.h"
#include "story/story_globals.h"

namespace {

namespace fs = std::filesystem;

// A working folder of its own for the run.
struct BenchFolder {
  BenchFolder() {
    std::string tmpl = (fs::temp_directory_path() / "vortan_bench_save_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
    old = fs::current_path();
    fs::current_path(path);
  }
  ~BenchFolder() {
    fs::current_path(old);
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path, old;
};

// The demo world as a new game starts it (the build writes its data beside the benchmark
// program); none without the data.
std::unique_ptr<TSLGWorld> DemoGame() {
  const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "game";
  if (!fs::exists(game / "Text.nsr")) return nullptr;
  const fs::path here = fs::current_path();
  fs::current_path(game);
  OpenGameArchives();
  LoadedSaveSlot = 0;
  ResetGameState();
  auto world = std::make_unique<TSLGWorld>();
  world->StartGame();
  CloseGameArchives();
  fs::current_path(here);
  ScriptVars[1000] = 3;
  LoadedSaveSlot = 1;
  return world;
}

void BM_SaveWriteAndLoad(benchmark::State& state) {
  BenchFolder folder;
  auto game = DemoGame();
  if (!game) return state.SkipWithError("no demo data: build the demo_data target");
  size_t bytes = 0;
  for (auto _ : state) {
    WriteSaveFile(0, *game, nullptr, nullptr);
    const TLoadResult r = LoadSavedGame(SaveFileName(0), *game);
    if (!r.Ok) state.SkipWithError(r.Message.c_str());
    bytes = fs::file_size("Save/Vortan000.sav");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
  LoadedSaveSlot = 0;
}
BENCHMARK(BM_SaveWriteAndLoad)->Unit(benchmark::kMicrosecond);

// Reference: the same number of bytes written to a temporary file, flushed, renamed over the old
// one with its folder flushed, then read back whole.
void BM_PlainWriteAndReadSameBytes(benchmark::State& state) {
  BenchFolder folder;
  auto game = DemoGame();
  if (!game) return state.SkipWithError("no demo data: build the demo_data target");
  std::tm t{};
  const std::vector<uint8_t> image = BuildSaveImage(*game, t);
  fs::create_directory("Save");
  std::vector<uint8_t> back;
  for (auto _ : state) {
    int fd = ::open("Save/plain.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, image.data(), image.size()) != static_cast<ssize_t>(image.size())) state.SkipWithError("write");
    ::fsync(fd);
    ::close(fd);
    std::rename("Save/plain.tmp", "Save/plain.sav");
    int dir = ::open("Save", O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
    platform::ReadWholeFile("Save/plain.sav", back);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size() * 2));
  LoadedSaveSlot = 0;
}
BENCHMARK(BM_PlainWriteAndReadSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
