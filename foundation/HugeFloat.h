#pragma once
// Big numbers for damage and hit points: a double mantissa and a power of ten, normalised after
// every change, with the compact unit-letter text the player sees (12.35M, 1.5aa).

#include <stdexcept>
#include <string>

namespace game {

// Raised by the divisions when the divisor is zero; the dividend is left as it was.
class DivideByZeroError : public std::domain_error {
  public:
    DivideByZeroError() : std::domain_error("HugeFloat: division by zero") {}
};

class HugeFloat {
  public:
    double theDecimal = 0.0;
    int thePow = 0;

    // Zero, not normalised.
    HugeFloat() = default;
    HugeFloat(double decimal, int power);

    // C++ copies are plain field copies, like holding the same object. The game's explicit copy,
    // which normalises again (and so can move a mantissa just below 1 up into [1, 10)), is Copy().
    HugeFloat(const HugeFloat&) = default;
    HugeFloat& operator=(const HugeFloat&) = default;
    [[nodiscard]] static HugeFloat Copy(const HugeFloat& value);

    // 10^x for the growth formulas: mantissa 10^(x mod 1) in single precision (the remainder
    // keeps the sign of x), power x truncated toward zero, then normalised. A non-finite or
    // out-of-range x is logged and gives zero.
    [[nodiscard]] static HugeFloat Pow10(float exponent);

    HugeFloat& Reset(double decimal, int power);
    HugeFloat& Normalize();

    // In place: change this object, normalise, return it.
    HugeFloat& Add(const HugeFloat& value);
    HugeFloat& Minus(const HugeFloat& value);
    HugeFloat& Multiply(const HugeFloat& value);
    HugeFloat& Multiply(float value);
    // Throw DivideByZeroError for a zero divisor (mantissa 0 or the float 0).
    HugeFloat& Divide(const HugeFloat& value);
    HugeFloat& Divide(float value);

    [[nodiscard]] bool GreaterThan0() const { return theDecimal > 0.0; }
    // Single precision; 0 below 10^-7, infinity beyond the float range.
    [[nodiscard]] float GetFloat() const;
    [[nodiscard]] std::string ToString() const;

    // Field equality, for tests and change checks; there is no ordering.
    friend bool operator==(const HugeFloat&, const HugeFloat&) = default;

    // Digits before the point of value written with at most 8 fraction digits (sign not
    // counted), found arithmetically; always equal to hugefloat_text::IntegerDigits.
    [[nodiscard]] static int IntegerDigits(double value);
};

// Operators copy the left operand (normalising), apply the in-place operation and return the copy.
[[nodiscard]] HugeFloat operator+(const HugeFloat& a, const HugeFloat& b);
[[nodiscard]] HugeFloat operator-(const HugeFloat& a, const HugeFloat& b);
[[nodiscard]] HugeFloat operator*(const HugeFloat& a, const HugeFloat& b);
[[nodiscard]] HugeFloat operator*(const HugeFloat& a, float b);
[[nodiscard]] HugeFloat operator/(const HugeFloat& a, const HugeFloat& b);
[[nodiscard]] HugeFloat operator/(const HugeFloat& a, float b);
// Copies (normalising) and negates the mantissa.
[[nodiscard]] HugeFloat operator-(const HugeFloat& a);

// The literal text-formatting forms: the digit count read off the written mantissa and display
// text always built through decimal text. The fast paths of HugeFloat must give identical results;
// the tests prove it and the benchmark measures against these.
namespace hugefloat_text {

// The text of value with at most maxFractionDigits fraction digits: 15 significant digits, then
// half away from zero at the last kept fraction digit, trailing zeros and a bare point dropped.
[[nodiscard]] std::string FormatFixed(double value, int maxFractionDigits);
// Digits before the point of FormatFixed(value, 8), not counting a minus sign.
[[nodiscard]] int IntegerDigits(double value);
// Normalisation, addition and multiplication that count digits through FormatFixed.
void Normalize(HugeFloat& value);
void Add(HugeFloat& value, const HugeFloat& other);
void Multiply(HugeFloat& value, const HugeFloat& other);
// ToString with every number written through FormatFixed.
[[nodiscard]] std::string ToString(const HugeFloat& value);

}  // namespace hugefloat_text

}  // namespace game
