#pragma once
// Log lines go to stderr and, once a save folder is known, to its log file. Texts are kept as
// UTF-8 exactly as given. Thread-safe.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

// Also append to this file (empty path stops file logging).
void SetLogFile(const std::string& path);
// Lowest level written to stderr (tests keep stderr quiet with Warning).
void SetStderrLevel(LogLevel level);

// Tests capture log lines to check that an error was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    [[nodiscard]] std::vector<std::string> Lines() const;
    [[nodiscard]] bool Contains(std::string_view fragment) const;
};

}  // namespace platform
