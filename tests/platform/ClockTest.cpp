/*
 * Checks DateTime parsing, printing and arithmetic, and the two clocks built on it. Parsing is
 * strict and returns nothing for bad text, printing gives back the very text that was parsed, and
 * arithmetic goes through a count of seconds from 0001-01-01 and is clamped at both ends of the
 * range.
 */
#include "platform/Clock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DateTime, ParsesOnlyRealMomentsInTheExactForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The leap rule is covered from both sides: 2000 is divisible by 400 and has a February 29,
    // 1900 is divisible by 100 only and has none. The rest probe the limits of each field and the
    // exact width and separators.
    const std::vector<Case> cases = {
        {"2026-02-28 23:59:59", true},   {"2024-02-29 00:00:00", true},   {"2000-02-29 12:00:00", true},
        {"0001-01-01 00:00:00", true},   {"9999-12-31 23:59:59", true},   {"2026-02-29 00:00:00", false},
        {"1900-02-29 00:00:00", false},  {"2026-02-30 12:00:00", false},  {"2026-04-31 12:00:00", false},
        {"2026-13-01 00:00:00", false},  {"2026-00-10 00:00:00", false},  {"2026-01-00 00:00:00", false},
        {"0000-01-01 00:00:00", false},  {"2026-01-01 24:00:00", false},  {"2026-01-01 00:60:00", false},
        {"2026-01-01 00:00:60", false},  {"2026-1-01 00:00:00", false},   {"2026-01-01T00:00:00", false},
        {"2026-01-01 00:00:00x", false}, {" 2026-01-01 00:00:00", false}, {"2026-01-01", false},
        {"+026-01-01 00:00:00", false},  {"2026-01-01 0a:00:00", false},  {"", false},
    };
    for (const Case& c : cases) {
        const auto parsed = DateTime::Parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        if (parsed) {
            // Printing must return the input unchanged, so fields keep their leading zeros.
            EXPECT_EQ(parsed->ToString(), c.text);
        }
    }
}

TEST(DateTime, DateFormParsesAndPrints) {
    EXPECT_EQ(DateTime::ParseDate("2026-03-09"), (DateTime{2026, 3, 9}));
    EXPECT_EQ((DateTime{2026, 3, 9, 17, 4, 5}).ToDateString(), "2026-03-09");
    for (const char* bad : {"2026-3-09", "2026-02-30", "2026-03-09 00:00:00", "20260309", ""}) {
        EXPECT_FALSE(DateTime::ParseDate(bad)) << bad;
    }
}

TEST(DateTime, ArithmeticFollowsTheGregorianCalendar) {
    EXPECT_EQ(DateTime::MinValue().TotalSeconds(), 0);
    // 719162 days of 86400 seconds lie between year 1 and 1970.
    EXPECT_EQ((DateTime{1970, 1, 1}).TotalSeconds(), 62135596800);  // the Unix epoch
    struct Step {
        DateTime from;
        std::int64_t seconds;
        DateTime to;
    };
    // Going back 3650 days from 2026-03-09 lands on 2016-03-11, not 03-09, because February 29 of
    // 2020 and 2024 lie in between.
    const std::vector<Step> steps = {
        {{2025, 12, 31, 23, 59, 59}, 1, {2026, 1, 1, 0, 0, 0}},
        {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
        {{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
        {{2000, 3, 1, 0, 0, 0}, -1, {2000, 2, 29, 23, 59, 59}},
        {{2026, 3, 9, 10, 0, 0}, -10LL * 365 * 86400, {2016, 3, 11, 10, 0, 0}},
        {DateTime::MaxValue(), 1, DateTime::MaxValue()},  // clamped, never year 10000
        {DateTime::MinValue(), -1, DateTime::MinValue()},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.from.AddSeconds(s.seconds), s.to) << s.from.ToString() << " + " << s.seconds;
    }
    const DateTime a{2026, 3, 1}, b{2026, 2, 28, 6, 0, 0};
    // 2026 is no leap year, so from February 28 06:00 to March 1 00:00 is 18 hours.
    EXPECT_EQ(a.TotalSeconds() - b.TotalSeconds(), 18 * 3600);
    EXPECT_EQ((DateTime{2026, 3, 9, 17, 4, 5}).Date(), (DateTime{2026, 3, 9}));
    EXPECT_LT(b, a);
}

TEST(Clocks, FixedClockMovesOnlyWhenToldAndSystemClockIsReal) {
    FixedClock clock({2026, 1, 31, 23, 0, 0});
    EXPECT_EQ(clock.Now(), (DateTime{2026, 1, 31, 23, 0, 0}));
    clock.Advance(3600);
    EXPECT_EQ(clock.Now(), (DateTime{2026, 2, 1, 0, 0, 0}));
    EXPECT_TRUE(SystemClock().Now().IsValid());
    // Only a lower bound can be checked, as the real time differs on each run.
    EXPECT_GE(SystemClock().Now().year, 2024);
}

}  // namespace
}  // namespace platform
