/*
 * Checks the text HugeFloat prints against hand-worked strings, then holds its printing, digit
 * count, normalising, adding and multiplying to the hugefloat_text functions, which reach the same
 * results through formatted text. Those functions are the reference, and the match must be exact
 * because a difference in the last bit can change a printed digit. Some tests use the constructor,
 * which normalises; others set theDecimal and thePow directly to keep the fields as given. The
 * random tests have fixed seeds so that a failure can be repeated.
 */
#include "foundation/HugeFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace game {
namespace {

TEST(HugeFloatToString, WorkedExamples) {
    struct Case {
        double input;
        int pow;
        const char* text;
    };
    // 12345 is stored as 1.2345 at power 4, which leaves 12.345 under the unit K and prints as
    // 12.35K. The unit follows the stored power and not the rounded number, so 999999 prints as
    // 1000K rather than 1M. 12.5 prints as 12 because 1.25 divided by the single-precision 0.1
    // falls just under the half.
    const Case cases[] = {
        {0, 0, "0"},          {4e-3, -3, "0"},         {5, 0, "5"},
        {999, 2, "999"},      {1000, 3, "1K"},         {1234, 3, "1.23K"},
        {12345, 4, "12.35K"}, {123456, 5, "123.46K"},  {999999, 5, "1000K"},
        {1000000, 6, "1M"},   {12345678, 7, "12.35M"}, {987654321, 8, "987.65M"},
        {1.5e15, 15, "1.5u"}, {-1234, 3, "-1.23K"},    {0.5, -1, "1"},
        {12.5, 1, "12"},      {-1.5, 0, "-2"},         {1e-9, -8, "0"},
    };
    for (const Case& c : cases) {
        const HugeFloat v(c.input, 0);
        EXPECT_EQ(v.thePow, c.pow) << c.input;
        EXPECT_EQ(v.ToString(), c.text) << c.input;
    }
}

TEST(HugeFloatToString, FieldsAsStored) {
    struct Case {
        double mantissa;
        int pow;
        const char* text;
    };
    // For power 35 the remainder by three is 2, so 1.5 is written as 150 with the unit of power
    // 33, aa. Power 2130 is 23 units past baa at 2061, which gives bax. Values that round to zero
    // print without a minus sign.
    const Case cases[] = {
        {9.99, 2, "999"},
        {1, 3, "1K"},
        {1.5, 35, "150aa"},
        {1.5, 111, "1.5ba"},
        {1.5, 110, "150az"},
        {1.5, 2130, "1.5bax"},
        {1, 5, "100K"},
        {1.2, 3, "1.2K"},
        {1.001, 3, "1K"},
        {9.99999, 5, "1000K"},
        {-0.001, 0, "0"},
        {5, -2, "0"},
        {-4.0, -2, "0"},
        {1, -3, "0"},
        {9.99, -2, "0"},
        {0, 0, "0"},
        // 1.005 and 2.675 are stored just below the half; 15-digit text puts them on it.
        {1.005, 3, "1.01K"},
        {2.675, 3, "2.68K"},
        {1.005, 0, "1"},
        {-2.675, 9, "-2.68B"},
        // Mantissas left unnormalised by hand still print every digit.
        {12345.678, 3, "12345.68K"},
        {99999.999, 3, "100000K"},
        {-9999999.5, 0, "-10000000"},
        // Dividing by the single-precision 10^-1, just above 0.1.
        {123456789.0, 1, "1234567872"},
    };
    for (const Case& c : cases) {
        HugeFloat v;
        // Setting the fields directly avoids the constructor, which would normalise them and hide
        // the hand-made mantissas.
        v.theDecimal = c.mantissa;
        v.thePow = c.pow;
        EXPECT_EQ(v.ToString(), c.text) << c.mantissa << "e" << c.pow;
    }
}

TEST(HugeFloatToString, UnitLetters) {
    struct Case {
        int pow;
        const char* unit;
    };
    // Single letters end with z at power 30 and pairs start with aa at 33. The 676 pairs end with
    // zz at 2058, and the next unit is baa, not aaa.
    const Case cases[] = {
        {3, "K"},    {6, "M"},    {9, "B"},    {12, "T"},    {15, "u"},     {18, "v"},   {21, "w"},
        {24, "x"},   {27, "y"},   {30, "z"},   {33, "aa"},   {36, "ab"},    {108, "az"}, {111, "ba"},
        {114, "bb"}, {186, "bz"}, {189, "ca"}, {2058, "zz"}, {2061, "baa"},
    };
    for (const Case& c : cases) {
        // A unit covers three powers, so 3, 4 and 5 print as 1K, 10K and 100K.
        for (int offset = 0; offset < 3; ++offset) {
            HugeFloat v;
            v.theDecimal = 1.0;
            v.thePow = c.pow + offset;
            const std::string digits = offset == 0 ? "1" : offset == 1 ? "10" : "100";
            EXPECT_EQ(v.ToString(), digits + c.unit) << v.thePow;
        }
    }
}

// The fast writer must give the text form's digits everywhere, half-way cases included.
TEST(HugeFloatToString, SameAsTextFormatting) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // The range reaches from values that print as 0, through plain whole numbers, to units of two
    // letters.
    std::uniform_int_distribution<int> power(-4, 200);
    std::uniform_int_distribution<int> cents(0, 99999);
    std::uniform_int_distribution<int> ulps(-4, 4);
    for (int i = 0; i < 100000; ++i) {
        HugeFloat v;
        v.thePow = power(rng);
        if (i % 2 == 0) {
            v.theDecimal = mantissa(rng);
        } else {
            // On or next to a rounding half of the written number.
            const bool whole = v.thePow <= 2;
            // Up to power 2 the number is printed whole. Above that only the remainder by three
            // scales the mantissa, and the unit stands for the rest.
            const double scale = std::pow(10.0, whole ? v.thePow : v.thePow % 3);
            // With a draw of 12345, the whole case divides as integers and gives 123.5, a half of
            // the last whole digit. The other case gives 123.455, a half of the second decimal.
            const double target = whole ? cents(rng) / 100 + 0.5 : cents(rng) / 100.0 + 0.005;
            double m = target / scale;
            // Moves up to four neighbouring doubles away from the target, so the half itself and
            // values just beside it are both tried.
            for (int k = ulps(rng); k != 0; k += k > 0 ? -1 : 1) m = std::nextafter(m, k > 0 ? 100.0 : 0.0);
            v.theDecimal = m;
        }
        // Five and two share no factor, so both the random and the half-way values get negative
        // cases.
        if (i % 5 == 0) v.theDecimal = -v.theDecimal;
        ASSERT_EQ(v.ToString(), hugefloat_text::ToString(v)) << v.theDecimal << "e" << v.thePow;
    }
}

TEST(HugeFloatText, FormatFixedFollowsTheTextForm) {
    struct Case {
        double value;
        int fraction;
        const char* text;
    };
    // The second number is the most decimals to write; trailing zeros are dropped, so 1.5 with two
    // decimals stays 1.5. Halves round away from zero, judged on the 15-digit text: 1.005 gives
    // 1.01 although the stored double is slightly less.
    const Case cases[] = {
        {0.0, 2, "0"},
        {12.5, 0, "13"},
        {-0.5, 0, "-1"},
        {0.4, 0, "0"},
        {1.005, 2, "1.01"},
        {1.5, 2, "1.5"},
        {1.999, 2, "2"},
        {-0.001, 2, "0"},
        {123456789.5, 8, "123456789.5"},
        {9.999999995, 8, "10"},
        {9.999999994, 8, "9.99999999"},
        {0.1, 8, "0.1"},
        {4e-9, 8, "0"},
        {5e-9, 8, "0.00000001"},
        {1e20, 2, "100000000000000000000"},
        // 15 significant digits before the 8-digit rounding.
        {999999999.9999996, 8, "1000000000"},
        {123456789.123456789, 8, "123456789.123457"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hugefloat_text::FormatFixed(c.value, c.fraction), c.text) << c.value;
    }
}

// Both digit counts are non-decreasing steps in the magnitude, so equal steps make them equal
// everywhere: find each step of the text form by bisection and check the fast count on and just
// below it; then compare on random values besides.
TEST(HugeFloatText, ArithmeticDigitCountEqualsTheTextForm) {
    for (int j = 1; j <= 45; ++j) {
        double below = std::pow(10.0, j) * (1.0 - 1e-8);
        double above = std::pow(10.0, j);
        // Together with the next line this proves that the step from j to j + 1 digits lies
        // between the two bounds, which the bisection relies on.
        ASSERT_EQ(hugefloat_text::IntegerDigits(below), j) << j;
        ASSERT_EQ(hugefloat_text::IntegerDigits(above), j + 1) << j;
        // Throughout the loop, below has j digits and above has j + 1. It ends when they are
        // neighbouring doubles, with the step exactly between them.
        while (std::nextafter(below, above) != above) {
            const double middle = below + (above - below) / 2;
            (hugefloat_text::IntegerDigits(middle) > j ? above : below) = middle;
        }
        for (const double sign : {1.0, -1.0}) {
            EXPECT_EQ(HugeFloat::IntegerDigits(sign * above), j + 1) << j;
            EXPECT_EQ(HugeFloat::IntegerDigits(sign * below), j) << j;
            // 1e300 and 0 only give the direction of the move. Checking one more double on each
            // side guards against a step that is off by one.
            EXPECT_EQ(HugeFloat::IntegerDigits(sign * std::nextafter(above, 1e300)), j + 1) << j;
            EXPECT_EQ(HugeFloat::IntegerDigits(sign * std::nextafter(below, 0.0)), j) << j;
        }
    }

    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> exponent(-12.0, 40.0);
    std::uniform_real_distribution<double> scaled(1e8, 1e9);
    std::uniform_int_distribution<int> digits(1, 38);
    // The distance below the power runs from 10^-8 to 10^-17 of it, from clearly under to so close
    // that the double is the power itself.
    std::uniform_real_distribution<double> gap(8.0, 17.0);
    for (int i = 0; i < 300000; ++i) {
        double value = 0;
        switch (i % 3) {
            case 0:
                value = std::pow(10.0, exponent(rng));
                break;
            case 1:
                value = scaled(rng);
                break;
            default: {
                // Just under a power of ten, where rounding adds a digit.
                const double power = std::pow(10.0, digits(rng));
                value = power * (1.0 - std::pow(10.0, -gap(rng)));
            }
        }
        // Four and three share no factor, so all three kinds of value also appear with a minus
        // sign.
        if (i % 4 == 0) value = -value;
        ASSERT_EQ(HugeFloat::IntegerDigits(value), hugefloat_text::IntegerDigits(value)) << value;
    }
    // Zero and a value just under one both count as one digit, not none.
    EXPECT_EQ(HugeFloat::IntegerDigits(0.0), 1);
    EXPECT_EQ(HugeFloat::IntegerDigits(0.999999999), 1);
}

TEST(HugeFloatText, OperationsEqualTheirTextFormattingForms) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_real_distribution<double> wide(-1e12, 1e12);
    std::uniform_int_distribution<int> power(-30, 30);
    for (int i = 0; i < 100000; ++i) {
        // Every third mantissa may have up to twelve digits, so Normalize has to bring it down as
        // well as lift small ones.
        const double m = i % 3 == 0 ? wide(rng) : mantissa(rng);
        HugeFloat fast;
        // The fields are set directly, so both forms start from the same pair that has not been
        // normalised.
        fast.theDecimal = m;
        fast.thePow = power(rng);
        HugeFloat text = fast;
        fast.Normalize();
        hugefloat_text::Normalize(text);
        ASSERT_EQ(fast, text) << m;

        const HugeFloat other(mantissa(rng), power(rng));
        // The assertion above has shown both to be equal here, so a difference after this point
        // comes from Add alone.
        HugeFloat fastSum = fast;
        HugeFloat textSum = text;
        fastSum.Add(other);
        hugefloat_text::Add(textSum, other);
        ASSERT_EQ(fastSum, textSum) << i;

        // The product starts again from the normalised value and not from the sum, so an error in
        // one operation can't show up as the other's.
        HugeFloat fastProduct = fast;
        HugeFloat textProduct = text;
        fastProduct.Multiply(other);
        hugefloat_text::Multiply(textProduct, other);
        ASSERT_EQ(fastProduct, textProduct) << i;
    }
}

}  // namespace
}  // namespace game
