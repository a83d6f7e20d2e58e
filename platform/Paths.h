#pragma once
// Where the game's data and the player's save folder are, and whole-file reads.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The data folder: the flag, else $MD_DATA_DIR, else a "data" folder beside the executable
// or a few folders above it (a build tree), else the first of `installed` that exists (paths
// relative to the executable's folder, or absolute). An absolute path; the flag or variable
// is returned even when missing (the caller reports it), otherwise empty when nothing exists.
std::string ResolveDataDir(std::optional<std::string> flag, const std::string& exePath,
                           const std::vector<std::string>& installed = {});

// The save folder: the flag, else $XDG_DATA_HOME/merge-defense, else
// $HOME/.local/share/merge-defense; created if missing. Empty (and logged, and `error` set)
// when it cannot be created.
std::string ResolveSaveDir(std::optional<std::string> flag, std::string* error = nullptr);

// The log folder: $XDG_STATE_HOME/merge-defense, else $HOME/.local/state/merge-defense;
// created if missing. Empty when it cannot be created.
std::string ResolveLogDir();

// True when the relative `path` stays inside the folder it is read from: not empty, not
// absolute, no backslash or NUL, no ".." segment. `canonical` also refuses empty and "."
// segments ("a//b", "./a", "a/"), for paths that double as names.
[[nodiscard]] bool IsSafeRelativePath(std::string_view path, bool canonical = false);

// Reads a whole file. False with `error` set when it is absent, not a regular file, larger
// than kMaxTextFileBytes or unreadable; `missing` (when given) tells the first case apart.
inline constexpr std::size_t kMaxTextFileBytes = 64u << 20;
bool ReadTextFile(const std::string& path, std::string& out, std::string* error = nullptr,
                  bool* missing = nullptr);

// Writes a whole file through a temporary and a rename, so a crash leaves the old or the
// new text, never a mix. False with `error` set on failure.
bool WriteTextFileAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);

}  // namespace platform
