#pragma once
// One running copy per save folder: an advisory lock on a file in the folder, held for the run
// and released by the system when the process ends, however it ends.

#include <memory>
#include <string>

namespace platform {

class InstanceLock {
  public:
    enum class Outcome { Acquired, HeldElsewhere, Failed };

    // Tries once, without waiting.
    static std::unique_ptr<InstanceLock> Acquire(const std::string& folder, Outcome& outcome,
                                                 std::string* error = nullptr);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
