// Over random configurations and load outcomes, the unit played is always the loaded one
// with the highest eCPM, checked against a plain reference: what the device has loaded and
// announced, with plays left today.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>

#include "tests/ads/ads_fixture.h"

namespace {

using namespace ads_test;

// The scenario for the device together with the test's own record of each unit's eCPM and network,
// keyed by unit id, so the expected winner is worked out without reading the config text back.
struct RandomConfig {
    AdNetworksScenario scenario;
    std::map<std::string, float> ecpm;
    std::map<std::string, std::string> network;
};

// The draws from `rng` happen in a fixed order, so adding, removing or moving one changes every
// later configuration under the same seed.
RandomConfig MakeConfig(std::mt19937& rng) {
    RandomConfig out;
    const char* networks[] = {"admob", "facebook", "unity", "huaweiad"};
    // "success" stands twice, so a drawn outcome succeeds half the time and fails or stays silent
    // a quarter of the time each.
    const char* outcomes[] = {"success", "success", "fail", "never"};
    PoolSpec pool{.pool = 1,
                  .batchSize = 1 + static_cast<int>(rng() % 4),
                  .retryTimes = 1 + static_cast<int>(rng() % 3)};
    const int count = 2 + static_cast<int>(rng() % 7);
    for (int i = 0; i < count; ++i) {
        const std::string id = "u" + std::to_string(i);
        const std::string net = networks[rng() % 4];
        // Few distinct values, so equal eCPMs happen.
        const float ecpm = static_cast<float>(rng() % 6) * 1.5f;
        out.ecpm[id] = ecpm;
        out.network[id] = net;
        pool.units.push_back(Unit(net, id, 1, 1 + static_cast<int>(rng() % 3), ecpm));
        AdUnitScenario behaviour;
        // Default outcomes are dropped first, so the list holds exactly the four drawn below.
        behaviour.loads.clear();
        for (int n = 0; n < 4; ++n) behaviour.loads.push_back(outcomes[rng() % 4]);
        behaviour.loadMs = 100 + static_cast<std::int64_t>(rng() % 3000);
        behaviour.playMs = 500;
        out.scenario.units[id] = behaviour;
    }
    out.scenario.configText = ConfigText({pool});
    return out;
}

TEST(AdHighestEcpm, ThePlayedUnitIsTheBestLoadedOneOverRandomConfigurations) {
    std::mt19937 rng(20240501);
    int played = 0;
    for (int config = 0; config < 60; ++config) {
        RandomConfig random = MakeConfig(rng);
        AdsWorld ads(random.scenario);
        for (int round = 0; round < 25; ++round) {
            ads.Run(static_cast<std::int64_t>(rng() % 8000));
            ads.Settle();
            // An optional rather than 0, because a loaded unit may have an eCPM of 0 and must
            // still count as playable.
            std::optional<float> best;
            for (const auto& [id, ecpm] : random.ecpm) {
                // The date is written out, so the day's play count is found only while the world's
                // clock stays on 1 May 2024.
                const std::string key = "2024-05-01_pushitem_Video_app-" + random.network[id] + "_" + id;
                // The limit comes from the module's own table; a unit that is not in the pool gets
                // 0, which no play count is below, so it is never expected to play.
                const int limit = [&] {
                    for (const auto& unit : *ads.module().tables.Pool(AdType::Video))
                        if (unit->mAdUnitID == id) return unit->mAdUnitLimit;
                    return 0;
                }();
                if (ads.device().IsLoaded(id) && ads.store().GetInt(key) < limit && (!best || ecpm > *best))
                    best = ecpm;
            }
            const std::size_t showsBefore = ads.device().showRequests().size();
            Answers answers;
            const game::AdStatus status = game::LAdsAPI::ShowAd(-1, answers.Callback());
            if (!best) {
                EXPECT_EQ(status, game::AdStatus::NO_READY) << "config " << config << " round " << round;
                continue;
            }
            ASSERT_EQ(status, game::AdStatus::PLAYING) << "config " << config << " round " << round;
            ASSERT_EQ(ads.device().showRequests().size(), showsBefore + 1);
            // The eCPM is compared and not the id: with two loaded units at 4.5 either may be
            // played.
            EXPECT_EQ(random.ecpm[ads.device().showRequests().back()], *best)
                << "config " << config << " round " << round << " played "
                << ads.device().showRequests().back();
            // Playback takes 500 ms, but the wait also has to pass the three seconds in which the
            // pool still counts as playing, or the next round could be refused.
            ads.Run(3100);
            EXPECT_EQ(answers.got, std::vector<bool>{true});
            ++played;
        }
    }
    // At most 60 * 25 = 1500 rounds can play; the floor keeps the test from passing on NO_READY
    // answers alone.
    EXPECT_GT(played, 200) << "the random worlds must actually play";
}

}  // namespace
