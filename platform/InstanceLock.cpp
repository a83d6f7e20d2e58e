/*
 * Takes an exclusive flock on a file in the given folder and ties it to the object's lifetime
 * through the open descriptor.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& folder, Outcome& outcome,
                                                    std::string* error) {
    const std::string path = folder + "/merge-defense.lock";
    // Without O_CLOEXEC a program started by exec would inherit the descriptor and could keep the
    // lock after this process ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome = Outcome::Failed;
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int err = errno;
        ::close(fd);
        outcome = err == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
        if (error) *error = "cannot lock " + path + ": " + std::strerror(err);
        return nullptr;
    }
    outcome = Outcome::Acquired;
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

// Closing the descriptor gives up the lock; the file itself stays.
InstanceLock::~InstanceLock() {
    ::close(fd_);
}

}  // namespace platform
