/*
 * Pins the text that Conversion::StringUnit writes for a float: grouped digits up to six, a unit
 * letter from seven on, and empty text from 10^30 up. NaN is logged and shown as zero.
 */
#include "foundation/Conversion.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

TEST(ConversionStringUnit, GoldText) {
    struct Case {
        float value;
        const char* text;
    };
    // Numbers with a unit are cut, not rounded: 9999999 gives 9,999K. 99999999 gives 100,000K
    // because the nearest float is already 10^8. A nonzero value that rounds to zero, such as 0.4,
    // gives empty text, while an exact zero gives "0".
    const Case cases[] = {
        {0.0f, "0"},
        {0.4f, ""},
        {0.6f, "1"},
        {0.5f, "1"},
        {2.5f, "3"},
        {999.0f, "999"},
        {999.5f, "1,000"},
        {1000.0f, "1,000"},
        {12345.0f, "12,345"},
        {123456.0f, "123,456"},
        {1234567.0f, "1,234K"},
        // The float holds 12345678; seven significant digits write it as 12345680.
        {12345678.0f, "12,345K"},
        {123456789.0f, "123,456K"},
        {9999999.0f, "9,999K"},
        {99999999.0f, "100,000K"},
        {1e9f, "1,000M"},
        {2.5e13f, "25,000B"},
        {1e16f, "10,000T"},
        {1e18f, "1,000P"},
        {1e21f, "1,000E"},
        {1e24f, "1,000Z"},
        {1e27f, "1,000Y"},
        {9.9e29f, "990,000Y"},
        {1e30f, ""},
        {std::numeric_limits<float>::infinity(), ""},
        {-1234.0f, "-1,234"},
        {-123.0f, "-123"},
        {-7654321.0f, "-7,654K"},
        {-0.4f, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Conversion::StringUnit(c.value), c.text) << c.value;
    }
}

TEST(ConversionStringUnit, NotANumberIsLoggedAndShownAsZero) {
    platform::LogCapture log;
    EXPECT_EQ(Conversion::StringUnit(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_TRUE(log.Contains("StringUnit"));
}

}  // namespace
}  // namespace game
