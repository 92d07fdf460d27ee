// Linked into every test binary: tests run with no display and no sound device, and the sanitizers
// know about the libraries that keep their caches for the life of the process.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} headless_environment;
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  // fontconfig keeps its configuration and caches for the life of the process by design.
  return "leak:libfontconfig.so\n";
}
