#include "foundation/Conversion.h"

#include "platform/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

constexpr const char* kUnits = "KMBTPEZY";
constexpr std::size_t kMaxDigits = 30;

// Rounds a decimal digit string up by one in its last place; false when it carries out of it.
bool RoundUp(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

// The text form "##" of a float amount: its 7 significant digits rounded half away from zero,
// then the whole number rounded the same way; empty when that whole number is 0.
std::string WholeDigits(double magnitude) {
    if (magnitude < 0.25) return "";
    // A float of at least 0.25 has fewer than 40 significant decimal digits: this text is exact.
    char buffer[80];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 50);
    std::string significant(1, buffer[0]);
    significant.append(buffer + 2, buffer + 8);
    const bool halfOrMore = buffer[8] >= '5';
    int exponent = 0;
    const char* exponentText = buffer + 53;
    if (*exponentText == '+') ++exponentText;
    std::from_chars(exponentText, written.ptr, exponent);
    if (halfOrMore && !RoundUp(significant)) {
        significant.insert(significant.begin(), '1');
        significant.pop_back();
        ++exponent;
    }

    // significant is d.dddddd x 10^exponent.
    if (exponent >= 6) return significant + std::string(static_cast<std::size_t>(exponent - 6), '0');
    if (exponent < -1) return "";
    std::string whole = significant.substr(0, static_cast<std::size_t>(exponent) + 1);
    if (significant[static_cast<std::size_t>(exponent) + 1] >= '5' && !RoundUp(whole)) {
        whole.insert(whole.begin(), '1');
    }
    return whole;
}

}  // namespace

std::string Conversion::StringUnit(float value) {
    if (value == 0.0f) return "0";
    if (std::isnan(value)) {
        platform::LogError("Conversion.StringUnit: amount is not a number; showing 0");
        return "0";
    }
    if (std::isinf(value)) return "";

    std::string digits = WholeDigits(std::fabs(static_cast<double>(value)));
    const std::size_t n = digits.size();
    if (n == 0 || n > kMaxDigits) return "";
    char unit = '\0';
    if (n >= 7) {
        const std::size_t unitIndex = (n - 7) / 3;
        unit = kUnits[unitIndex];
        digits.resize(n - 3 * (unitIndex + 1));
    }
    if (digits.size() >= 4) digits.insert(digits.size() - 3, 1, ',');
    if (unit != '\0') digits.push_back(unit);
    // The sign goes in front of the grouped digits, not into the digit count.
    return value < 0.0f ? "-" + digits : digits;
}

}  // namespace game
