// Program entry: one instance at a time, then the main window and its loop.
#include <string>
#include <vector>

#include "debug/debug_win.h"
#include "frame/program_start.h"
#include "platform/backend.h"
#include "platform/instance_lock.h"
#include "screens/front_end.h"
#include "slg/slg_mode.h"
#include "sound/sound_hooks.h"

int main(int argc, char** argv) {
  // A second instance ends at once: no window, no message.
  auto lock = platform::InstanceLock::TryAcquire("hVortan1939");
  if (!lock) return 0;
  platform::InstallBackend(platform::CreateSdlBackend());
  platform::Backend& backend = platform::CurrentBackend();
  if (!backend.OpenWindow(ProductTitle, 800, 600)) {
    ReportStartupFailure("the window cannot be opened");
    return 1;
  }
  InstallSoundHooks();
  InstallFrontEndScreens();
  InstallStrategyMode();
  InstallDebugWindow();
  const int status = RunMainWindow(std::vector<std::string>(argv + 1, argv + argc));
  backend.CloseWindow();
  return status;
}
