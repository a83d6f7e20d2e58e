// Whether a show request plays: daily limits per position (across a restart and midnight),
// the playing window, VIP and the rate draw of interstitials, the platform log's throttle,
// and one answer per request whatever happens to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ads/api/IPlat.h"
#include "platform/Log.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace ads_test;
using game::AdStatus;
using game::LAdsAPI;

// Three videos and two interstitials with unit limits too high to matter, so the position rules
// decide. Only -6 and 1 have rules: position 2 is listed for interstitials without any, and other
// video positions have no limit set here.
AdNetworksScenario VideoAndInterstitials(int videoLimit, int interRate) {
    AdNetworksScenario scenario;
    scenario.configText = ConfigText(
        {{.pool = 1,
          .units = {Unit("admob", "v1", 1, 99, 5), Unit("admob", "v2", 1, 99, 4),
                    Unit("admob", "v3", 1, 99, 3)}},
         {.pool = 0,
          .units = {Unit("admob", "i1", 0, 999, 5), Unit("admob", "i2", 0, 999, 4)},
          .posControl = "1, 2"}},
        {{.site = -6, .rate = 0, .limit = videoLimit}, {.site = 1, .rate = interRate, .limit = 1000}});
    scenario.defaults.loadMs = 100;
    scenario.defaults.showMs = 50;
    scenario.defaults.playMs = 500;
    return scenario;
}

// One request played to its end; the answer and the status it got.
std::pair<AdStatus, std::vector<bool>> Watch(AdsWorld& ads, int position) {
    Answers answers;
    const AdStatus status = LAdsAPI::ShowAd(position, answers.Callback());
    // The play is over after about 550 ms; the rest of the four seconds passes the pool's
    // three-second playing window, so calls in a row do not refuse one another.
    ads.Run(4000);
    return {status, answers.got};
}

TEST(AdPlayRules, ThePositionLimitRefusesAtPlaysEqualToItAndHoldsAcrossARestartUntilMidnight) {
    // The test owns the store and lends the world a raw pointer, so the counts survive the
    // restart; it is declared before the world in order to outlive it.
    auto store = platform::MakeMemoryStore();
    // Starting at 23:00 keeps the plays, four seconds each, on the same day until the clock is set
    // by hand.
    AdsWorld ads(VideoAndInterstitials(3, 100), store.get(), {2024, 5, 1, 23, 0, 0});
    ads.Run(1000);
    for (int play = 0; play < 2; ++play) EXPECT_EQ(Watch(ads, -6).second, std::vector<bool>{true}) << play;
    // Two of three plays are used, so the position is still open.
    EXPECT_TRUE(LAdsAPI::canPlayToday(-6, AdType::Video));

    ads.Restart();
    ads.Run(1000);
    // This is the third play, counted on top of the two from before the restart; the next request
    // finds 3 / 3 and is refused.
    EXPECT_EQ(Watch(ads, -6).second, std::vector<bool>{true});
    platform::LogCapture log;
    const auto [status, got] = Watch(ads, -6);
    EXPECT_EQ(status, AdStatus::PALY_TIMES_LIMIT);
    EXPECT_EQ(got, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("位置-6 今日播放次数已超过上限3 / 3， 不播放广告"));
    EXPECT_EQ(Watch(ads, -5).second, std::vector<bool>{true}) << "other positions keep playing";

    // The count's key holds the date, so one second past midnight the position reads a fresh key
    // while yesterday's count stays at 3.
    ads.clock().Set({2024, 5, 2, 0, 0, 1});
    EXPECT_EQ(Watch(ads, -6).second, std::vector<bool>{true}) << "a new day, a new count";
    EXPECT_EQ(ads.store().GetInt("position_-6_2024-05-01"), 3);
    EXPECT_EQ(ads.store().GetInt("position_-6_2024-05-02"), 1);
}

TEST(AdPlayRules, ASecondRequestOfThePoolWithinThreeSecondsIsRefusedAsPlaying) {
    AdsWorld ads(VideoAndInterstitials(10, 100));
    ads.Run(1000);
    Answers first, second, later;
    EXPECT_EQ(LAdsAPI::ShowAd(-1, first.Callback()), AdStatus::PLAYING);
    ads.Run(1000);
    // A refused request gets the status PLAYING too, so the refusal shows only in the immediate
    // false answer and the unchanged number of shows.
    EXPECT_EQ(LAdsAPI::ShowAd(-2, second.Callback()), AdStatus::PLAYING);
    EXPECT_EQ(second.got, std::vector<bool>{false});
    EXPECT_EQ(first.got, std::vector<bool>{true});
    EXPECT_EQ(ads.device().showRequests().size(), 1u);
    // Now 3100 ms after the first show, just past the window, so the same position is accepted.
    ads.Run(2100);
    EXPECT_EQ(LAdsAPI::ShowAd(-2, later.Callback()), AdStatus::PLAYING);
    ads.Run(1000);
    EXPECT_EQ(later.got, std::vector<bool>{true});
}

TEST(AdPlayRules, InterstitialsFollowTheRateAndNeverPlayForAVip) {
    AdNetworksScenario scenario = VideoAndInterstitials(10, 30);
    scenario.defaults.playMs = 10;
    AdsWorld ads(scenario, nullptr, test_support::kTestNoon, 12345);
    ads.Run(1000);
    int passed = 0;
    // 400 requests at 3100 ms each are about 21 minutes, and the count stays below the limits of
    // 999 and 1000, so no daily limit mixes with the rate draw.
    const int requests = 400;
    for (int i = 0; i < requests; ++i) {
        Answers answers;
        const AdStatus status = LAdsAPI::ShowAd(1, answers.Callback());
        EXPECT_TRUE(status == AdStatus::PLAYING || status == AdStatus::RATE_SKIP) << static_cast<int>(status);
        if (status == AdStatus::PLAYING) ++passed;
        ads.Run(3100);
        // Skipped requests must be answered as well, and no request twice.
        ASSERT_EQ(answers.got.size(), 1u) << i;
    }
    // At a rate of 30 about 120 of 400 should pass; the bounds are 88 and 152.
    EXPECT_GT(passed, requests * 22 / 100);
    EXPECT_LT(passed, requests * 38 / 100);

    Answers none;
    EXPECT_EQ(LAdsAPI::ShowAd(3, none.Callback()), AdStatus::NO_ADVANCE) << "no rules for position 3";
    // VIP is decided ahead of the rate draw: were the draw first, some of the twenty requests
    // would come back as RATE_SKIP.
    LAdsAPI::SetVIP(true);
    for (int i = 0; i < 20; ++i) {
        Answers vip;
        EXPECT_EQ(LAdsAPI::ShowAd(1, vip.Callback()), AdStatus::VIP);
        EXPECT_EQ(vip.got, std::vector<bool>{false});
    }
    EXPECT_EQ(Watch(ads, -1).second, std::vector<bool>{true}) << "a VIP still gets rewarded videos";
}

TEST(AdPlayRules, NoReadyTwiceWithinASecondSendsThePlatformLogOnce) {
    AdNetworksScenario scenario = VideoAndInterstitials(10, 100);
    scenario.defaults.loads = {"never"};
    AdsWorld ads(scenario);
    ads.Run(1000);
    // Counts anew at each call, so it sees log lines added since the last one.
    auto requestLogs = [&] {
        return std::count_if(ads.device().ltLogs().begin(), ads.device().ltLogs().end(),
                             [](const auto& line) { return line.message == "VideoRequest"; });
    };
    Answers a, b, c;
    EXPECT_EQ(LAdsAPI::ShowAd(-1, a.Callback()), AdStatus::NO_READY);
    EXPECT_EQ(LAdsAPI::ShowAd(-1, b.Callback()), AdStatus::NO_READY);
    EXPECT_EQ(requestLogs(), 1);
    // Moves past the one-second throttle, so the third refusal is logged again.
    ads.Run(2100);
    EXPECT_EQ(LAdsAPI::ShowAd(-1, c.Callback()), AdStatus::NO_READY);
    EXPECT_EQ(requestLogs(), 2);
    // The throttle holds back the log line only; each of the three requests still gets its answer.
    EXPECT_EQ(a.got.size() + b.got.size() + c.got.size(), 3u);
}

TEST(AdPlayRules, AReplacedRequestIsAnsweredFalseAtOnce) {
    AdNetworksScenario scenario = VideoAndInterstitials(10, 100);
    scenario.configText = ConfigText({{.pool = 1, .units = {Unit("admob", "only", 1, 99, 5)}}});
    // With this setting the show is accepted but no event about it comes back, so the first
    // callback stays pending.
    scenario.defaults.events = "silent";
    AdsWorld ads(scenario);
    ads.Run(1000);
    Answers first, second;
    EXPECT_EQ(LAdsAPI::ShowAd(-1, first.Callback()), AdStatus::PLAYING);
    // The wait must exceed three seconds: an earlier second request would be refused as playing
    // instead of replacing the first.
    ads.Run(3100);
    EXPECT_TRUE(first.got.empty()) << "the device never answered";
    EXPECT_EQ(LAdsAPI::ShowAd(-1, second.Callback()), AdStatus::PLAYING);
    EXPECT_EQ(first.got, std::vector<bool>{false});
    // Only the second request's callback is left; the replaced one was answered and removed.
    EXPECT_EQ(ads.module().play.PendingCallbacks(), 1u);
}

TEST(AdPlayRules, AFailingShowIsAnsweredFalseAtOnce) {
    // A platform whose show call fails.
    struct Failing : game::IPlat {
        // Reports each ad type as present, so the request gets as far as the throwing ShowAd.
        bool HasAdType(std::string, AdType) override { return true; }
        void ShowAd(int, AdType, const game::AdDetail&) override { throw std::runtime_error("jni failure"); }
        void GetAdConfig(std::function<void(std::string)>) override {}
        std::string GetDefaultAdConfig() override { return {}; }
        // Loads nothing, which is why the test has to put the unit into the ready list by hand.
        void LoadAd(AdType, const std::vector<game::AdDetailPtr>&) override {}
        int GetBannerHeight() override { return 0; }
        bool IsBannerShown() override { return false; }
        void HideBanner() override {}
        void CloseFloatIcon() override {}
        void setEventObjName(std::string) override {}
        void SendLTLog(std::string, AdType, int, std::string message, std::string) override {
            lt.push_back(std::move(message));
        }
        void SendFirebaseLog(std::string, std::string) override {}
        void SendFacebookLog(std::string, std::string) override {}
        bool CheckIsVIP() override { return false; }
        void log(std::string) override {}
        std::vector<std::string> lt;
    };
    test_support::GameTestWorld game;
    auto plat = std::make_unique<Failing>();
    // A plain pointer kept for the checks at the end, because ownership moves into the environment
    // and from there into the module.
    Failing* failing = plat.get();
    game::AdEnvironment env;
    env.plat = std::move(plat);
    env.timers = std::make_unique<game::SteppedAdTimers>(game.world->mainQueue());
    game::LAdModule& module = LAdsAPI::Install(*game.world, std::move(env));
    LAdsAPI::InitSDK();
    // GetAdConfig above does not call back, so the config text is handed over directly; it has to
    // come before the next line, which takes a unit from the pool table.
    module.helper.OnConfigText(ConfigText({{.pool = 1, .units = {Unit("admob", "u", 1, 9, 1)}}}));
    module.loaders.mLoader().addReady(AdType::Video, module.tables.Pool(AdType::Video)->front());

    platform::LogCapture log;
    Answers answers;
    // The exception does not reach the caller: it becomes the status ERROR, a false answer and a
    // log line holding its text.
    EXPECT_EQ(LAdsAPI::ShowAd(-1, answers.Callback()), AdStatus::ERROR);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("jni failure"));
    // The failed request must leave no callback behind, or a later request would answer it a
    // second time.
    EXPECT_EQ(module.play.PendingCallbacks(), 0u);
    EXPECT_EQ(failing->lt.back(), "VideoRequest");
}

TEST(AdPlayRules, EntryPositionsAndDisplayPositions) {
    AdsWorld ads(VideoAndInterstitials(10, 100));
    ads.Run(300);
    EXPECT_TRUE(LAdsAPI::checkCanShowEnter(AdType::Video, -3)) << "\"all\"";
    EXPECT_TRUE(LAdsAPI::checkCanShowEnter(AdType::AD, 1));
    EXPECT_FALSE(LAdsAPI::checkCanShowEnter(AdType::AD, 2)) << "listed, but no rules for it";
    // Position 4 now has rules but is still missing from the list "1, 2", the opposite of position
    // 2: an entry shows only when a position has both.
    ads.module().tables.addConvertItem({.position = 4, .mPushRate = 100, .maxPlayTimeOneDay = 5});
    EXPECT_TRUE(LAdsAPI::canPlayToday(4, AdType::AD));
    EXPECT_FALSE(LAdsAPI::checkCanShowEnter(AdType::AD, 4)) << "not listed";
    // The configured list "1, 2" comes back with its signs turned and its space dropped.
    EXPECT_EQ(LAdsAPI::getDisplayPosInfo(AdType::AD), "[-1,-2]");
    // Changed straight in the table, and the very next check follows it, so the list is read at
    // each call.
    ads.module().tables.mPosControl[AdType::Video] = "none";
    EXPECT_FALSE(LAdsAPI::checkCanShowEnter(AdType::Video, -3));
}

}  // namespace
