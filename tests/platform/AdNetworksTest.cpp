// The simulated ad networks' scenario: what it reads, and what it does with values it cannot use.
#include <gtest/gtest.h>

#include "platform/Json.h"
#include "platform/device/AdNetworks.h"

namespace platform {
namespace {

TEST(AdNetworksScenario, ReadsUnitsAndKeepsDefaultsForBadValues) {
    // Mixes usable and unusable values in one input, so the checks below show that a bad value
    // costs its own field and not its neighbours.
    const std::optional<Json> ads = ParseJson(R"({
        "config": {"status": 1}, "configMs": 250, "defaultConfig": "{\"status\":1}",
        "networks": ["admob", 7], "vip": true, "bannerHeight": "tall",
        "defaults": {"playMs": 1000, "events": "sometimes"},
        "units": {"u1": {"load": ["fail", "success"], "play": "skip", "events": "late", "lateMs": -5},
                  "u2": {"load": "bogus", "loadMs": "soon"},
                  "u3": 12}})");
    ASSERT_TRUE(ads);
    std::string errors;
    const device::AdNetworksScenario scenario = device::ParseAdNetworksScenario(*ads, &errors);
    // The config is given as an object and the default config as text, yet both end up as the same
    // text.
    EXPECT_EQ(scenario.configText, "{\"status\":1}");
    EXPECT_EQ(scenario.defaultConfigText, "{\"status\":1}");
    EXPECT_EQ(scenario.configMs, 250);
    // The 7 is not a string, so it is dropped while "admob" stays.
    EXPECT_EQ(scenario.networks, (std::set<std::string>{"admob"}));
    EXPECT_TRUE(scenario.vip);
    EXPECT_EQ(scenario.bannerHeight, 120);
    EXPECT_EQ(scenario.defaults.playMs, 1000);
    EXPECT_EQ(scenario.defaults.events, "normal");
    const device::AdUnitScenario& u1 = scenario.Unit("u1");
    EXPECT_EQ(u1.loads, (std::vector<std::string>{"fail", "success"}));
    EXPECT_EQ(u1.play, "skip");
    EXPECT_EQ(u1.events, "late");
    // A negative delay is refused, leaving the 5000 that the unit started with.
    EXPECT_EQ(u1.lateMs, 5000);
    EXPECT_EQ(u1.playMs, 1000) << "units start from the defaults";
    // An unknown load result falls back to a single "success".
    EXPECT_EQ(scenario.Unit("u2").loads, std::vector<std::string>{"success"});
    EXPECT_EQ(scenario.Unit("u2").loadMs, 500);
    // Comparing addresses shows that an unknown unit gets the scenario's own defaults by
    // reference, so the result must not outlive the scenario.
    EXPECT_EQ(&scenario.Unit("nobody"), &scenario.defaults);
    for (const char* fragment :
         {"network name", "bannerHeight", "sometimes", "lateMs", "bogus", "loadMs", "object"})
        EXPECT_NE(errors.find(fragment), std::string::npos) << fragment << "\n" << errors;

    // The error text is optional, and a null config means that the request gets no answer.
    EXPECT_FALSE(device::ParseAdNetworksScenario(Json::parse(R"({"config": null})")).answerConfig);
    std::string none;
    (void)device::ParseAdNetworksScenario(Json::array(), &none);
    EXPECT_FALSE(none.empty());
}

}  // namespace
}  // namespace platform
