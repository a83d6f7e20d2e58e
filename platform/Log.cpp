#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace platform {

struct LogCapture::Sink {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {

// The logger is process-wide: every thread and every world writes to the same stderr.
struct Logger {
    std::mutex mutex;
    LogLevel stderrLevel = LogLevel::Info;
    LogLevel fileLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    std::vector<std::shared_ptr<LogCapture::Sink>> captures;
};

// Never destroyed: static destructors elsewhere may still log at exit. Lines are flushed as
// written, so nothing is lost by not closing the file.
Logger& TheLogger() {
    static Logger* logger = new Logger;
    return *logger;
}

// "yyyy-MM-dd HH:mm:ss " in local time, for the file: a reader of an old log needs the when.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S ", &local);
    return std::string(text, n);
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARNING";
        case LogLevel::Error:
            return "ERROR";
    }
    return "ERROR";
}

void Log(LogLevel level, std::string_view message) {
    std::string line;
    line.reserve(message.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += message;

    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    for (const auto& sink : logger.captures) {
        std::lock_guard sinkLock(sink->mutex);
        sink->lines.push_back(line);
    }
    line += '\n';
    if (level >= logger.stderrLevel) {
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (logger.file != nullptr && level >= logger.fileLevel) {
        const std::string stamp = TimeStamp();
        std::fwrite(stamp.data(), 1, stamp.size(), logger.file);
        std::fwrite(line.data(), 1, line.size(), logger.file);
        // A crash must not eat the last lines: they are the trace of what went wrong.
        std::fflush(logger.file);
    }
}

bool SetLogFile(const std::string& path) {
    Logger& logger = TheLogger();
    std::FILE* opened = nullptr;
    if (!path.empty()) {
        opened = std::fopen(path.c_str(), "a");
        if (opened == nullptr) {
            Log(LogLevel::Error, "cannot open log file " + path);
            return false;
        }
    }
    std::lock_guard lock(logger.mutex);
    if (logger.file != nullptr) std::fclose(logger.file);
    logger.file = opened;
    return true;
}

void SetStderrLevel(LogLevel level) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    logger.stderrLevel = level;
}

void SetFileLevel(LogLevel level) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    logger.fileLevel = level;
}

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    logger.captures.push_back(sink_);
}

LogCapture::~LogCapture() {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    std::erase(logger.captures, sink_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(sink_->mutex);
    return std::any_of(sink_->lines.begin(), sink_->lines.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->lines.clear();
}

}  // namespace platform
