/*
 * Turns calendar moments into seconds since 0001-01-01 and back, and reads and prints their fixed
 * text forms. TotalSeconds and FromTotalSeconds rest on the pair DaysFromCivil and CivilFromDays,
 * which count days from 1970; kEpochOffsetDays shifts between the two origins. Parsing checks the
 * length, then the shape, then that the date exists. SystemClock fills the same fields from the
 * system's local time.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so the leap day comes last and shifts no later month: 2024-02-29
    // is day 365, counted from 0, of year 2023.
    y -= m <= 2 ? 1 : 0;
    // Integer division rounds toward zero, so a negative year is moved down first to land in the
    // right 400-year era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2024-02-29, era is 5 and doe is 8765, so the result is 730485 + 8765 - 719468 = 19782.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing: doe 8765 gives (8765 - 6) / 365 = 23, where plain
    // division would give 24.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

// Comes to -719162; subtracting it moves a day count from the 1970 origin to 0001-01-01.
const std::int64_t kEpochOffsetDays = DaysFromCivil(1, 1, 1);

// Reads exactly `width` decimal digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
    // Checked before the loop because text[i] itself is not bounds-checked.
    if (pos + width > text.size()) return false;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// Reads text[4] and text[7] unchecked, so callers must test the length first.
bool ParseDatePart(std::string_view text, DateTime& dt) {
    return ReadDigits(text, 0, 4, dt.year) && text[4] == '-' && ReadDigits(text, 5, 2, dt.month) &&
           text[7] == '-' && ReadDigits(text, 8, 2, dt.day);
}

}  // namespace

bool DateTime::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

std::int64_t DateTime::TotalSeconds() const {
    const int m = std::clamp(month, 1, 12);
    // The day is added as an offset from the first of the month, so day 32 of January counts as 1
    // February.
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(m), 1) + (day - 1) - kEpochOffsetDays;
    return days * kSecondsPerDay + static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
}

DateTime DateTime::FromTotalSeconds(std::int64_t s) {
    static const std::int64_t kMax = MaxValue().TotalSeconds();
    // Past these two checks s is positive, so / and % split it into whole days and a non-negative
    // rest.
    if (s <= 0) return MinValue();
    if (s >= kMax) return MaxValue();
    DateTime dt;
    const std::int64_t days = s / kSecondsPerDay;
    const std::int64_t rest = s % kSecondsPerDay;
    CivilFromDays(days + kEpochOffsetDays, dt.year, dt.month, dt.day);
    dt.hour = static_cast<int>(rest / 3600);
    dt.minute = static_cast<int>(rest / 60 % 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

std::string DateTime::ToString() const {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buffer;
}

std::string DateTime::ToDateString() const {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    DateTime dt;
    if (text.size() != 19 || !ParseDatePart(text, dt) || text[10] != ' ' ||
        !ReadDigits(text, 11, 2, dt.hour) || text[13] != ':' || !ReadDigits(text, 14, 2, dt.minute) ||
        text[16] != ':' || !ReadDigits(text, 17, 2, dt.second)) {
        return std::nullopt;
    }
    // Digits can have the right shape and still name no day: 2023-02-29 stops here.
    if (!dt.IsValid()) return std::nullopt;
    return dt;
}

std::optional<DateTime> DateTime::ParseDate(std::string_view text) {
    DateTime dt;
    if (text.size() != 10 || !ParseDatePart(text, dt) || !dt.IsValid()) return std::nullopt;
    return dt;
}

DateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return DateTime::MinValue();
    DateTime dt{local.tm_year + 1900, local.tm_mon + 1,          local.tm_mday, local.tm_hour,
                local.tm_min,         std::min(local.tm_sec, 59)};  // a leap second reads as :59
    return dt;
}

}  // namespace platform
