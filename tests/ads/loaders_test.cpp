// Keeping units loaded: batches in eCPM order, the ready/loading count, failures with their
// cool-down and retry limit, the load time-out, banners, and replacement after a play.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Log.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace ads_test;

// The units are listed out of eCPM order, so a request order of e5, e4, e3 can only come from
// sorting.
AdNetworksScenario FiveVideoUnits() {
    AdNetworksScenario scenario;
    scenario.configText = ConfigText(
        {{.pool = 1,
          .units = {Unit("admob", "e1", 1, 9, 1), Unit("admob", "e5", 1, 9, 5), Unit("admob", "e3", 1, 9, 3),
                    Unit("admob", "e4", 1, 9, 4), Unit("admob", "e2", 1, 9, 2)}}});
    return scenario;
}

// Keeps the list's order, so comparing the result checks the order as well as the members.
std::vector<std::string> Ids(const std::vector<game::AdDetailPtr>& units) {
    std::vector<std::string> out;
    for (const auto& unit : units) out.push_back(unit->mAdUnitID);
    return out;
}

TEST(AdLoaders, ABatchTakesTheBestLoadableUnitsAndThreeInHandAreEnough) {
    AdNetworksScenario scenario = FiveVideoUnits();
    scenario.defaults.loadMs = 1000;
    // e4 answers after 300 ms and the others after 1000 ms: at the 600 ms check one unit is ready
    // and two are still loading.
    scenario.units["e4"] = AdUnitScenario{.loads = {"success"}, .loadMs = 300};
    AdsWorld ads(scenario);
    ads.Run(200);
    EXPECT_EQ(ads.device().loadRequests(), (std::vector<std::string>{"e5", "e4", "e3"}));
    ads.Run(400);
    game::ILoader& loader = ads.module().loaders.mLoader();
    EXPECT_EQ(Ids(loader.Readys(AdType::Video)), std::vector<std::string>{"e4"});
    EXPECT_EQ(loader.Loadings(AdType::Video).size(), 2u);
    EXPECT_EQ(ads.device().loadRequests().size(), 3u) << "ready + loading = 3 asks for nothing more";
    ads.Run(1000);
    // e4 finished first but stands second, so the ready list is ordered by eCPM and not by
    // arrival.
    EXPECT_EQ(Ids(loader.Readys(AdType::Video)), (std::vector<std::string>{"e5", "e4", "e3"}));
}

TEST(AdLoaders, AFailedUnitWaitsThirtySecondsAndIsDroppedAfterItsRetryLimit) {
    AdNetworksScenario scenario;
    // With a single unit in the pool, each load request counted below is another try of "bad".
    scenario.configText = ConfigText({{.pool = 1, .units = {Unit("admob", "bad", 1, 9, 9)}, .batchSize = 1}});
    scenario.defaults.loads = {"fail"};
    scenario.defaults.loadMs = 100;
    platform::LogCapture log;
    AdsWorld ads(scenario);
    ads.Run(1000);
    game::ILoader& loader = ads.module().loaders.mLoader();
    const auto bad = ads.module().tables.Pool(AdType::Video)->front();
    EXPECT_EQ(ads.device().loadRequests().size(), 1u);
    EXPECT_TRUE(loader.isInFailList(AdType::Video, bad));
    EXPECT_EQ(loader.getLoadFailTimes(*bad), 1);
    EXPECT_EQ(loader.getLastLoadFailTime(bad), ads.clock().Now().TotalSeconds());

    // Asked again neither before the cool-down ends nor, with the pool retry after a
    // minute, more often than the retry limit.
    ads.Run(28000);
    EXPECT_EQ(ads.device().loadRequests().size(), 1u);
    EXPECT_TRUE(loader.isInFailList(AdType::Video, bad));
    ads.Run(2000);
    EXPECT_FALSE(loader.isInFailList(AdType::Video, bad));
    EXPECT_TRUE(log.Contains("[Video, bad]失败30s, 被移除失败列表"));
    // Ten minutes leave room for about ten retries at one a minute, yet the requests stop at
    // three, the same number as the recorded failures.
    ads.Run(10 * 60000);
    EXPECT_EQ(ads.device().loadRequests().size(), 3u);
    EXPECT_EQ(loader.getLoadFailTimes(*bad), 3);
    EXPECT_LE(ads.timers().Pending(), 2u) << "one pool retry at most, not one per event";
}

TEST(AdLoaders, ALoadThatNeverAnswersIsGivenUpAfterSixtySeconds) {
    AdNetworksScenario scenario = FiveVideoUnits();
    scenario.units["e5"] = AdUnitScenario{.loads = {"never"}};
    // Only e2 ever answers. The first batch e5, e4, e3 therefore hangs, and e2 can be asked for
    // only once that batch is given up.
    scenario.defaults.loads = {"never"};
    scenario.units["e2"] = AdUnitScenario{.loads = {"success"}};
    platform::LogCapture log;
    AdsWorld ads(scenario);
    ads.Run(59000);
    // At 59 s the three silent loads still count as loading, so nothing further has been asked
    // for; the next check is at 61 s, just past the time-out.
    EXPECT_EQ(ads.device().loadRequests().size(), 3u);
    ads.Run(2000);
    EXPECT_TRUE(log.Contains("[admob, Video, e5] 加载超时， 尝试下一家加载"));
    game::ILoader& loader = ads.module().loaders.mLoader();
    const auto& requests = ads.device().loadRequests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "e2"), requests.end());
    ads.Run(1000);
    EXPECT_EQ(Ids(loader.Readys(AdType::Video)), std::vector<std::string>{"e2"});
    // A time-out counts as one failure. The config lists e1 first, but e1 was not in the first
    // batch and cannot have timed out yet, so the front of the pool table is not simply the first
    // unit of the config.
    EXPECT_EQ(loader.getLoadFailTimes(*ads.module().tables.Pool(AdType::Video)->front()), 1);
}

TEST(AdLoaders, ABannerPoolAsksAgainOnlyWhenNothingIsReadyOrLoading) {
    AdNetworksScenario scenario;
    scenario.configText =
        ConfigText({{.pool = 2, .units = {Unit("admob", "b1", 2, 9, 3), Unit("admob", "b2", 2, 9, 2)}}});
    AdsWorld ads(scenario);
    ads.Run(2000);
    EXPECT_EQ(ads.device().loadRequests(), (std::vector<std::string>{"b1", "b2"}));
    // Neither unit has been played, so there is something in hand and the pool must not ask again,
    // although two units are fewer than the three a video pool aims for.
    EXPECT_FALSE(ads.module().loaders.mLoader().NeedCacheNext(AdType::Banner));
}

TEST(AdLoaders, APlayedUnitLeavesTheReadyListAndTheCloseAsksForAReplacement) {
    AdNetworksScenario scenario = FiveVideoUnits();
    AdsWorld ads(scenario);
    ads.Run(2000);
    game::ILoader& loader = ads.module().loaders.mLoader();
    ASSERT_EQ(Ids(loader.Readys(AdType::Video)), (std::vector<std::string>{"e5", "e4", "e3"}));
    Answers answers;
    EXPECT_EQ(game::LAdsAPI::ShowAd(-1, answers.Callback()), game::AdStatus::PLAYING);
    // Long enough for the play to end and be answered; the replacement loads are checked only
    // after the further second below.
    ads.Run(3250);
    EXPECT_EQ(answers.got, std::vector<bool>{true});
    EXPECT_EQ(Ids(loader.Readys(AdType::Video)), (std::vector<std::string>{"e4", "e3"}));
    ads.Run(1000);
    // Skips the first batch of three, leaving what was asked for after the play. e4 and e3 are
    // still ready, so the new batch can hold only e5, e2 and e1.
    const std::vector<std::string> again(ads.device().loadRequests().begin() + 3,
                                         ads.device().loadRequests().end());
    EXPECT_EQ(again, (std::vector<std::string>{"e5", "e2", "e1"}))
        << "played, with plays left: asked again first";
    // One play is counted twice, under the unit's key and under the position's key, both carrying
    // the date so that a new day starts from zero.
    EXPECT_EQ(ads.store().GetInt("2024-05-01_pushitem_Video_app-admob_e5"), 1);
    EXPECT_EQ(ads.store().GetInt("position_-1_2024-05-01"), 1);
}

}  // namespace
