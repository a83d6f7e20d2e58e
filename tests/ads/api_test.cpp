// The module's edge: the editor, banners, the log switch, timer actions through the
// main-thread queue, the one-shot receivers, and event texts the device should not send.
#include <gtest/gtest.h>

#include <set>

#include "ads/api/AdReceivers.h"
#include "platform/Log.h"
#include "tests/ads/ads_fixture.h"

namespace {

using namespace ads_test;
using game::AdStatus;
using game::LAdsAPI;

// Only the plain game world is opened, with no bridge or device, and the module then reports
// itself as the editor. ShowAd runs the callback before it returns, so nothing is left pending.
TEST(AdApi, TheEditorAnswersTrueAtOnceAndTouchesNoTable) {
    test_support::GameTestWorld game;
    Answers answers;
    EXPECT_EQ(LAdsAPI::ShowAd(-3, answers.Callback()), AdStatus::READY);
    EXPECT_EQ(answers.got, std::vector<bool>{true});
    EXPECT_TRUE(LAdsAPI::hasReadyAd(2, AdType::AD));
    EXPECT_TRUE(LAdsAPI::canPlayToday(2, AdType::AD));
    game::LAdModule* module = LAdsAPI::Module();
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->editor());
    EXPECT_TRUE(module->tables.mAdMap.empty());
    EXPECT_EQ(module->play.PendingCallbacks(), 0u);
}

// A refused banner request still stands: the caller gets false at once, and the banner appears
// when a unit loads later, without a second answer.
TEST(AdApi, ABannerRequestedBeforeAnyLoadsIsShownWhenOneLoads) {
    AdNetworksScenario scenario;
    scenario.configText = ConfigText({{.pool = 2, .units = {Unit("admob", "banner", 2, 99, 1)}}});
    scenario.defaults.loadMs = 2000;
    AdsWorld ads(scenario);
    // Long enough for the configuration to be applied, but short of the 2000 ms a load takes.
    ads.Run(300);
    Answers answers;
    EXPECT_EQ(LAdsAPI::ShowBanner(7, "#ff000000", true, answers.Callback()), AdStatus::NO_READY);
    EXPECT_EQ(answers.got, std::vector<bool>{false});
    EXPECT_TRUE(ads.device().showRequests().empty());
    // Brings the total to 2800 ms, past the load, with no further call to ShowBanner.
    ads.Run(2500);
    EXPECT_EQ(ads.device().showRequests(), std::vector<std::string>{"banner"});
    // The unit that loaded late carries the position and colour given in the earlier request.
    EXPECT_EQ(ads.module().banner.mCurrentBannerItem->mAdUnitID, "banner");
    EXPECT_TRUE(ads.module().banner.mCurrentBannerItem->bottom);
    EXPECT_EQ(ads.module().banner.mCurrentBannerItem->bgColor, "#ff000000");
    EXPECT_EQ(answers.got.size(), 1u) << "the caller was answered once";
    // Hiding also withdraws the standing request, so the flag that let the late banner appear is
    // down again.
    LAdsAPI::HideBanner();
    EXPECT_FALSE(ads.module().banner.isBannerShowRequest);
}

// A new LogHelper starts with the switch off; then logI and logE are silent and only logEAlways
// writes.
TEST(AdApi, WithTheLogSwitchOffOnlyFormattedErrorsAreWritten) {
    test_support::GameTestWorld game;
    game::LogHelper log;
    platform::LogCapture capture;
    log.logI("info line");
    log.logE("plain error");
    log.logEAlways("formatted error");
    EXPECT_FALSE(capture.Contains("info line"));
    EXPECT_FALSE(capture.Contains("plain error"));
    EXPECT_TRUE(capture.Contains("formatted error"));
    // The switch is read at each call, so the same helper writes the same line from here on.
    log.openLog = true;
    log.logI("info line");
    EXPECT_TRUE(capture.Contains("info line"));
}

TEST(AdApi, TimerActionsThatFireTogetherRunOnePerFrame) {
    AdsWorld ads(AdNetworksScenario{.answerConfig = false});
    // Empties the start-up queue, so the frames counted below are not spent on other actions.
    ads.Settle();
    int ran = 0;
    for (int i = 0; i < 10; ++i) ads.module().WaitForMillSeconds(1000, [&] { ++ran; });
    // All ten actions fall due here but are only queued; none runs before the world steps.
    ads.timers().Advance(1000);
    for (int frame = 1; frame <= 10; ++frame) {
        // A step of zero time still takes one action from the queue, so after frame 4 `ran` is 4.
        ads.world().Step(0);
        EXPECT_EQ(ran, frame);
    }
}

TEST(AdApi, TextReceiversHaveUniqueNamesAndAnswerOnce) {
    AdsWorld ads(AdNetworksScenario{.answerConfig = false});
    std::set<std::string> names;
    // The same prefix goes in five times; a set keeps equal names once, so five entries mean five
    // different names.
    for (int i = 0; i < 5; ++i) names.insert(ads.module().NewReceiverName("getADConfig"));
    EXPECT_EQ(names.size(), 5u);
    std::vector<std::string> got;
    auto& receiver = game::ADStringCallback::newInstance(ads.world(), *names.begin(),
                                                         [&](std::string text) { got.push_back(text); });
    // Keeps the receiver alive after its first answer, so the second call tests the one-shot rule
    // on an object that still exists.
    receiver.autoDestroy = false;
    receiver.OnResult("one");
    receiver.OnResult("two");
    EXPECT_EQ(got, std::vector<std::string>{"one"});
}

// Feeds each event method an empty text, garbage, an unknown unit and a loaded unit that nobody
// asked to show, then checks that neither the ready list nor the play counters moved.
TEST(AdApi, EventsNobodyAskedForAreLoggedAndIgnored) {
    AdNetworksScenario scenario;
    scenario.configText = ConfigText({{.pool = 1, .units = {Unit("admob", "v1", 1, 9, 1)}}});
    AdsWorld ads(scenario);
    // Lets v1 load through the normal path, so the `known` text below names a unit that really is
    // ready.
    ads.Run(1000);
    game::ILoader& loader = ads.module().loaders.mLoader();
    ASSERT_EQ(loader.Readys(AdType::Video).size(), 1u);
    platform::LogCapture log;
    const std::string known = R"({"revert": {"channel": "admob", "unit": "v1", "unitType": 1, "pool": 1}})";
    const std::string stranger =
        R"({"revert": {"channel": "admob", "unit": "zz", "unitType": 1, "pool": 1}})";
    for (const char* method : {"onLoadSuccess", "onPlaySuccess", "onStartShow", "onClose", "onPlayFail"}) {
        for (const std::string& text : {std::string(), std::string("garbage"), stranger, known}) {
            // Deliver returns true for a method name it knows, whatever the text holds; the text's
            // faults only reach the log.
            EXPECT_TRUE(game::LoadEvents::Deliver(ads.module(), method, text));
        }
    }
    // The text is the good one here, so false can come only from the method name.
    EXPECT_FALSE(game::LoadEvents::Deliver(ads.module(), "onSomethingElse", known));
    EXPECT_TRUE(log.Contains("names no pool, ignored"));
    EXPECT_TRUE(log.Contains("answers no show request, ignored"));
    EXPECT_EQ(loader.Readys(AdType::Video).size(), 1u) << "a doubled load is one ready unit";
    // The key joins the test clock's day, the ad type, the app id and the unit, the same key that
    // holds a unit to its daily limit.
    EXPECT_EQ(ads.store().GetInt("2024-05-01_pushitem_Video_app-admob_v1"), 0) << "no play was counted";
    EXPECT_EQ(ads.store().GetInt("position_0_2024-05-01"), 0);
}

}  // namespace
