// vortan_soak [turns] [seed] [demo folder]: plays whole games on the demo world with every invariant
// checked, one digest line per turn and a summary; exit code 1 on a failed invariant or a stall, 3
// when a signal ended the run early (the summary still comes).
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/soak/self_play_harness.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
}  // namespace

int main(int argc, char** argv) {
  // Ctrl-C or a kill ends the run after the current frame, with its summary.
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  soak::TSoakOptions options;
  options.Turns = 1000;
  try {
    if (argc > 1) options.Turns = std::stoi(argv[1]);
    if (argc > 2) options.Seed = static_cast<uint32_t>(std::stoul(argv[2]));
  } catch (const std::exception&) {
    std::cerr << "usage: vortan_soak [turns] [seed] [demo folder]\n";
    return 2;
  }
  if (options.Turns < 1) {
    std::cerr << "vortan_soak: turns must be at least 1\n";
    return 2;
  }
  options.DemoGame = argc > 3 ? std::filesystem::path(argv[3]) : std::filesystem::path(VORTAN_BUILD_DIR) / "game";
  options.TurnLines = &std::cout;
  options.Stop = &stopRequested;
  soak::TSoakResult r;
  try {
    r = soak::RunSoak(options);
  } catch (const std::exception& e) {
    std::cerr << "vortan_soak: " << e.what() << "\n";
    return 2;
  }
  for (const auto& [n, count] : r.Log.FindingCounts) {
    std::cout << "finding #" << n << " x" << count << ": " << r.Log.FindingExamples[n] << "\n";
  }
  for (const auto& f : r.Log.Failures) std::cout << "FAILED " << f.Text << "\n";
  std::cout << r.Summary(options.Seed) << std::endl;
  return !r.Ok() ? 1 : r.Stopped ? 3 : 0;
}
