#pragma once
// Whole-file helpers that never fail outward: a missing file gives the empty text, a read or
// copy failure is logged.

#include <string>

namespace game {

class FileUtils {
  public:
    // The file's whole text; empty when absent, empty and logged when it cannot be read.
    [[nodiscard]] static std::string ReadText(const std::string& filename);
    // MD5 of the file's bytes as 32 lower-case hex digits; empty when absent (a failure is logged).
    [[nodiscard]] static std::string GetMD5(const std::string& filename);
    // Copies `src` over `dest`; false (logged) on failure.
    static bool Copy(const std::string& src, const std::string& dest);
};

}  // namespace game
