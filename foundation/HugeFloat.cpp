#include "foundation/HugeFloat.h"

#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace game {
namespace {

constexpr const char* LETTERS = "abcdefghijklmnopqrstuvwxyz";
constexpr const char* FIX_LETTERS = "KMBTuvwxyz";
constexpr int IGNOR_BYTES = 8;
constexpr double FACTOR = 100000000.0;

// Mantissas this large would overflow the single-precision power used to scale them back (and
// the double scaled by FACTOR); they are first brought down with a double power of ten.
constexpr double kHugeMantissa = 1e30;

// 10^n in single precision, as the game computes it: the double power narrowed to float.
constexpr int kMinPow10 = -45;
constexpr int kMaxPow10 = 38;
constexpr double kPow10Double[] = {
    1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32,
    1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18,
    1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,
    1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,
    1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,
    1e25,  1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,
};
static_assert(std::size(kPow10Double) == kMaxPow10 - kMinPow10 + 1);

constexpr auto kPow10Float = [] {
    std::array<float, std::size(kPow10Double)> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(kPow10Double[i]);
    return table;
}();
// The same powers already widened, for the double arithmetic.
constexpr auto kPow10Wide = [] {
    std::array<double, kPow10Float.size()> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<double>(kPow10Float[i]);
    return table;
}();

float Pow10f(int n) {
    if (n < kMinPow10) return 0.0f;
    if (n > kMaxPow10) return std::numeric_limits<float>::infinity();
    return kPow10Float[static_cast<std::size_t>(n - kMinPow10)];
}

// For exponents within the table, which every caller guarantees.
double Pow10fWide(int n) {
    return kPow10Wide[static_cast<std::size_t>(n - kMinPow10)];
}

// kDigitStep[j] is the smallest double whose text with 8 fraction digits has more than j digits
// before the point: just below 10^j, where the 15-digit and then 8-fraction-digit rounding carry
// into a new digit. Found by search against the text form; the tests check every step.
constexpr int kDigitSteps = 38;
constexpr double kDigitStep[kDigitSteps + 2] = {
    0.0,
    0x1.3ffffffd50cep+3,     // 1
    0x1.8fffffffaa199p+6,    // 2
    0x1.f3fffffff543p+9,     // 3
    0x1.387fffffff541p+13,   // 4
    0x1.869fffffffea5p+16,   // 5
    0x1.e847fffffffd1p+19,   // 6
    0x1.312cffffffffep+23,   // 7
    0x1.7d783fffffffdp+26,   // 8
    0x1.dcd64fffffffcp+29,   // 9
    0x1.2a05f1ffffffep+33,   // 10
    0x1.74876e7fffffdp+36,   // 11
    0x1.d1a94a1fffffcp+39,   // 12
    0x1.2309ce53ffffep+43,   // 13
    0x1.6bcc41e8ffffdp+46,   // 14
    0x1.c6bf52633fffcp+49,   // 15
    0x1.1c37937e07ffep+53,   // 16
    0x1.6345785d89ffdp+56,   // 17
    0x1.bc16d674ec7fdp+59,   // 18
    0x1.158e460913cfep+63,   // 19
    0x1.5af1d78b58c3dp+66,   // 20
    0x1.b1ae4d6e2ef4dp+69,   // 21
    0x1.0f0cf064dd59p+73,    // 22
    0x1.52d02c7e14af4p+76,   // 23
    0x1.a784379d99db1p+79,   // 24
    0x1.08b2a2c28028fp+83,   // 25
    0x1.4adf4b7320332p+86,   // 26
    0x1.9d971e4fe83ffp+89,   // 27
    0x1.027e72f1f127fp+93,   // 28
    0x1.431e0fae6d71fp+96,   // 29
    0x1.93e5939a08ce7p+99,   // 30
    0x1.f8def8808b02p+102,   // 31
    0x1.3b8b5b5056e14p+106,  // 32
    0x1.8a6e32246c999p+109,  // 33
    0x1.ed09bead87cp+112,    // 34
    0x1.3426172c74d8p+116,   // 35
    0x1.812f9cf7920ep+119,   // 36
    0x1.e17b843576918p+122,  // 37
    0x1.2ced32a16a1afp+126,  // 38
    std::numeric_limits<double>::infinity(),
};

int BinaryExponent(double positive) {
    return static_cast<int>((std::bit_cast<std::uint64_t>(positive) >> 52) & 0x7ff) - 1023;
}

// kStepsBelow[e] counts the steps at or below 2^e. A binary octave holds at most one step (they
// are a factor of ten apart), so one comparison finishes the count without a branch.
constexpr auto kStepsBelow = [] {
    std::array<std::uint8_t, kDigitSteps * 4> table{};
    for (std::size_t e = 0; e < table.size(); ++e) {
        double octave = 1.0;
        for (std::size_t i = 0; i < e; ++i) octave *= 2.0;
        std::uint8_t steps = 0;
        while (steps < kDigitSteps && kDigitStep[steps + 1] <= octave) ++steps;
        table[e] = steps;
    }
    return table;
}();
static_assert(
    [] {
        double octave = 1.0;
        for (std::size_t e = 0; e < kStepsBelow.size(); ++e, octave *= 2.0) {
            if (kDigitStep[kStepsBelow[e] + 2 <= kDigitSteps + 1 ? kStepsBelow[e] + 2 : kDigitSteps + 1] <
                octave * 2.0) {
                return false;
            }
        }
        return true;
    }(),
    "two digit steps in one binary octave");

[[gnu::always_inline]] inline int FastIntegerDigits(double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= kDigitStep[1])) return 1;
    if (magnitude >= kDigitStep[kDigitSteps]) return hugefloat_text::IntegerDigits(value);
    const int below = kStepsBelow[static_cast<std::size_t>(BinaryExponent(magnitude))];
    return below + 1 + (magnitude >= kDigitStep[below + 1] ? 1 : 0);
}

struct ArithmeticDigits {
    static int Count(double value) { return FastIntegerDigits(value); }
};
struct TextDigits {
    static int Count(double value) { return hugefloat_text::IntegerDigits(value); }
};

template <class DigitRule>
[[gnu::always_inline]] inline void NormalizeWith(HugeFloat& value) {
    if (value.theDecimal == 0.0) {
        value.theDecimal = 0.0;
        value.thePow = 0;
        return;
    }
    if (!std::isfinite(value.theDecimal)) {
        platform::LogError("HugeFloat: mantissa is not a finite number; the value is reset to 0");
        value = HugeFloat();
        return;
    }
    if (std::fabs(value.theDecimal) >= kHugeMantissa) {
        const int shift = static_cast<int>(std::floor(std::log10(std::fabs(value.theDecimal))));
        value.theDecimal /= std::pow(10.0, shift);
        value.thePow += shift;
    }
    value.theDecimal *= FACTOR;
    value.thePow -= IGNOR_BYTES;
    const int digits = DigitRule::Count(value.theDecimal);
    if (digits == 1) return;
    value.theDecimal /= Pow10fWide(digits - 1);
    value.thePow += digits - 1;
}

template <class DigitRule>
[[gnu::always_inline]] inline void AddWith(HugeFloat& value, const HugeFloat& other) {
    // A zero has power 0, which would make a tiny partner look negligible beside it.
    if (other.theDecimal == 0.0) {
        NormalizeWith<DigitRule>(value);
        return;
    }
    if (value.theDecimal == 0.0) {
        value = other;
        NormalizeWith<DigitRule>(value);
        return;
    }
    const long long d = static_cast<long long>(value.thePow) - other.thePow;
    if (d <= -9) {
        value = other;
    } else if (d < 0) {
        // The sum is in the larger operand's scale, so it takes that operand's power.
        value.theDecimal = other.theDecimal + value.theDecimal * Pow10fWide(static_cast<int>(d));
        value.thePow = other.thePow;
    } else if (d <= 8) {
        value.theDecimal += other.theDecimal / Pow10fWide(static_cast<int>(d));
    }
    NormalizeWith<DigitRule>(value);
}

template <class DigitRule>
[[gnu::always_inline]] inline void MultiplyWith(HugeFloat& value, const HugeFloat& other) {
    value.theDecimal *= other.theDecimal;
    value.thePow += other.thePow;
    NormalizeWith<DigitRule>(value);
}

constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

std::uint64_t DigitPair(std::uint32_t number) {
    std::uint16_t pair = 0;
    std::memcpy(&pair, kDigitPairs + 2 * number, 2);
    return pair;
}

// 0 to 999 written without leading zeros: the characters in the low three bytes, their count in
// the top one.
constexpr auto kShortNumbers = [] {
    std::array<std::uint32_t, 1000> table{};
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const std::uint32_t count = 1u + (n >= 10) + (n >= 100);
        std::uint32_t chars = 0;
        for (std::uint32_t i = 0, rest = n; i < count; ++i, rest /= 10) {
            chars = chars << 8 | ('0' + rest % 10);
        }
        table[n] = chars | count << 24;
    }
    return table;
}();

// Characters that two fraction digits take once trailing zeros are dropped: ".5" or ".25".
constexpr auto kCentsLength = [] {
    std::array<std::uint8_t, 100> table{};
    for (std::size_t c = 1; c < 100; ++c) table[c] = c % 10 == 0 ? 2 : 3;
    return table;
}();

// FormatFixed without decimal text for the usual magnitudes; out needs kFastRoom chars. Written
// digits can differ from the value only near a rounding half (15-digit rounding moves it by at
// most 5.2e-15 of itself, less than 5e-8 here); for those, and for large values, it writes
// nothing and returns 0.
constexpr std::size_t kFastRoom = 12;
std::size_t WriteFast(char* out, double value, int fractionDigits) {
    const double scale = fractionDigits == 0 ? 1.0 : 100.0;
    const double scaled = std::fabs(value) * scale;
    // Below 9 x 10^6 the rounded number has at most five digits before two fraction digits.
    if (!(scaled < 9e6)) return 0;
    // Adding 1.5 x 2^52 rounds to a whole number (half to even) in the low bits of the sum.
    constexpr double kRoundingShift = 6755399441055744.0;
    const double shifted = scaled + kRoundingShift;
    const double offset = scaled - (shifted - kRoundingShift);
    auto rounded = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(shifted));
    if (std::fabs(offset) > 0.5 - 1e-6) {
        // Unscaled, an exact half is a short decimal the text form rounds away from zero.
        const bool exactHalf = fractionDigits == 0 && std::fabs(offset) == 0.5;
        if (!exactHalf) return 0;
        if (offset > 0) ++rounded;
    }

    out[0] = '-';
    const std::size_t sign = value < 0.0 && rounded != 0 ? 1 : 0;
    if (fractionDigits == 0) {
        return static_cast<std::size_t>(std::to_chars(out + sign, out + kFastRoom, rounded).ptr - out);
    }
    // The digits, the point and the fraction digits are put together in a register and stored at
    // once; shown numbers vary in length from call to call, so nothing branches on it.
    const std::uint32_t number = rounded / 100;
    const std::uint32_t cents = rounded - number * 100;
    std::uint64_t word = 0;
    std::size_t digits = 0;
    if (number < 1000) {
        const std::uint32_t entry = kShortNumbers[number];
        digits = entry >> 24;
        word = entry & 0xffffffu;
    } else {
        word = ('0' + number / 10000) | DigitPair(number / 100 % 100) << 8 | DigitPair(number % 100) << 24;
        digits = number >= 10000 ? 5 : 4;
        word >>= 8 * (5 - digits);
    }
    word |= (std::uint64_t{'.'} | DigitPair(cents) << 8) << (8 * digits);
    std::memcpy(out + sign, &word, 8);
    return sign + digits + kCentsLength[cents];
}

// Writes the unit letters of a power of at least 3 to out (8 chars at least); returns their count.
constexpr std::size_t WriteUnitLetters(char* out, int power) {
    if (power <= 32) {
        out[0] = FIX_LETTERS[power / 3 - 1];
        return 1;
    }
    int k = power / 3 - 11;
    if (k < 26) {
        out[0] = 'a';
        out[1] = LETTERS[k];
        return 2;
    }
    char digits[8];
    std::size_t count = 0;
    for (; k > 0; k /= 26) digits[count++] = LETTERS[k % 26];
    for (std::size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
    return count;
}

// The units of every power up to "zz" (below 2061), looked up rather than branched to: shown
// powers jump between unit ranges from one call to the next.
struct ShortUnit {
    char letters[2];
    std::uint8_t count;
};
constexpr int kShortUnitGroups = 687;
constexpr auto kShortUnits = [] {
    std::array<ShortUnit, kShortUnitGroups> table{};
    for (int group = 1; group < kShortUnitGroups; ++group) {
        table[static_cast<std::size_t>(group)].count = static_cast<std::uint8_t>(
            WriteUnitLetters(table[static_cast<std::size_t>(group)].letters, group * 3));
    }
    return table;
}();

std::size_t WriteUnit(char* out, int power) {
    const int group = power / 3;
    if (group >= kShortUnitGroups) return WriteUnitLetters(out, power);
    const ShortUnit& unit = kShortUnits[static_cast<std::size_t>(group)];
    std::memcpy(out, unit.letters, 2);
    return unit.count;
}

// The shown number: the whole number for powers -2 to 2, else two fraction digits before a unit.
bool ShownWhole(int power) {
    return power <= 2;
}
double ShownNumber(const HugeFloat& value) {
    const int p = value.thePow;
    return ShownWhole(p) ? value.theDecimal / Pow10fWide(-p) : value.theDecimal * Pow10fWide(p % 3);
}

}  // namespace

HugeFloat::HugeFloat(double decimal, int power) : theDecimal(decimal), thePow(power) {
    NormalizeWith<ArithmeticDigits>(*this);
}

HugeFloat HugeFloat::Copy(const HugeFloat& value) {
    HugeFloat copy = value;
    NormalizeWith<ArithmeticDigits>(copy);
    return copy;
}

HugeFloat HugeFloat::Pow10(float exponent) {
    // Beyond 2^31 the power no longer fits; such exponents only come from broken tables.
    if (!std::isfinite(exponent) || std::fabs(exponent) >= 2147483648.0f) {
        platform::LogError("HugeFloat: exponent " + std::to_string(exponent) + " is out of range; using 0");
        return HugeFloat();
    }
    const float remainder = std::fmod(exponent, 1.0f);
    const auto mantissa = static_cast<float>(std::pow(10.0, static_cast<double>(remainder)));
    const float whole = exponent > 0.0f ? std::floor(exponent) : std::ceil(exponent);
    return HugeFloat(mantissa, static_cast<int>(whole));
}

HugeFloat& HugeFloat::Reset(double decimal, int power) {
    theDecimal = decimal;
    thePow = power;
    NormalizeWith<ArithmeticDigits>(*this);
    return *this;
}

HugeFloat& HugeFloat::Normalize() {
    NormalizeWith<ArithmeticDigits>(*this);
    return *this;
}

HugeFloat& HugeFloat::Add(const HugeFloat& value) {
    AddWith<ArithmeticDigits>(*this, value);
    return *this;
}

HugeFloat& HugeFloat::Minus(const HugeFloat& value) {
    HugeFloat negated = value;
    negated.theDecimal = -negated.theDecimal;
    AddWith<ArithmeticDigits>(*this, negated);
    return *this;
}

HugeFloat& HugeFloat::Multiply(const HugeFloat& value) {
    MultiplyWith<ArithmeticDigits>(*this, value);
    return *this;
}

HugeFloat& HugeFloat::Multiply(float value) {
    theDecimal *= static_cast<double>(value);
    NormalizeWith<ArithmeticDigits>(*this);
    return *this;
}

HugeFloat& HugeFloat::Divide(const HugeFloat& value) {
    if (value.theDecimal == 0.0) throw DivideByZeroError();
    theDecimal /= value.theDecimal;
    thePow -= value.thePow;
    NormalizeWith<ArithmeticDigits>(*this);
    return *this;
}

HugeFloat& HugeFloat::Divide(float value) {
    if (value == 0.0f) throw DivideByZeroError();
    theDecimal /= static_cast<double>(value);
    NormalizeWith<ArithmeticDigits>(*this);
    return *this;
}

float HugeFloat::GetFloat() const {
    if (thePow < -7) return 0.0f;
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Narrowing a double beyond the float range is undefined; say infinity outright.
    float mantissa = static_cast<float>(std::clamp(theDecimal, -kFloatMax, kFloatMax));
    if (std::fabs(theDecimal) > kFloatMax) mantissa = theDecimal > 0.0 ? kInfinity : -kInfinity;
    return Pow10f(thePow) * mantissa;
}

std::string HugeFloat::ToString() const {
    // One named result on every path, so it is built in place and never copied out.
    std::string text;
    if (thePow <= -3) {
        text.push_back('0');
        return text;
    }
    // Written straight into the string's own 15 chars: the number takes at most kFastRoom, a
    // unit below 9 x 10^8 at most 3 more (6 letters only past "zz", and then the number is short).
    const bool whole = ShownWhole(thePow);
    text.resize(kFastRoom + 3);
    std::size_t length = thePow < 900000000 ? WriteFast(text.data(), ShownNumber(*this), whole ? 0 : 2) : 0;
    if (length == 0) {
        text = hugefloat_text::ToString(*this);
        return text;
    }
    if (!whole) length += WriteUnit(text.data() + length, thePow);
    text.resize(length);
    return text;
}

int HugeFloat::IntegerDigits(double value) {
    return FastIntegerDigits(value);
}

// The operators inline the in-place work rather than calling it, so a + b is one straight run.
HugeFloat operator+(const HugeFloat& a, const HugeFloat& b) {
    HugeFloat result = a;
    NormalizeWith<ArithmeticDigits>(result);
    AddWith<ArithmeticDigits>(result, b);
    return result;
}

HugeFloat operator-(const HugeFloat& a, const HugeFloat& b) {
    return HugeFloat::Copy(a).Minus(b);
}

HugeFloat operator*(const HugeFloat& a, const HugeFloat& b) {
    HugeFloat result = a;
    NormalizeWith<ArithmeticDigits>(result);
    MultiplyWith<ArithmeticDigits>(result, b);
    return result;
}

HugeFloat operator*(const HugeFloat& a, float b) {
    return HugeFloat::Copy(a).Multiply(b);
}
HugeFloat operator/(const HugeFloat& a, const HugeFloat& b) {
    return HugeFloat::Copy(a).Divide(b);
}
HugeFloat operator/(const HugeFloat& a, float b) {
    return HugeFloat::Copy(a).Divide(b);
}

HugeFloat operator-(const HugeFloat& a) {
    HugeFloat negated = HugeFloat::Copy(a);
    negated.theDecimal = -negated.theDecimal;
    return negated;
}

namespace hugefloat_text {

std::string FormatFixed(double value, int maxFractionDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";

    // 15 significant digits: "d.dddddddddddddde[+-]x".
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    std::string digits;
    digits.push_back(buffer[0]);
    digits.append(buffer + 2, buffer + 16);
    int exponent = 0;
    const char* exponentText = buffer + 17;
    if (*exponentText == '+') ++exponentText;
    std::from_chars(exponentText, written.ptr, exponent);

    // The number is 0.<digits> x 10^point.
    int point = exponent + 1;
    const int keep = point + maxFractionDigits;
    if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(std::max(keep, 0)));
        if (roundUp) {
            int i = static_cast<int>(digits.size()) - 1;
            for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
                digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }

    std::string whole;
    std::string fraction;
    for (int i = 0; i < std::max(point, 0); ++i) {
        whole.push_back(i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0');
    }
    for (int i = point; i < static_cast<int>(digits.size()); ++i) {
        fraction.push_back(i < 0 ? '0' : digits[static_cast<std::size_t>(i)]);
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (whole.empty()) whole.push_back('0');
    const bool zero = whole.find_first_not_of('0') == std::string::npos && fraction.empty();

    std::string text;
    if (value < 0.0 && !zero) text.push_back('-');
    text += whole;
    if (!fraction.empty()) {
        text.push_back('.');
        text += fraction;
    }
    return text;
}

int IntegerDigits(double value) {
    const std::string text = FormatFixed(value, 8);
    const std::size_t start = text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find('.');
    return static_cast<int>((point == std::string::npos ? text.size() : point) - start);
}

void Normalize(HugeFloat& value) {
    NormalizeWith<TextDigits>(value);
}
void Add(HugeFloat& value, const HugeFloat& other) {
    AddWith<TextDigits>(value, other);
}
void Multiply(HugeFloat& value, const HugeFloat& other) {
    MultiplyWith<TextDigits>(value, other);
}
std::string ToString(const HugeFloat& value) {
    if (value.thePow <= -3) return "0";
    const bool whole = ShownWhole(value.thePow);
    std::string text = FormatFixed(ShownNumber(value), whole ? 0 : 2);
    if (!whole) {
        char unit[8];
        text.append(unit, WriteUnit(unit, value.thePow));
    }
    return text;
}

}  // namespace hugefloat_text

}  // namespace game
