// Statistics sent to the device (first hit, play results, first-day video counts) and the
// two kinds of ad timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "tests/ads/ads_fixture.h"

namespace {

using namespace ads_test;

// Matches by event name only; the event's other data is ignored.
int Sent(AdsWorld& ads, const std::string& name) {
    const auto& sent = ads.device().analytics();
    return static_cast<int>(
        std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.first == name; }));
}

TEST(AdStatistics, FirstHitPlayResultsAndFirstDayVideoCounts) {
    AdNetworksScenario scenario;
    // The unit "fb" has the higher eCPM and a limit of 99, so it plays all eight times. Its
    // network is written with a capital F to show that the Facebook counter ignores case.
    scenario.configText =
        ConfigText({{.pool = 1, .units = {Unit("Facebook", "fb", 1, 99, 9), Unit("admob", "ad", 1, 99, 1)}}});
    scenario.defaults.playMs = 100;
    scenario.defaults.loadMs = 100;
    AdsWorld ads(scenario);
    ads.Run(1000);
    EXPECT_EQ(Sent(ads, "Video_FirstHit"), 1);
    EXPECT_EQ(ads.store().GetInt("Video_FirstHit"), 1);
    // Eight plays pass the marks at 3, 5 and 7 but not the one at 10, so each passed mark must be
    // sent once and the last not at all.
    for (int i = 0; i < 8; ++i) {
        Answers answers;
        ASSERT_EQ(game::LAdsAPI::ShowAd(-1, answers.Callback()), game::AdStatus::PLAYING) << i;
        // Longer than the three-second playing window, so the next request is not refused.
        ads.Run(3500);
        ASSERT_EQ(answers.got, std::vector<bool>{true}) << i;
    }
    EXPECT_EQ(Sent(ads, "VideoPlaySuccess"), 8);
    EXPECT_EQ(Sent(ads, "VideoPlaySuccess_Facebook"), 8);
    EXPECT_EQ(Sent(ads, "VideoLike"), 1);
    EXPECT_EQ(ads.store().GetInt("video_success_times__"), 8);
    EXPECT_EQ(ads.store().GetInt("fb_video_success_times__"), 8) << "the network compares in lower case";
    for (const char* once : {"VideoFirstDayFBCount_3", "VideoFirstDayFBCount_5", "VideoFirstDayFBCount_7",
                             "VideoFirstDayCount_7"})
        EXPECT_EQ(Sent(ads, once), 1) << once;
    EXPECT_EQ(Sent(ads, "VideoFirstDayCount_10"), 0);
    EXPECT_EQ(Sent(ads, "Video_FirstHit"), 1) << "the first hit is sent once ever";
    // Only the day of the first start is kept, with the time of day set to zero.
    EXPECT_EQ(game::LAdsAPI::FirstInitTime(), (platform::DateTime{2024, 5, 1, 0, 0, 0}));
}

TEST(AdTimers, SteppedTimersPostInDeadlineOrderAndStoppedOnesNever) {
    platform::MainThreadQueue queue;
    game::SteppedAdTimers timers(queue);
    std::vector<int> fired;
    timers.Start(300, [&] { fired.push_back(3); });
    const game::AdTimerId stopped = timers.Start(100, [&] { fired.push_back(0); });
    timers.Start(200, [&] { fired.push_back(2); });
    // Shares its deadline with the timer before it; the two must run in the order they were
    // started.
    timers.Start(200, [&] { fired.push_back(22); });
    EXPECT_TRUE(timers.Stop(stopped));
    // A timer that is already stopped reports false.
    EXPECT_FALSE(timers.Stop(stopped));
    // Advancing only posts the timers that are due; their callbacks run in RunAll.
    timers.Advance(250);
    EXPECT_EQ(timers.NowMs(), 250);
    queue.RunAll();
    EXPECT_EQ(fired, (std::vector<int>{2, 22}));
    timers.Advance(50);
    queue.RunAll();
    EXPECT_EQ(fired, (std::vector<int>{2, 22, 3}));
    EXPECT_EQ(timers.Pending(), 0u);
}

TEST(AdTimers, WorkerTimersPostToTheMainThreadQueue) {
    platform::MainThreadQueue queue;
    game::WorkerAdTimers timers(queue);
    int ran = 0;
    // Adds 100 instead of 1, so a stopped timer that ran all the same would show in the final
    // count.
    const game::AdTimerId stopped = timers.Start(60000, [&] { ran += 100; });
    timers.Start(0, [&] { ++ran; });
    // Waits in real time for the worker to post; ten seconds is the upper bound, not the expected
    // delay.
    ASSERT_TRUE(queue.WaitForSize(1, std::chrono::seconds(10)));
    // The callback is queued but has not run. It runs on this thread in RunAll, so a plain int is
    // enough.
    EXPECT_EQ(ran, 0) << "nothing runs on the worker";
    EXPECT_TRUE(timers.Stop(stopped));
    queue.RunAll();
    EXPECT_EQ(ran, 1);
    EXPECT_GE(timers.NowMs(), 0);
}

}  // namespace
