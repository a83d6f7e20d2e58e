/*
 * Checks HugeFloat, a number stored as a double mantissa theDecimal times ten to the integer power
 * thePow. Operands go through the normalising constructor, an operation runs, and the result is
 * compared with hand-worked values or long double arithmetic. Many checks look at the stored power
 * as well as the value, since 10 x 10^5 and 1 x 10^6 are the same number in different fields.
 * Scaling uses single-precision powers of ten, so some expected mantissas are slightly off and the
 * tolerances allow for it. Mantissas that are not finite must become zero with a log line, and
 * zero divisors must throw.
 */
#include "foundation/HugeFloat.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace game {
namespace {

// Rebuilds the plain number in long double. Where that type has a wider exponent than double, this
// can hold values such as -3e310 that a double can't.
long double ValueOf(const HugeFloat& v) {
    return static_cast<long double>(v.theDecimal) * std::pow(10.0L, static_cast<long double>(v.thePow));
}

// Normalised means zero with power 0, or one digit before the point up to the single-precision
// power of ten used to scale the mantissa.
::testing::AssertionResult IsNormalised(const HugeFloat& v) {
    // The sign is dropped, so negative values follow the same range. NaN fails both comparisons
    // below and is reported as not normalised.
    const double m = std::fabs(v.theDecimal);
    if (m == 0.0 && v.thePow == 0) return ::testing::AssertionSuccess();
    // The slack at both ends is about one single-precision rounding error. For example, 10^6
    // normalises to a mantissa just under 1.
    if (m >= 0.9999999 && m < 10.000001) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.theDecimal << ", " << v.thePow << ")";
}

void ExpectValue(const HugeFloat& v, long double expected, int expectedPow, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(v.thePow, expectedPow);
    EXPECT_TRUE(IsNormalised(v));
    // The tolerance is relative to the expected value, so one factor serves 5e-20 as well as 2e59.
    const long double tolerance = std::fabs(expected) * 1e-7L;
    EXPECT_LE(std::fabs(ValueOf(v) - expected), tolerance) << "got " << static_cast<double>(ValueOf(v));
}

TEST(HugeFloatNormalize, MovesTheMantissaToOneDigit) {
    struct Case {
        double decimal;
        int power;
        double mantissa;
        int pow;
    };
    // Each row gives the constructor's input, then the stored fields. For 25 x 10^7 the mantissa
    // drops one digit to 2.5 and the power rises to 8; for 0.004 it is lifted to 4 with power -3.
    // A zero loses its power, whatever was passed in.
    const Case cases[] = {
        {0.0, 5, 0.0, 0},
        {-0.0, -3, 0.0, 0},
        {5.0, 0, 5.0, 0},
        {-1.5, 0, -1.5, 0},
        {4e-3, 0, 4.0, -3},
        {999.0, 0, 9.99, 2},
        {25.0, 7, 2.5, 8},
        // A mantissa below 10^-8 is only partly lifted.
        {1e-9, 0, 0.1, -8},
        // Scaled by the single-precision 10^11 and 10^14, which are off from the exact powers.
        {-1234.0, 0, -1234e8 / static_cast<double>(1e11f), 3},
        {1e6, 0, 1e14 / static_cast<double>(1e14f), 6},
    };
    for (const Case& c : cases) {
        const HugeFloat v(c.decimal, c.power);
        EXPECT_EQ(v.thePow, c.pow) << c.decimal;
        EXPECT_DOUBLE_EQ(v.theDecimal, c.mantissa) << c.decimal;
    }
    // The float nearest 10^14 is slightly above it, so 10^14 divided by it falls just short of 1.
    EXPECT_LT(HugeFloat(1e6, 0).theDecimal, 1.0);
    // The float nearest 10^11 is slightly below it, so this mantissa grows a little in magnitude
    // instead.
    EXPECT_LT(HugeFloat(-1234.0, 0).theDecimal, -1.234);
    // Zero and negative zero compare equal, so the table above can't tell them apart and the sign
    // bit is tested directly.
    EXPECT_FALSE(std::signbit(HugeFloat(-0.0, 4).theDecimal));
}

TEST(HugeFloatNormalize, ResetAndCopyNormaliseButPlainCopiesDoNot) {
    HugeFloat v;
    // Reset returns the object itself, so calls can be chained.
    EXPECT_EQ(&v.Reset(12345.0, 0), &v);
    EXPECT_EQ(v.thePow, 4);

    // The single-precision 10^14 leaves 10^6 just below 1 x 10^6; normalising again lifts it.
    const HugeFloat million(1e6, 0);
    const HugeFloat plain = million;
    EXPECT_EQ(plain, million);
    const HugeFloat copied = HugeFloat::Copy(million);
    // The stored mantissa is about 0.9999999962 with power 6. The second normalising multiplies it
    // by ten and takes one from the power, giving 9.999999962 with power 5, the same value in
    // other fields.
    EXPECT_EQ(copied.thePow, 5);
    EXPECT_NEAR(copied.theDecimal, 10.0, 1e-7);
}

TEST(HugeFloatNormalize, OversizedAndBrokenMantissas) {
    // Too large for the single-precision power of ten: brought down without losing the value.
    ExpectValue(HugeFloat(1e35, 0), 1e35L, 35, "1e35");
    // The mantissa fits a double, but mantissa times 10^10 does not, so the two must be normalised
    // without ever being multiplied out.
    ExpectValue(HugeFloat(-3e300, 10), -3e310L, 310, "-3e310");
    // Both factors are first brought to 5 and 4 with power 29. The product 20 with power 58 then
    // becomes 2 with power 59.
    ExpectValue(HugeFloat(5e29, 0) * HugeFloat(4e29, 0), 2e59L, 59, "product of large mantissas");

    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        platform::LogCapture log;
        const HugeFloat v(bad, 7);
        // The power 7 is dropped too: the result equals a default value, not zero with a leftover
        // power.
        EXPECT_EQ(v, HugeFloat()) << bad;
        EXPECT_TRUE(log.Contains("HugeFloat")) << bad;
    }
}

TEST(HugeFloatAdd, SumsAndDifferencesWorkedByHand) {
    struct Case {
        HugeFloat a;
        HugeFloat b;
        bool minus;
        long double expected;
        int pow;
        const char* what;
    };
    // The last number is the power after normalising. For 1000 - 999 the difference is 0.001 at
    // power 3, which is lifted to 1 at power 0; for 9 + 1 the sum 10 becomes 1 at power 1.
    const Case cases[] = {
        {{1, 3}, {1, 0}, false, 1001.0L, 3, "larger first"},
        {{1, 0}, {1, 3}, false, 1001.0L, 3, "larger second"},
        {{1, 0}, {1, 8}, false, 100000001.0L, 8, "smaller by 10^8 still counts"},
        {{1, 8}, {1, 0}, false, 100000001.0L, 8, "larger by 10^8"},
        {{9, 0}, {1, 0}, false, 10.0L, 1, "carry into a new digit"},
        {{-2, 4}, {5, 2}, false, -19500.0L, 4, "mixed signs"},
        {{0, 0}, {5, 3}, false, 5000.0L, 3, "zero plus"},
        {{5, 3}, {0, 0}, false, 5000.0L, 3, "plus zero"},
        {{5, -20}, {0, 0}, false, 5e-20L, -20, "tiny plus zero"},
        {{0, 0}, {5, -20}, false, 5e-20L, -20, "zero plus tiny"},
        {{1, 0}, {2, 0}, true, -1.0L, 0, "difference crosses zero"},
        {{1, 0}, {1.5, 1}, true, -14.0L, 1, "crosses zero, larger subtrahend"},
        {{1.5, 1}, {1, 0}, true, 14.0L, 1, "smaller subtrahend"},
        {{1, 3}, {9.99, 2}, true, 1.0L, 0, "cancellation leaves a small mantissa"},
        {{-3, 2}, {-5, 2}, true, 200.0L, 2, "minus a negative"},
    };
    for (const Case& c : cases) {
        // Add and Minus change their object in place, so each case works on a copy of its first
        // operand.
        HugeFloat v = c.a;
        if (c.minus) {
            EXPECT_EQ(&v.Minus(c.b), &v);
        } else {
            EXPECT_EQ(&v.Add(c.b), &v);
        }
        ExpectValue(v, c.expected, c.pow, c.what);
    }
}

TEST(HugeFloatAdd, PartsApartByMoreThan10To8AreNegligible) {
    // A gap of nine powers is the first that is ignored, as a gap of eight is still added in the
    // table above. The comparison is exact: the larger operand must come back unchanged.
    EXPECT_EQ(HugeFloat(1, 9) + HugeFloat(1, 0), HugeFloat(1, 9));
    // The small value is on the left here, so the result has to take over the right operand.
    EXPECT_EQ(HugeFloat(1, 0) + HugeFloat(1, 9), HugeFloat(1, 9));
    EXPECT_EQ(HugeFloat(-7, 30) - HugeFloat(9, 12), HugeFloat(-7, 30));
    // Full cancellation must end as zero with power 0. A leftover power of 3 would make it differ
    // from a default value.
    EXPECT_EQ(HugeFloat(5, 3) + HugeFloat(-5, 3), HugeFloat());
    EXPECT_EQ(HugeFloat(5, 3) - HugeFloat(5, 3), HugeFloat());
}

TEST(HugeFloatMultiplyDivide, ProductsAndQuotientsWorkedByHand) {
    ExpectValue(HugeFloat(2, 0) * HugeFloat(3, 0), 6.0L, 0, "2 x 3");
    ExpectValue(HugeFloat(5, 0) * HugeFloat(5, 0), 25.0L, 1, "5 x 5");
    ExpectValue(HugeFloat(-2, 3) * HugeFloat(3, 4), -6e7L, 7, "signs");
    ExpectValue(HugeFloat(2, 100) * HugeFloat(5, -50), 1e51L, 51, "powers add");
    EXPECT_EQ(HugeFloat(5, 3) * HugeFloat(), HugeFloat());
    ExpectValue(HugeFloat(4, 0) * 2.5f, 10.0L, 1, "times float");
    ExpectValue(HugeFloat(6, 0) / HugeFloat(3, 0), 2.0L, 0, "6 / 3");
    ExpectValue(HugeFloat(1, 0) / HugeFloat(3, 0), 1.0L / 3.0L, -1, "1 / 3");
    // The mantissas give 0.25 and the powers give -2; lifting the mantissa by one digit leaves 2.5
    // at power -3.
    ExpectValue(HugeFloat(1, 0) / HugeFloat(4, 2), 0.0025L, -3, "1 / 400");
    ExpectValue(HugeFloat(-8, 10) / HugeFloat(2, -10), -4e20L, 20, "powers subtract");
    ExpectValue(HugeFloat(1, 1) / 4.0f, 2.5L, 0, "divided by float");

    // Worked through: 300 x 20 = 6000, x 2 = 12000, / 4 = 3000, / 3 = 1000. Each step also returns
    // the object itself.
    HugeFloat v(3, 2);
    EXPECT_EQ(&v.Multiply(HugeFloat(2, 1)), &v);
    EXPECT_EQ(&v.Multiply(2.0f), &v);
    EXPECT_EQ(&v.Divide(HugeFloat(4, 0)), &v);
    EXPECT_EQ(&v.Divide(3.0f), &v);
    ExpectValue(v, 1000.0L, 3, "chained in place");
}

TEST(HugeFloatMultiplyDivide, DivisionByZeroFailsAndLeavesTheValue) {
    HugeFloat v(7.5, 12);
    EXPECT_THROW(v.Divide(HugeFloat()), DivideByZeroError);
    EXPECT_THROW(v.Divide(0.0f), DivideByZeroError);
    // A zero built with power 5 counts as zero too, because the constructor resets its power.
    EXPECT_THROW(v.Divide(HugeFloat(0.0, 5)), DivideByZeroError);
    EXPECT_THROW((void)(v / 0.0f), DivideByZeroError);
    // The divisor is checked before anything is written, so after four throws the value is exactly
    // what it was.
    EXPECT_EQ(v, HugeFloat(7.5, 12));
}

TEST(HugeFloatOperators, ReturnNewValuesAndLeaveOperandsAlone) {
    const HugeFloat a(2, 5);
    const HugeFloat b(4, 3);
    // a is 200000 and b is 4000, which gives 204000, 196000, 8 x 10^8 and 50 for the four
    // operations between them.
    const HugeFloat results[] = {a + b, a - b, a * b, a * 3.0f, a / b, a / 2.0f, -a};
    const long double expected[] = {204000.0L, 196000.0L, 8e8L, 6e5L, 50.0L, 1e5L, -2e5L};
    for (std::size_t i = 0; i < std::size(results); ++i) {
        // Comparing the ratio with 1 lets one tolerance serve results from 50 to 8 x 10^8, and a
        // wrong sign gives -1.
        EXPECT_NEAR(static_cast<double>(ValueOf(results[i]) / expected[i]), 1.0, 1e-9) << i;
    }
    EXPECT_EQ(a, HugeFloat(2, 5));
    EXPECT_EQ(b, HugeFloat(4, 3));
    EXPECT_EQ(-a, HugeFloat(-2, 5));
    EXPECT_FALSE((-a).GreaterThan0());
    EXPECT_TRUE(a.GreaterThan0());
    EXPECT_FALSE(HugeFloat().GreaterThan0());
}

// Every operation on random operands, against long double: catches a wrong scale in any branch.
TEST(HugeFloatOperators, RandomOperandsMatchExactArithmetic) {
    // The fixed seed repeats the same operands on each run with a given standard library, so a
    // failing index can be looked up again.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> power(-20, 20);
    std::bernoulli_distribution negative(0.3);
    for (int i = 0; i < 20000; ++i) {
        const HugeFloat a(negative(rng) ? -mantissa(rng) : mantissa(rng), power(rng));
        const HugeFloat b(negative(rng) ? -mantissa(rng) : mantissa(rng), power(rng));
        const long double x = ValueOf(a);
        const long double y = ValueOf(b);
        // Sums are judged against the larger operand, not the result. When two operands nearly
        // cancel, the result can be smaller than the error made in aligning them. Products and
        // quotients need no alignment and get a much tighter bound.
        const long double scale = std::max(std::fabs(x), std::fabs(y));
        const struct {
            HugeFloat got;
            long double want;
            long double tolerance;
        } checks[] = {
            // Aligning the smaller part uses a single-precision power: about 1e-8 of it.
            {a + b, x + y, scale * 1e-7L},
            {a - b, x - y, scale * 1e-7L},
            {a * b, x * y, std::fabs(x * y) * 1e-12L},
            {a / b, x / y, std::fabs(x / y) * 1e-12L},
        };
        for (const auto& check : checks) {
            ASSERT_LE(std::fabs(ValueOf(check.got) - check.want), check.tolerance)
                << i << ": (" << a.theDecimal << ", " << a.thePow << ") and (" << b.theDecimal << ", "
                << b.thePow << ")";
            ASSERT_TRUE(IsNormalised(check.got)) << i;
        }
    }
}

TEST(HugeFloatPow10, BuildsTenToAFloatExponent) {
    struct Case {
        float x;
        int pow;
        long double value;
    };
    // For 2.5 the fraction gives 10^0.5, about 3.16, at power 2. For -2.25 it gives 10^-0.25,
    // about 0.562, at power -2, which normalising turns into 5.62 at power -3.
    const Case cases[] = {
        {2.5f, 2, 316.227766L}, {-0.5f, -1, 0.316227766L},    {3.0f, 3, 1000.0L},
        {0.0f, 0, 1.0L},        {-2.25f, -3, 0.00562341325L}, {41.75f, 41, 5.62341325e41L},
    };
    for (const Case& c : cases) {
        const HugeFloat v = HugeFloat::Pow10(c.x);
        EXPECT_EQ(v.thePow, c.pow) << c.x;
        EXPECT_NEAR(static_cast<double>(ValueOf(v) / c.value), 1.0, 1e-6) << c.x;
        // The mantissa is the single-precision 10^(x mod 1), the power truncated toward zero.
        const auto mantissa = static_cast<float>(std::pow(10.0, static_cast<double>(std::fmod(c.x, 1.0f))));
        // The constructor normalises the expected pair as well, so a mantissa below 1, as for
        // -0.5, is lifted in the same way before the exact comparison.
        EXPECT_EQ(v, HugeFloat(mantissa, static_cast<int>(std::trunc(c.x)))) << c.x;
    }
    // 3e9 is finite, but as a power it does not fit a 32-bit int, so it is refused like NaN and
    // infinity.
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e9f}) {
        platform::LogCapture log;
        EXPECT_EQ(HugeFloat::Pow10(bad), HugeFloat()) << bad;
        EXPECT_TRUE(log.Contains("exponent")) << bad;
    }
}

TEST(HugeFloatGetFloat, SinglePrecisionValue) {
    EXPECT_EQ(HugeFloat(1.5, 2).GetFloat(), 150.0f);
    EXPECT_EQ(HugeFloat(2, -7).GetFloat(), 1e-7f * 2.0f);
    // A float could hold 9 x 10^-8, but powers below -7 are returned as zero.
    EXPECT_EQ(HugeFloat(9, -8).GetFloat(), 0.0f);
    EXPECT_EQ(HugeFloat().GetFloat(), 0.0f);
    // 1.5 x 10^38 is still under the largest float, about 3.4 x 10^38. The next two values are
    // past it and become infinity with their sign kept.
    EXPECT_EQ(HugeFloat(1.5, 38).GetFloat(), 1e38f * 1.5f);
    EXPECT_EQ(HugeFloat(5, 40).GetFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(HugeFloat(-5, 40).GetFloat(), -std::numeric_limits<float>::infinity());
    // Hit-point fraction: a ratio of two big values stays small.
    EXPECT_FLOAT_EQ((HugeFloat(3, 150) / HugeFloat(4, 150)).GetFloat(), 0.75f);
}

}  // namespace
}  // namespace game
