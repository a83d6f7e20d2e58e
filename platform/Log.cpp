/*
 * Formats messages as tagged lines and hands them to the live captures, stderr and the log file,
 * under one process-wide mutex. Log and LogTrace first ask HoldBack, which swallows a warning or
 * error that is still in the list of recent ones; what passes goes to WriteLocked, which may then
 * rotate the file. Reports of repeat counts go straight to WriteLocked, so they are not counted as
 * messages themselves. The helpers that take a Logger& expect its mutex to be held already. That
 * mutex is not recursive, so calling Log from inside them would deadlock.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

namespace platform {

// Shared by a capture and the logger's list. Its own mutex lets a capture be read without taking
// the logger's.
struct LogCapture::Sink {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {

// The logger is process-wide: every thread and every world writes to the same stderr.
// A warning or error seen lately, and how often it came again since it was written.
struct Repeat {
    LogLevel level;
    std::string message;
    std::uint64_t count = 0;  // repeats after the first
    // The value of count when it was last written; a flush or an eviction writes again only if
    // count has moved past it.
    std::uint64_t reported = 0;
    std::uint64_t nextReport = 10;
    // The value of Logger::lines at the latest sighting; the entry with the smallest one is
    // evicted first.
    std::uint64_t lastSeen = 0;
};

constexpr std::size_t kRecentLines = 32;

struct Logger {
    std::mutex mutex;
    LogLevel stderrLevel = LogLevel::Info;
    LogLevel fileLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    std::string filePath;
    std::size_t fileBytes = 0;
    std::size_t fileLimit = kMaxLogFileBytes;
    std::vector<std::shared_ptr<LogCapture::Sink>> captures;
    std::vector<Repeat> recent;
    // Counts warnings and errors, held back or not, and serves as the clock for lastSeen.
    std::uint64_t lines = 0;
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

namespace {

// Runs after the write that crossed the limit, so a file may pass the limit by its last line.
// Lines are not split between two files.
void RotateLocked(Logger& logger) {
    if (logger.file == nullptr || logger.fileBytes <= logger.fileLimit) return;
    std::fclose(logger.file);
    std::error_code ec;
    std::filesystem::rename(logger.filePath, logger.filePath + ".1", ec);
    // After a failed rename the old text is still at this path, so it is appended to instead of
    // truncated. If the open fails, file becomes null and file logging stops.
    logger.file = std::fopen(logger.filePath.c_str(), ec ? "a" : "w");
    logger.fileBytes = 0;
}

// `trace`: a line of a component's own trace, kept in the file at its level but shown on the
// console only to a reader who asked for everything.
void WriteLocked(Logger& logger, LogLevel level, std::string_view message, bool trace = false) {
    std::string line;
    // The longest tag needs 11 extra characters: '[', the 7 of "WARNING", "] " and the newline.
    line.reserve(message.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += message;
    // Captures take the line before the newline is added and before either level is checked.
    for (const auto& sink : logger.captures) {
        std::lock_guard sinkLock(sink->mutex);
        sink->lines.push_back(line);
    }
    line += '\n';
    if (trace ? logger.stderrLevel == LogLevel::Debug : level >= logger.stderrLevel) {
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (logger.file != nullptr && level >= logger.fileLevel) {
        const std::string stamp = TimeStamp();
        std::fwrite(stamp.data(), 1, stamp.size(), logger.file);
        std::fwrite(line.data(), 1, line.size(), logger.file);
        // A crash must not eat the last lines: they are the trace of what went wrong.
        std::fflush(logger.file);
        logger.fileBytes += stamp.size() + line.size();
        RotateLocked(logger);
    }
}

void ReportRepeat(Logger& logger, const Repeat& r, bool soFar) {
    WriteLocked(logger, r.level,
                r.message + " (repeated " + std::to_string(r.count) + (soFar ? " times so far)" : " times)"));
}

// Writes the counts not yet reported, then forgets the list, so the next occurrence of the same
// text is written in full again.
void FlushRepeatsLocked(Logger& logger) {
    for (const Repeat& r : logger.recent) {
        if (r.count > r.reported) ReportRepeat(logger, r, false);
    }
    logger.recent.clear();
}

// True when the line is a repeat to hold back (counted, maybe reported).
bool HoldBack(Logger& logger, LogLevel level, std::string_view message) {
    if (level < LogLevel::Warning) return false;
    ++logger.lines;
    auto it = std::find_if(logger.recent.begin(), logger.recent.end(),
                           [&](const Repeat& r) { return r.level == level && r.message == message; });
    if (it != logger.recent.end()) {
        it->lastSeen = logger.lines;
        ++it->count;
        // The first occurrence leaves count at 0. The tenth repeat is reported and moves
        // nextReport to 100; if a flush comes at 25, it writes "(repeated 25 times)" because 25 is
        // past the reported 10.
        if (it->count == it->nextReport) {
            ReportRepeat(logger, *it, true);
            it->reported = it->count;
            it->nextReport *= 10;
        }
        return true;
    }
    // The list is full: the entry unseen for longest makes room, and its unreported repeats are
    // written before the new message.
    if (logger.recent.size() >= kRecentLines) {
        auto oldest =
            std::min_element(logger.recent.begin(), logger.recent.end(),
                             [](const Repeat& a, const Repeat& b) { return a.lastSeen < b.lastSeen; });
        // Copied first, because erase invalidates the iterator and the report still needs the
        // text.
        const Repeat gone = *oldest;
        logger.recent.erase(oldest);
        if (gone.count > gone.reported) ReportRepeat(logger, gone, false);
    }
    logger.recent.push_back(Repeat{level, std::string(message), 0, 0, 10, logger.lines});
    return false;
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    if (HoldBack(logger, level, message)) return;
    WriteLocked(logger, level, message);
}

void LogTrace(LogLevel level, std::string_view message) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    if (HoldBack(logger, level, message)) return;
    WriteLocked(logger, level, message, true);
}

void FlushLogRepeats() {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    FlushRepeatsLocked(logger);
}

bool SetLogFile(const std::string& path, std::size_t maxBytes) {
    Logger& logger = TheLogger();
    std::FILE* opened = nullptr;
    std::size_t bytes = 0;
    if (!path.empty()) {
        opened = std::fopen(path.c_str(), "a");
        if (opened == nullptr) {
            // Log locks the mutex itself, so this has to come before the lock below. The previous
            // log file stays in use.
            Log(LogLevel::Error, "cannot open log file " + path);
            return false;
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        // Append mode keeps earlier text, so its size counts towards the limit.
        bytes = ec ? 0 : static_cast<std::size_t>(size);
    }
    std::lock_guard lock(logger.mutex);
    // Done before the switch, so pending counts land in the old file, beside the lines they refer
    // to.
    FlushRepeatsLocked(logger);
    if (logger.file != nullptr) std::fclose(logger.file);
    logger.file = opened;
    logger.filePath = path;
    logger.fileBytes = bytes;
    logger.fileLimit = maxBytes;
    // A file already past the limit is rotated now rather than after the next line.
    RotateLocked(logger);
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
    logger.recent.clear();
    logger.captures.push_back(sink_);
}

LogCapture::~LogCapture() {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    // Matches by pointer, so other live captures stay registered.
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
    Logger& logger = TheLogger();
    // Takes the logger's mutex before the sink's, the same order as WriteLocked; the reverse order
    // could deadlock.
    std::lock_guard lock(logger.mutex);
    logger.recent.clear();
    std::lock_guard sinkLock(sink_->mutex);
    sink_->lines.clear();
}

}  // namespace platform
