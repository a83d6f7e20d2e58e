// Fetching and applying the configuration on the simulated device: the fall-back from the
// device's answer to the cached copy to the device's default, the retries, and what reaches
// the tables.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace ads_test;

// The two configurations differ only in the unit's name, so the name found in the table tells
// which source was used.
const std::string kDeviceConfig = ConfigText({{.pool = 1, .units = {Unit("admob", "device-unit", 1, 5, 5)}}});
const std::string kDefaultConfig =
    ConfigText({{.pool = 1, .units = {Unit("admob", "default-unit", 1, 5, 5)}}});

std::string FirstVideoUnit(AdsWorld& ads) {
    const auto* pool = ads.module().tables.Pool(AdType::Video);
    return pool && !pool->empty() ? pool->front()->mAdUnitID : std::string("<none>");
}

TEST(AdConfigFetch, FallsBackFromTheDeviceToTheCacheToTheDefault) {
    // One store outlives the four worlds below, so each start finds the cache the one before it
    // left.
    auto store = platform::MakeMemoryStore();
    {
        AdNetworksScenario scenario;
        scenario.configText = kDeviceConfig;
        scenario.defaultConfigText = kDefaultConfig;
        AdsWorld ads(scenario, store.get());
        ads.Run(500);
        EXPECT_EQ(FirstVideoUnit(ads), "device-unit");
        // The answer is cached as the exact text received, not as a text rebuilt from the parsed
        // form.
        EXPECT_EQ(store->GetString("ad_config_cache_pre"), kDeviceConfig);
    }
    {
        // The device answers nothing: the cached copy serves.
        AdNetworksScenario scenario;
        scenario.defaultConfigText = kDefaultConfig;
        AdsWorld ads(scenario, store.get());
        ads.Run(500);
        EXPECT_EQ(FirstVideoUnit(ads), "device-unit");
    }
    {
        // A damaged answer must not replace the good cached copy.
        AdNetworksScenario scenario;
        // Cut off inside the data list, so it cannot be read as JSON although it begins like a
        // good answer.
        scenario.configText = "{\"status\": 1, \"data\": [";
        scenario.defaultConfigText = kDefaultConfig;
        // Declared before the world, so lines written while the module starts are captured too.
        platform::LogCapture log;
        AdsWorld ads(scenario, store.get());
        ads.Run(500);
        EXPECT_EQ(FirstVideoUnit(ads), "device-unit");
        EXPECT_EQ(store->GetString("ad_config_cache_pre"), kDeviceConfig);
        EXPECT_TRUE(log.Contains("广告配置无法解析"));
    }
    // With the cached copy gone and no answer from the device, the default is the only source
    // left.
    store->DeleteKey("ad_config_cache_pre");
    {
        AdNetworksScenario scenario;
        scenario.defaultConfigText = kDefaultConfig;
        AdsWorld ads(scenario, store.get());
        ads.Run(500);
        EXPECT_EQ(FirstVideoUnit(ads), "default-unit");
        EXPECT_FALSE(store->HasKey("ad_config_cache_pre")) << "the default is not cached";
    }
}

// The counter goes up with each request: 1 after the start, 2 and 3 after waits of 30 s. The wait
// after that leaves it at 3 and writes the giving-up line.
TEST(AdConfigFetch, WithNothingAnywhereItAsksThreeTimesThirtySecondsApartThenRefuses) {
    platform::LogCapture log;
    AdsWorld ads(AdNetworksScenario{});
    ads.Run(500);
    EXPECT_EQ(ads.module().helper.mAdReloadTimes, 1);
    ads.Run(30000);
    EXPECT_EQ(ads.module().helper.mAdReloadTimes, 2);
    ads.Run(30000);
    EXPECT_EQ(ads.module().helper.mAdReloadTimes, 3);
    ads.Run(30000);
    EXPECT_EQ(ads.module().helper.mAdReloadTimes, 3);
    EXPECT_TRUE(log.Contains("广告配置重复请求3次， 不再重复请求"));
    // A timer still pending would mean a fourth request is on its way.
    EXPECT_EQ(ads.timers().Pending(), 0u) << "no retry is left running";

    Answers answers;
    // With no table to choose from, the request is refused before ShowAd returns, so the callback
    // has its false without another frame.
    EXPECT_EQ(game::LAdsAPI::ShowAd(-1, answers.Callback()), game::AdStatus::NO_CONFIG);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_TRUE(ads.module().tables.mAdMap.empty());
}

// Two entries of pool 1 end up in one table. Of five units three remain, sorted 12.5, 8, 5; the
// two dropped have eCPM 50 and 40 and would otherwise lead the list.
TEST(AdConfigFetch, PoolsMergeRulesReplaceAndUnitsSortByEcpm) {
    AdNetworksScenario scenario;
    // Unity is left out here, which is why its unit is reported as not implemented.
    scenario.networks = {"admob", "facebook"};
    scenario.configText =
        ConfigText({{.pool = 1,
                     .units = {Unit("admob", "five", 1, 5, 5), Unit("admob", "twelve", 1, 5, 12.5f)},
                     .posControl = "1"},
                    {.pool = 1,
                     .units = {Unit("facebook", "eight", 1, 5, 8), Unit("unity", "unsupported", 1, 5, 50),
                               Unit("admob", "no-plays", 1, 0, 40)},
                     .posControl = "2,3"}},
                   {{.site = -6, .rate = 10, .limit = 3}, {.site = -6, .rate = 20, .limit = 4}});
    platform::LogCapture log;
    AdsWorld ads(scenario);
    ads.Run(200);
    const auto* pool = ads.module().tables.Pool(AdType::Video);
    ASSERT_TRUE(pool);
    std::vector<std::string> order;
    for (const auto& unit : *pool) order.push_back(unit->mAdUnitID);
    EXPECT_EQ(order, (std::vector<std::string>{"twelve", "eight", "five"}));
    // Units of both entries are merged, but the position rule is not: the later "2,3" replaces
    // "1".
    EXPECT_EQ(ads.module().tables.getPosStr(AdType::Video), "2,3");
    ASSERT_TRUE(ads.module().tables.findConvertParam(-6));
    // Site -6 is listed twice and the later entry wins, so the limit is 4 and not 3.
    EXPECT_EQ(ads.module().tables.findConvertParam(-6)->maxPlayTimeOneDay, 4);
    EXPECT_TRUE(log.Contains("没有实现的广告： [unity, Video]"));
    EXPECT_TRUE(log.Contains("==>已经没有播放的次数了, 不添加到缓存池"));
    // PoolSpec's default batch size, stored under the pool number.
    EXPECT_EQ(ads.store().GetInt("batchSize_1"), 3);
}

// The unit "spent" has a limit of 2 and a stored count of 2 for the day, so no plays are left. It
// is never requested, although its eCPM of 9 beats the 3 of "fresh".
TEST(AdConfigFetch, AUnitAtItsDailyLimitIsNotLoadedInThisRun) {
    AdNetworksScenario scenario;
    scenario.configText = ConfigText(
        {{.pool = 1, .units = {Unit("admob", "spent", 1, 2, 9), Unit("admob", "fresh", 1, 2, 3)}}});
    auto store = platform::MakeMemoryStore();
    // The key must match the module's own spelling, including the "app-admob" that Unit builds and
    // the day of the test clock.
    store->SetInt("2024-05-01_pushitem_Video_app-admob_spent", 2);
    AdsWorld ads(scenario, store.get());
    ads.Run(2000);
    EXPECT_EQ(ads.device().loadRequests(), std::vector<std::string>{"fresh"});
}

// Pool 0 is in its table before the word "video", where a type number belongs, stops the parse in
// pool 1. The filled table stays, but loading does not begin for either pool.
TEST(AdConfigFetch, AnAbortedParseKeepsWhatItFilledButLoadsNothing) {
    AdNetworksScenario scenario;
    scenario.configText = ConfigText({{.pool = 0, .units = {Unit("admob", "inter", 0, 5, 5)}},
                                      {.pool = 1, .units = {"admob|a|k|v|video|5|5"}}});
    platform::LogCapture log;
    AdsWorld ads(scenario);
    ads.Run(2000);
    EXPECT_TRUE(log.Contains("解析广告配置报错: "));
    EXPECT_TRUE(ads.module().tables.Pool(AdType::AD));
    EXPECT_FALSE(ads.module().tables.Pool(AdType::Video));
    EXPECT_TRUE(ads.device().loadRequests().empty());
    ASSERT_FALSE(ads.device().ltLogs().empty());
    // Searching back from position 0 can match only at the very start, so 0 means the last message
    // begins with "e2:".
    EXPECT_EQ(ads.device().ltLogs().back().message.rfind("e2:", 0), 0u);
}

}  // namespace
