// Program entry: one instance at a time, then the main window and its loop.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "frame/main_form.h"
#include "platform/backend.h"
#include "platform/instance_lock.h"
#include "platform/loop.h"
#include "screens/front_end.h"
#include "slg/slg_mode.h"
#include "sound/sound_hooks.h"

int main(int argc, char** argv) {
  // A second instance ends at once: no window, no message.
  auto lock = platform::InstanceLock::TryAcquire("hVortan1939");
  if (!lock) return 0;
  platform::InstallBackend(platform::CreateSdlBackend());
  platform::Backend& backend = platform::CurrentBackend();
  if (!backend.OpenWindow("ヴォルタン", 800, 600)) {
    std::fprintf(stderr, "vortan: the window cannot be opened\n");
    return 1;
  }
  InstallSoundHooks();
  InstallFrontEndScreens();
  InstallStrategyMode();
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = 0;
  {
    TMainForm form(args);
    platform::IdleLoop loop(form);
    bool started = false;
    try {
      form.FormCreate();
      form.FormShow();
      started = true;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vortan: start-up failed: %s\n", e.what());
      status = 1;
    }
    if (started) loop.Run();
    try {
      form.FormDestroy();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vortan: %s\n", e.what());
    }
  }
  backend.CloseWindow();
  return status;
}
