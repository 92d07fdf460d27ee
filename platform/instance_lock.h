#pragma once
// One running instance at a time: an exclusive lock on a named file in the user's runtime folder
// (else the temporary folder), held for the life of the process.
#include <memory>
#include <string>

namespace platform {

class InstanceLock {
 public:
  // The lock, or none when another process holds it.
  static std::unique_ptr<InstanceLock> TryAcquire(const std::string& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
