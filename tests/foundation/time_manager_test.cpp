/*
 * Drives TimeManager through a fixed clock and frames of 0.25 s. The manager keeps a cached now,
 * which the once-a-second tick refreshes before subscribers see it; moving t.clock alone does not
 * change it, so tests advance the clock and then step six frames. The first time() call in a test
 * makes the manager and reads the clock, so stored values and log captures that should affect or
 * observe its start are set up earlier. Day changes and named moments go through the store under
 * keys that begin with TIME_MANAGE_KEY.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "foundation/TimeManager.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/foundation/foundation_options.h"

namespace {

using namespace game;
using platform::DateTime;

struct ClockWorld : foundation_test::GameTestWorld {
    explicit ClockWorld(DateTime now = foundation_test::kNoon, platform::KeyValueStore* shared = nullptr)
        : GameTestWorld(shared, {.now = now, .frame = foundation_test::kFrame}) {
        // Has to come before the first time() call, because the manager is built from a template
        // whose component types are looked up in this registry.
        RegisterFoundationComponents(world->registry());
    }
    TimeManager& time() { return *TimeManager::Instance(); }
};

struct Counter {
    int calls = 0;
    void Tick() { ++calls; }
};

TEST(TimeManager, MadeFromItsTemplateWithTheClockStarted) {
    ClockWorld t({2024, 3, 1, 12, 30, 5});
    platform::LogCapture log;
    TimeManager& time = t.time();
    EXPECT_FALSE(log.Contains("could not be instantiated"));
    EXPECT_EQ(time.gameObject().name(), "(singleton) TimeManager");
    EXPECT_EQ(time.nowTime(), (DateTime{2024, 3, 1, 12, 30, 5}));
    EXPECT_EQ(time.nextDayTime(), (DateTime{2024, 3, 2, 0, 0, 0}));
    // From 12:30:05 to midnight remain 11 hours, 29 minutes and 55 seconds.
    EXPECT_EQ(time.GetNextDay(), "11:29:55");
}

TEST(TimeManager, TickFiresOnceASecondInGameTimeAndInRealTimeWhilePaused) {
    ClockWorld t;
    Counter counter;
    TimeManager& time = t.time();
    time.RegisterAction(Callback::Of(&counter, &Counter::Tick));
    // Moves the wall clock only. The cached now catches up when the tick fires, which the
    // nowTime() check below confirms.
    t.clock.Advance(5);
    t.Step(5);  // the countdown reaches -0.25: the refresh comes on the next frame
    EXPECT_EQ(counter.calls, 0);
    t.Step(1);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(time.nowTime(), (DateTime{2024, 3, 1, 12, 0, 5}));  // refreshed by the tick

    // With game time stopped, the countdown goes on in real frame time, so six frames still bring
    // one call.
    t.world->SetTimeScale(0);
    t.Step(6);
    EXPECT_EQ(counter.calls, 2);
    t.world->SetTimeScale(2);
    t.Step(4);  // 0.5 s of game time per frame
    EXPECT_EQ(counter.calls, 3);
}

TEST(TimeManager, FrozenTickNeitherCountsNorCalls) {
    ClockWorld t;
    Counter counter;
    TimeManager& time = t.time();
    time.RegisterAction(Callback::Of(&counter, &Counter::Tick));
    t.Step(2);
    const float before = time.tickCountdown();
    // The countdown has two frames behind it here. The 20 frozen frames are 5 s, long enough for
    // several calls if the flag were ignored.
    time.timeRefreshFlag = false;
    t.Step(20);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(time.tickCountdown(), before);
    time.timeRefreshFlag = true;
    // Two frames before the freeze and four after it make the usual six, so the countdown resumes
    // where it stopped and does not start over.
    t.Step(4);
    EXPECT_EQ(counter.calls, 1);
}

TEST(TimeManager, SubscribersAreCountedPerRegistrationAndRemovedOneAtATime) {
    ClockWorld t;
    Counter page;
    TimeManager& time = t.time();
    time.RegisterAction(Callback::Of(&page, &Counter::Tick));
    time.RegisterAction(Callback::Of(&page, &Counter::Tick));  // a page shown twice
    time.RegisterAction(Callback{});
    t.Step(6);
    EXPECT_EQ(page.calls, 2);
    // Takes away one of the two registrations, so the next tick adds one call: 2 becomes 3.
    time.RemoveAction(Callback::Of(&page, &Counter::Tick));
    t.Step(6);
    EXPECT_EQ(page.calls, 3);
}

TEST(TimeManager, DayRollOverComparesWholeDates) {
    // Whole dates are compared, not hours. Stored 2024-03-02 23:00 is 37 hours ahead of 2024-03-01
    // 10:00 but one date ahead, so it waits; 2024-03-03 00:00 is 25 hours ahead of 2024-03-01
    // 23:00 but two dates ahead, so it counts as a clock error.
    const struct {
        const char* stored;  // nullptr: first start
        DateTime today;
        bool newDay;
    } cases[] = {
        {nullptr, {2024, 3, 1, 12, 0, 0}, true},
        {"2024-03-01 08:00:00", {2024, 3, 1, 23, 59, 59}, false},
        {"2024-03-01 23:59:59", {2024, 3, 2, 0, 0, 0}, true},    // across midnight
        {"2024-01-31 10:00:00", {2024, 2, 1, 9, 0, 0}, true},    // month change
        {"2023-12-31 22:00:00", {2024, 1, 1, 1, 0, 0}, true},    // year change
        {"2023-06-15 10:00:00", {2024, 3, 1, 10, 0, 0}, true},   // later year, smaller day and month
        {"2024-03-02 23:00:00", {2024, 3, 1, 10, 0, 0}, false},  // a day ahead (time zones): wait
        // More than a day ahead: a clock error, logged; today is taken so resets resume.
        {"2024-03-05 10:00:00", {2024, 2, 10, 10, 0, 0}, true},
        {"2024-03-03 00:00:00", {2024, 3, 1, 23, 0, 0}, true},
        {"garbage", {2024, 3, 1, 10, 0, 0}, true},  // unreadable: as if absent
    };
    for (const auto& c : cases) {
        ClockWorld t(c.today);
        // Planted before time() makes the manager. The key is the prefix TIME_MANAGE_KEY followed
        // by the name DAY_TIME.
        if (c.stored) t.storage->SetString("TIME_MANAGE_KEYDAY_TIME", c.stored);
        platform::LogCapture log;
        EXPECT_EQ(t.time().CheckAndSetNextDay(), c.newDay) << (c.stored ? c.stored : "none");
        // A new day stores the current moment in full; otherwise the old text stays untouched. A
        // row with a null text must expect a new day, as building a string from null is undefined.
        const std::string expected = c.newDay ? c.today.ToString() : std::string(c.stored);
        EXPECT_EQ(t.storage->GetString("TIME_MANAGE_KEYDAY_TIME"), expected);
        EXPECT_EQ(log.Contains("no date-time"), c.stored && std::string(c.stored) == "garbage");
        // Comparing as text works because this form sorts by date. "garbage" sorts after the
        // digits and has to be excluded by hand.
        EXPECT_EQ(log.Contains("clock error"), c.stored && c.newDay && std::string(c.stored) > "2024-03-02" &&
                                                   std::string(c.stored) != "garbage");
    }
}

TEST(TimeManager, SecondStartOnTheSameDayIsNoNewDay) {
    std::unique_ptr<platform::KeyValueStore> store = platform::MakeMemoryStore();
    {
        // The store is declared outside this block, so the day saved here is still there for the
        // second start.
        ClockWorld first({2024, 3, 1, 8, 0, 0}, store.get());
        EXPECT_TRUE(first.time().CheckAndSetNextDay());
    }
    ClockWorld second({2024, 3, 1, 20, 0, 0}, store.get());
    EXPECT_FALSE(second.time().CheckAndSetNextDay());
    // Still the morning's moment: a start on the same day does not move the stored time forward.
    EXPECT_EQ(store->GetString("TIME_MANAGE_KEYDAY_TIME"), "2024-03-01 08:00:00");
}

TEST(TimeManager, SecondToTimeTexts) {
    // Negative input gives the short "00:00", while 0 gives the full form. 90061 is 86400 + 3661:
    // one day and 01:01:01, or 25 hours when days are not shown. Fractions are cut off, not
    // rounded, so 59.9 gives 59.
    const struct {
        double seconds;
        bool showDay;
        const char* text;
    } cases[] = {
        {-1, true, "00:00"},
        {-1, false, "00:00"},
        {0, true, "00:00:00"},
        {59, true, "00:00:59"},
        {3661, true, "01:01:01"},
        {90061, true, "01:01:01:01"},
        {90061, false, "25:01:01"},
        {59.9, true, "00:00:59"},
        {3600.0 * 150, false, "150:00:00"},
        {86400.0 * 123, true, "123:00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeManager::SecondToTime(c.seconds, c.showDay), c.text) << c.seconds;
        // Whole values also go through the call with an int argument, which must give the same
        // text; 59.9 is left out.
        if (c.seconds == static_cast<int>(c.seconds)) {
            EXPECT_EQ(TimeManager::SecondToTime(static_cast<int>(c.seconds), c.showDay), c.text) << c.seconds;
        }
    }
}

TEST(TimeManager, CoolDownsUseTheCachedNow) {
    ClockWorld t({2024, 3, 1, 12, 0, 0});
    TimeManager& time = t.time();
    const DateTime start{2024, 3, 1, 11, 59, 59};
    // One second has passed since the start, so 299 of 300 remain, which is 4 minutes 59.
    EXPECT_EQ(time.TimeCalculagraph(start, 300), 299);
    EXPECT_EQ(time.ShowCoolDownTime(start, 300, " "), "00:04:59");
    EXPECT_EQ(time.TimeCalculagraph(start.ToString(), 300), 299);

    t.clock.Advance(100);
    EXPECT_EQ(time.TimeCalculagraph(start, 300), 299);  // moves only with the tick
    t.Step(6);
    // Now is 12:01:40, so 101 seconds have passed and 199 remain. For a length of 100 that leaves
    // -1, shown as "0"; a length of 101 leaves exactly 0 and still gets the full clock text.
    EXPECT_EQ(time.TimeCalculagraph(start, 300), 199);
    EXPECT_EQ(time.ShowCoolDownTime(start, 100, ""), "0");
    EXPECT_EQ(time.TimeCalculagraph(start, 101), 0);
    EXPECT_EQ(time.ShowCoolDownTime(start, 101, ""), "00:00:00");

    // A start ahead of the live clock too (a clock set back).
    EXPECT_EQ(time.TimeCalculagraph(DateTime{2024, 3, 1, 13, 0, 0}, 300), 1000);
    // Ahead of the cached now but not of the live clock: now is refreshed first.
    t.clock.Advance(50);
    // The live clock is at 12:02:30 while the cached now is 12:01:40. After the refresh 30 seconds
    // have passed, so 270 remain; without it the start would seem to lie in the future.
    EXPECT_EQ(time.TimeCalculagraph(DateTime{2024, 3, 1, 12, 2, 0}, 300), 270);

    platform::LogCapture log;
    EXPECT_EQ(time.TimeCalculagraph("yesterday", 300), 0);
    EXPECT_TRUE(log.Contains("yesterday"));
}

TEST(TimeManager, NextDayTextAfterMidnightPassed) {
    ClockWorld t({2024, 3, 1, 23, 59, 58});
    TimeManager& time = t.time();
    EXPECT_EQ(time.GetNextDay(), "00:00:02");
    t.clock.Advance(10);
    t.Step(6);
    // The midnight being counted down to is 8 seconds past, so the remainder is negative and gets
    // the short text. A boundary moved to the next day would give "23:59:52".
    EXPECT_EQ(time.GetNextDay(), "00:00");
}

TEST(TimeManager, NamedMomentsInTheStore) {
    ClockWorld t({2024, 3, 1, 12, 0, 0});
    TimeManager& time = t.time();
    EXPECT_FALSE(time.HasTime("Offer"));
    EXPECT_EQ(time.GetTime("Offer"), DateTime::MinValue());
    // The caller's fallback replaces MinValue when nothing is stored; further down it also serves
    // for text that cannot be read.
    EXPECT_EQ(time.GetTime("Offer", DateTime{2020, 1, 1}), (DateTime{2020, 1, 1}));
    EXPECT_EQ(time.GetTime(""), (DateTime{2024, 3, 1, 12, 0, 0}));

    time.SetTime("Offer", DateTime{2024, 2, 29, 7, 8, 9});
    time.SetTime("", DateTime{2024, 2, 29, 7, 8, 9});
    EXPECT_TRUE(time.HasTime("Offer"));
    EXPECT_FALSE(t.storage->HasKey("TIME_MANAGE_KEY"));
    EXPECT_EQ(t.storage->GetString("TIME_MANAGE_KEYOffer"), "2024-02-29 07:08:09");
    EXPECT_EQ(time.GetTime("Offer"), (DateTime{2024, 2, 29, 7, 8, 9}));

    // A readable date in the wrong form counts as damage: the fallback is returned and the log
    // names the full key.
    t.storage->SetString("TIME_MANAGE_KEYOffer", "29/02/2024 07:08");
    platform::LogCapture log;
    EXPECT_EQ(time.GetTime("Offer", DateTime{2020, 1, 1}), (DateTime{2020, 1, 1}));
    EXPECT_TRUE(log.Contains("TIME_MANAGE_KEYOffer"));
}

}  // namespace
