#pragma once
// Local wall-clock time, injectable so tests can stand on any date.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A local calendar moment to the second.
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    auto operator<=>(const DateTime&) const = default;
    // Seconds since 0001-01-01 00:00:00 (proleptic Gregorian), for differences.
    // FromTotalSeconds clamps to [MinValue, MaxValue].
    [[nodiscard]] std::int64_t TotalSeconds() const;
    static DateTime FromTotalSeconds(std::int64_t s);
    [[nodiscard]] DateTime AddSeconds(std::int64_t s) const { return FromTotalSeconds(TotalSeconds() + s); }
    [[nodiscard]] DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    static DateTime MinValue() { return {1, 1, 1, 0, 0, 0}; }
    static DateTime MaxValue() { return {9999, 12, 31, 23, 59, 59}; }
    // "yyyy-MM-dd HH:mm:ss", independent of locale.
    [[nodiscard]] std::string ToString() const;
    // Parses the text form above; nullopt when it does not parse or names no real date.
    static std::optional<DateTime> Parse(std::string_view text);
    // "yyyy-MM-dd" and its strict parser (the time of day is midnight).
    [[nodiscard]] std::string ToDateString() const;
    static std::optional<DateTime> ParseDate(std::string_view text);
    [[nodiscard]] bool IsValid() const;
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
};

class LocalClock {
  public:
    virtual ~LocalClock() = default;
    [[nodiscard]] virtual DateTime Now() const = 0;
};

class SystemClock final : public LocalClock {
  public:
    [[nodiscard]] DateTime Now() const override;
};

// Test clock: stands still until moved.
class FixedClock final : public LocalClock {
  public:
    explicit FixedClock(DateTime now) : now_(now) {}
    [[nodiscard]] DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    void Advance(std::int64_t seconds) { now_ = now_.AddSeconds(seconds); }

  private:
    DateTime now_;
};

}  // namespace platform
