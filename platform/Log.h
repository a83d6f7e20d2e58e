#pragma once
// Log lines go to stderr and, once a save folder is known, to its log file. Texts are kept as
// UTF-8 exactly as given. Thread-safe.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
// A trace line (the SDK's, logged at error level by its convention): in the file and captures
// at `level`, on stderr only when the stderr level is Debug (--verbose).
void LogTrace(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) {
    Log(LogLevel::Debug, m);
}
inline void LogInfo(std::string_view m) {
    Log(LogLevel::Info, m);
}
inline void LogWarning(std::string_view m) {
    Log(LogLevel::Warning, m);
}
inline void LogError(std::string_view m) {
    Log(LogLevel::Error, m);
}

// Also append to this file (empty path stops file logging). False when it cannot be opened.
// Past `maxBytes` the file is renamed to "<path>.1" (replacing the older one) and a new one begun.
inline constexpr std::size_t kMaxLogFileBytes = std::size_t{2} << 20;
bool SetLogFile(const std::string& path, std::size_t maxBytes = kMaxLogFileBytes);

// A warning or error identical to a recent one is not written again; it is counted, and the
// count is written when it reaches 10, 100, 1000, ... and when the logger flushes.
void FlushLogRepeats();
// Lowest level written to stderr (tests keep stderr quiet with Warning).
void SetStderrLevel(LogLevel level);
// Lowest level written to the log file (Info by default).
void SetFileLevel(LogLevel level);
// "DEBUG", "INFO", "WARNING", "ERROR": the tag of a line "[LEVEL] message".
[[nodiscard]] std::string_view LogLevelName(LogLevel level);

// Tests capture log lines to check that an error was reported. Every line of any level is
// captured while the capture lives, whatever the stderr level. Starting or clearing a capture
// forgets the recent lines, so each capture sees the first of a repeat.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    [[nodiscard]] std::vector<std::string> Lines() const;
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    void Clear();

    struct Sink;

  private:
    std::shared_ptr<Sink> sink_;
};

}  // namespace platform
