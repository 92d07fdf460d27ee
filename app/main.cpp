// Program entry: one instance at a time, then the main window and its loop.
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/instance_lock.h"
#include "platform/loop.h"

namespace {
class BlackWindow : public platform::LoopClient {
 public:
  void HandleEvent(const platform::Event&) override {}
  void HandleMessage(const platform::PostedMessage&) override {}
  void FrameTick() override { platform::CurrentBackend().Present(black_.data(), 800, 600, 800 * 4, 0, 0); }

 private:
  std::vector<uint8_t> black_ = std::vector<uint8_t>(800 * 600 * 4, 0);
};
}  // namespace

int main() {
  auto lock = platform::InstanceLock::TryAcquire("hVortan1939");
  if (!lock) return 0;
  platform::InstallBackend(platform::CreateSdlBackend());
  if (!platform::CurrentBackend().OpenWindow("ヴォルタン", 800, 600)) return 1;
  BlackWindow client;
  platform::IdleLoop loop(client);
  loop.Run();
  platform::CurrentBackend().CloseWindow();
  return 0;
}
