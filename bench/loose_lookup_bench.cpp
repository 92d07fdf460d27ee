// The loose-file lookup of a picture that only an archive holds ("graph\" is searched first and
// misses), with 3 and with 5000 loose files in "graph\", beside a plain stat of one path and the
// folder listing every miss used to cost, measured in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

struct LooseFolder {
  fs::path root;
  explicit LooseFolder(int files) {
    root = fs::temp_directory_path() / ("vortan_lookup_bench_" + std::to_string(::getpid()) + "_" + std::to_string(files));
    fs::remove_all(root);
    fs::create_directories(root / "graph");
    for (int i = 0; i < files; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "pic%05d.jpg", i + 1);
      std::ofstream(root / "graph" / name) << "x";
    }
    // An installed game's folder is older than the lookup's two-second window for fresh changes.
    const timespec old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ::utimensat(AT_FDCWD, (root / "graph").c_str(), old, 0);
  }
  ~LooseFolder() { fs::remove_all(root); }
};

LooseFolder& Folder(int files) {
  static LooseFolder three(3), many(5000);
  return files == 3 ? three : many;
}

void BM_LooseMiss(benchmark::State& state) {
  LooseFolder& f = Folder(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::ResolveExisting("graph\\PIC99999.jpg", f.root));
}
BENCHMARK(BM_LooseMiss)->Arg(3)->Arg(5000);

// A hit in another case than the file's, which also needs the folder's names.
void BM_LooseOtherCase(benchmark::State& state) {
  LooseFolder& f = Folder(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::ResolveExisting("graph\\PIC00002.JPG", f.root));
}
BENCHMARK(BM_LooseOtherCase)->Arg(3)->Arg(5000);

void BM_PlainStat(benchmark::State& state) {
  const std::string path = (Folder(5000).root / "graph" / "pic99999.jpg").string();
  struct stat st {};
  for (auto _ : state) benchmark::DoNotOptimize(::stat(path.c_str(), &st));
}
BENCHMARK(BM_PlainStat);

// What each miss did before the folder index: list the whole folder.
void BM_FolderListing(benchmark::State& state) {
  LooseFolder& f = Folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    size_t n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(f.root / "graph", ec), end; !ec && it != end; it.increment(ec)) n += it->path().filename().native().size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FolderListing)->Arg(3)->Arg(5000);

}  // namespace
