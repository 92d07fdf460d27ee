/*
 * Admits one running instance per name through a non-blocking exclusive flock, which the kernel
 * drops when the process ends, even by a crash.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const std::string& name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = (dir && *dir && access(dir, W_OK) == 0) ? dir : "/tmp";
  std::string path = folder + "/" + name + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::unique_ptr<InstanceLock>(new InstanceLock(-1));  // cannot lock: do not refuse to run
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
  // A descriptor of -1 marks an instance that runs without a lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
