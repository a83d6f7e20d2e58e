#pragma once
// Whole ints over a pipe, for the kill tests: a forked writer reports its frames to the parent.

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace test_support {

inline bool WriteInt(int fd, int value) {
    return write(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

// Reads exactly one int; false at end of file or on an error.
inline bool ReadInt(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(fd, out + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace test_support
