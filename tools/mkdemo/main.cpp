// mkdemo OUTDIR [--data DIR] [--verbose] [--settings-only]: generates the demo data set into OUTDIR
// (the game's working folder): the four archives, the "Save" folder and, when there is none yet,
// "Save\config.sav" (only that with --settings-only).
// The files are staged in OUTDIR/.mkdemo/<folder>/ (rewritten on every run) and packed from there.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include "platform/clock.h"
#include "tools/mkdemo/demo.h"
#include "tools/mkdemo/demo_config.h"
#include "tools/nsrpack/nsr_writer.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: mkdemo OUTDIR [--data DIR] [--verbose] [--settings-only]\n");
  return 2;
}

bool IsText(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".txt" || ext == ".csv" || ext == ".tsv";
}

bool Skipped(const fs::path& p) {
  const std::string name = p.filename().string();
  return name.empty() || name[0] == '.' || name.rfind("README", 0) == 0;
}

// The files of data/demo/<folder>/ (all of them, or with topLevelOnly the files directly in the
// folder), text converted, other files as they are.
void CopyDataFolder(demo::Output& out, demo::Folder f, const fs::path& dir, bool topLevelOnly) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::path> files;
  if (topLevelOnly) {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && !Skipped(it->path())) files.push_back(it->path().filename());
    }
  } else {
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && !Skipped(it->path())) files.push_back(fs::relative(it->path(), dir, ec));
    }
  }
  std::sort(files.begin(), files.end());
  const fs::path relDir = fs::relative(dir, out.Data(), ec);
  for (const auto& rel : files) {
    std::string name;
    if (!platform::TryUtf8ToCp932(rel.generic_string(), name)) throw std::runtime_error(rel.string() + ": file name has no CP932 form");
    std::replace(name.begin(), name.end(), '/', '\\');
    if (IsText(rel)) {
      out.DataText(f, name, relDir / rel);
    } else {
      std::vector<uint8_t> bytes;
      if (!platform::ReadWholeFile(dir / rel, bytes)) throw std::runtime_error("cannot read " + (dir / rel).string());
      out.Bytes(f, name, bytes);
    }
  }
}

}  // namespace

// Labels are drawn through fontconfig, which keeps its configuration for the life of the process by
// design: not a leak for the sanitizer builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  fs::path outDir, data = "data/demo";
  bool verbose = false, settingsOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--verbose") {
      verbose = true;
    } else if (a == "--settings-only") {
      settingsOnly = true;
    } else if (a == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else if (!a.empty() && a[0] != '-' && outDir.empty()) {
      outDir = a;
    } else {
      return Usage();
    }
  }
  if (outDir.empty()) return Usage();
  const uint32_t started = platform::TickCount();
  const fs::path config = outDir / "Save" / "config.sav";
  if (settingsOnly) {
    try {
      std::error_code ec;
      fs::create_directories(outDir / "Save");
      if (!fs::exists(config, ec)) WriteDemoConfig(config);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "mkdemo: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  const fs::path stage = outDir / ".mkdemo";
  // Outlives the try block, so the error can name the topic that was running.
  std::unique_ptr<demo::Output> output;
  try {
    std::error_code ec;
    fs::remove_all(stage, ec);
    fs::create_directories(outDir / "Save");
    output = std::make_unique<demo::Output>(stage, data);
    demo::Output& out = *output;

    auto assets = demo::Registry();
    std::sort(assets.begin(), assets.end(), [](const auto& a, const auto& b) { return a.topic < b.topic; });
    std::set<std::string> topics;
    for (const auto& asset : assets) {
      if (!topics.insert(asset.topic).second) throw std::runtime_error("two topics are named \"" + asset.topic + "\"");
      out.topic = asset.topic;
      const uint32_t topicStart = platform::TickCount();
      asset.make(out);
      if (verbose) std::printf("mkdemo: topic %s: %u ms\n", asset.topic.c_str(), platform::TickCount() - topicStart);
    }
    out.topic = "data/demo";
    CopyDataFolder(out, demo::Text, data, true);
    std::error_code dataEc;
    for (fs::directory_iterator it(data, dataEc), end; !dataEc && it != end; it.increment(dataEc)) {
      const std::string sub = it->path().filename().string();
      if (!it->is_directory(dataEc) || Skipped(it->path())) continue;
      if (sub != "graph" && sub != "graph2" && sub != "sound" && sub != "text")
        throw std::runtime_error("data/demo/" + sub + "/ is not one of graph/, graph2/, sound/, text/");
    }
    for (demo::Folder f : {demo::Graph, demo::Graph2, demo::Sound, demo::Text}) {
      out.topic = "data/demo/" + std::string(demo::FolderName(f));
      CopyDataFolder(out, f, data / demo::FolderName(f), false);
    }
    out.topic = "packing";
    const struct {
      demo::Folder folder;
      const char* archive;
    } archives[] = {{demo::Graph, "Graph.nsr"}, {demo::Graph2, "Graph2.nsr"}, {demo::Sound, "Sound.nsr"}, {demo::Text, "Text.nsr"}};
    for (const auto& a : archives) {
      std::string error;
      if (!nsr::PackFolder(outDir / a.archive, stage / demo::FolderName(a.folder), error)) throw std::runtime_error(error);
    }
    out.topic = "settings";
    // The player's own settings survive a rebuild.
    if (!fs::exists(config, ec)) WriteDemoConfig(config);
    std::printf("mkdemo: %zu files from %zu topics into %s in %u ms\n", out.filesWritten, assets.size(), outDir.string().c_str(),
                platform::TickCount() - started);
  } catch (const std::exception& e) {
    const std::string topic = output ? "topic \"" + output->topic + "\": " : "";
    std::fprintf(stderr, "mkdemo: %s%s\n", topic.c_str(), e.what());
    return 1;
  }
  return 0;
}
