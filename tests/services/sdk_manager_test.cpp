// The services manager: one result per advertisement request, the game paused meanwhile,
// the daily allowance per placement, purchases, prices and the other SDK doors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "progression/tasks/AchievementDataManage.h"
#include "progression/tasks/DailyTaskManage.h"
#include "sdk/KorvoSDK.h"
#include "services/SDKManager.h"
#include "tests/progression/tasks_fixture.h"

namespace {

using namespace game;
using economy_test::EconomyWorld;

// An ad module that keeps the handlers so the test decides when and how often they answer.
struct HeldAds {
    // Each entry keeps the position asked for and the handler, which a test may call late, twice
    // or not at all.
    std::vector<std::pair<int, std::function<void(bool)>>> requests;
    void Install() {
        // Nothing is answered here, so ShowADS returns with its request still open.
        KorvoSDK::SetAdModule([this](int position, std::function<void(bool)> handler) {
            requests.emplace_back(position, std::move(handler));
        });
    }
};

struct Results {
    // Entries are in the order the answers came, which need not be the order of the requests.
    std::vector<bool> got;
    SDKManager::ResultCallback Callback() {
        return [this](bool ok) { got.push_back(ok); };
    }
};

int AchievementCount(AchievementType type) {
    for (AchievementAttr* a : AchievementDataManage::Instance()->GetList())
        if (a->type == type) return a->saveData.curnum;
    // A type missing from the list gives -1, so it cannot pass for an achievement still at 0.
    return -1;
}

TEST(SDKManagerAds, PausesTheGameAndAnswersOnceEvenWhenTheSdkAnswersTwice) {
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    std::vector<bool> sound;
    services->pauseSound = [&](bool paused) { sound.push_back(paused); };
    HeldAds ads;
    ads.Install();
    Results results;
    game.world().SetTimeScale(0.5f);
    // The allowance is compared with its value before the request, so the test does not depend on
    // the configured number.
    const int before = services->GetADSNum(VideoADSType::DoubleAttack);

    services->ShowADS(VideoADSType::DoubleAttack, results.Callback());
    ASSERT_EQ(ads.requests.size(), 1u);
    // The placement's own number is passed to the ad module as the position.
    EXPECT_EQ(ads.requests[0].first, -1);
    EXPECT_EQ(game.world().time().timeScale, 0.0f);
    EXPECT_EQ(sound, (std::vector<bool>{true}));
    EXPECT_TRUE(results.got.empty());

    platform::LogCapture log;
    ads.requests[0].second(true);
    // The contradicting second answer must not change the result, resume the sound again or take
    // another view from the allowance.
    ads.requests[0].second(false);
    EXPECT_EQ(results.got, (std::vector<bool>{true}));
    EXPECT_TRUE(log.Contains("is ignored"));
    EXPECT_EQ(game.world().time().timeScale, 0.5f);
    EXPECT_EQ(sound, (std::vector<bool>{true, false}));
    EXPECT_EQ(services->GetADSNum(VideoADSType::DoubleAttack), before - 1);
    // The key is the placement number appended to ADSNUM, so -1 gives ADSNUM-1. The default of 99
    // would show that nothing was stored.
    EXPECT_EQ(game.store().GetInt("ADSNUM-1", 99), before - 1);
    // One watched ad counts for the general achievement and for the one of its placement, and
    // leaves the others alone.
    EXPECT_EQ(AchievementCount(AchievementType::WatchADS), 1);
    EXPECT_EQ(AchievementCount(AchievementType::WatchAttackADS), 1);
    EXPECT_EQ(AchievementCount(AchievementType::WatchAutoADS), 0);
    EXPECT_EQ(DailyTaskManage::Instance()->GetData(1)->saveData.curNum, 1);
}

TEST(SDKManagerAds, ARequestWithNoAnswerTimesOutAsNotWatched) {
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    HeldAds ads;
    ads.Install();
    Results results;
    const int before = services->GetADSNum(-6);
    services->ShowADS(VideoADSType::BoxPageMore, results.Callback());
    // This stops one second short of the limit; the 2 s run below crosses it. The scale is 0
    // throughout, so the countdown has to run on unscaled time.
    game.Run(static_cast<float>(SDKManager::kAdTimeoutSeconds) - 1.0f);
    EXPECT_TRUE(results.got.empty()) << "still waiting";
    EXPECT_EQ(game.world().time().timeScale, 0.0f);

    platform::LogCapture log;
    game.Run(2.0f);
    EXPECT_EQ(results.got, (std::vector<bool>{false}));
    EXPECT_TRUE(log.Contains("reported as not watched"));
    EXPECT_EQ(game.world().time().timeScale, 1.0f);
    EXPECT_EQ(services->PendingAds(), 0u);

    // The module still holds the handler after the timeout. Calling it must neither add a second
    // result nor use up a view.
    ads.requests[0].second(true);  // far too late
    EXPECT_EQ(results.got, (std::vector<bool>{false}));
    EXPECT_EQ(services->GetADSNum(-6), before);
}

TEST(SDKManagerAds, OverlappingRequestsRestoreTheFirstTimeScale) {
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    HeldAds ads;
    ads.Install();
    Results results;
    // The second request below is made when the scale is already 0. Saving that value as the one
    // to restore would leave the game frozen, so the 2.0 from before the first request has to win.
    game.world().SetTimeScale(2.0f);
    services->ShowADS(-1, results.Callback());
    services->ShowADS(-2, results.Callback());
    // Answered in reverse order: the pause holds until no request is open, and the results false
    // and then true show that each handler reached its own request.
    ads.requests[1].second(false);
    EXPECT_EQ(game.world().time().timeScale, 0.0f) << "the first still plays";
    ads.requests[0].second(true);
    EXPECT_EQ(results.got, (std::vector<bool>{false, true}));
    EXPECT_EQ(game.world().time().timeScale, 2.0f);
}

TEST(SDKManagerAds, APageClosedWhileItsAdPlaysKeepsTheScaleItSet) {
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    HeldAds ads;
    ads.Install();
    Results results;
    // The scale found at the request is 0, so putting back the saved value without looking would
    // stop the battle for good.
    game.world().SetTimeScale(0);  // the page that asks for the ad pauses the battle
    services->ShowADS(-1, results.Callback());
    // A scale changed while the ad plays belongs to whoever set it, and the end of the ad must
    // leave it alone.
    game.world().SetTimeScale(1);  // and is closed before the ad ends
    ads.requests[0].second(true);
    EXPECT_EQ(game.world().time().timeScale, 1.0f) << "the battle must not freeze";
}

TEST(SDKManagerAds, InterstitialsCountNothingAndTheEditorCompletesAds) {
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    services->ShowADS(InterADSType::TowerPage);  // the editor answers at once
    EXPECT_EQ(game.world().time().timeScale, 1.0f);
    EXPECT_EQ(AchievementCount(AchievementType::WatchADS), 0);
    // A video would store its allowance under a key of this form; an interstitial must not create
    // one.
    EXPECT_FALSE(game.store().HasKey("ADSNUM2"));

    Results results;
    // The editor result is a shared setting: it decides the next request, and the line further
    // down sets it back to true.
    KorvoSDK::SetEditorAdResult(false);
    services->ShowADS(VideoADSType::OfflineGold, results.Callback());
    KorvoSDK::SetEditorAdResult(true);
    services->ShowADS(VideoADSType::OfflineGold, results.Callback());
    EXPECT_EQ(results.got, (std::vector<bool>{false, true}));
    // Two ads were asked for, and only the one that ended as watched is counted.
    EXPECT_EQ(AchievementCount(AchievementType::WatchADS), 1);
}

TEST(SDKManagerCounters, AllowancesDefaultsAndTheDailyReset) {
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    // The index is the placement number without its minus sign, so placement -9 reads entry 9,
    // which is 2. Entry 0 belongs to no placement.
    services->adsVideoNum = {0, 4, 4, 4, 2, 2, 1, 2, 2, 2};
    struct Case {
        int placement;
        int expected;
    };
    // Placements outside the table get 1: -10 and -42 lie past its end, and 3 is not negative.
    const Case defaults[] = {{-1, 4}, {-6, 1}, {-9, 2}, {-10, 1}, {-42, 1}, {3, 1}};
    for (const Case& c : defaults) {
        // A stored count would hide the default, so the key is removed first.
        game.store().DeleteKey("ADSNUM" + std::to_string(c.placement));
        EXPECT_EQ(services->GetADSNum(c.placement), c.expected) << c.placement;
    }

    services->ShowADS(VideoADSType::BoxPageMore);
    services->ShowADS(VideoADSType::BoxPageMore);
    // Placement -6 starts at its default of 1, and two watched ads take it through 0 to -1.
    EXPECT_EQ(game.store().GetInt("ADSNUM-6", 99), -1) << "no lower bound";

    // With the keys gone, a value found below can only have been written by DailyRefresh.
    for (int i = 1; i <= 9; ++i) game.store().DeleteKey("ADSNUM-" + std::to_string(i));
    services->DailyRefresh();
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(game.store().GetInt("ADSNUM-" + std::to_string(i), 99),
                  services->adsVideoNum[static_cast<std::size_t>(i)]);
    // The refresh starts at placement -1, so entry 0 of the table leaves no key in either
    // spelling.
    EXPECT_FALSE(game.store().HasKey("ADSNUM0"));
    EXPECT_FALSE(game.store().HasKey("ADSNUM-0"));
}

TEST(SDKManagerCounters, TheTestSwitchAnswersFiveAndLetsEveryRequestSucceed) {
#ifdef NDEBUG
    GTEST_SKIP() << "the test switch works in debug builds only";
#endif
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    EXPECT_FALSE(services->isTest) << "off by default";
    services->isTest = true;
    HeldAds ads;
    ads.Install();
    // Purchases are set to fail and ads are held unanswered, so both successes below can come only
    // from the switch.
    KorvoSDK::SetEditorChargeResult(false);
    Results results;
    services->ShowADS(VideoADSType::StoreGolds, results.Callback());
    services->BuyByMoney(1, results.Callback());
    EXPECT_EQ(results.got, (std::vector<bool>{true, true}));
    EXPECT_TRUE(ads.requests.empty()) << "no platform call";
    // The switch replaces the stored allowance with a fixed 5, even after a request has succeeded.
    EXPECT_EQ(services->GetADSNum(VideoADSType::StoreGolds), 5);
}

TEST(SDKManagerPurchases, EditorPurchasesSucceedOrFailAsSetAndUnknownIdsFail) {
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    Results results;
    // One capture serves both purchases, since success and failure log different texts.
    platform::LogCapture log;
    services->BuyByMoney(2, results.Callback());
    EXPECT_TRUE(log.Contains("计费成功"));
    KorvoSDK::SetEditorChargeResult(false);
    services->BuyByMoney(2, results.Callback());
    EXPECT_TRUE(log.Contains("计费失败"));
    KorvoSDK::SetEditorChargeResult(true);
    // The editor is set to succeed again, so this failure comes from the unknown charge id.
    services->BuyByMoney(777, results.Callback());
    EXPECT_EQ(results.got, (std::vector<bool>{true, false, false}));
}

TEST(SDKManagerPurchases, PricesAndTheOtherDoors) {
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    // The local price is the configured one with a dollar sign; the price by charge id prefers the
    // store's details and reads "$ null" when the id is unknown.
    EXPECT_EQ(services->GetLocalPayPrice(1), "$0.99");
    EXPECT_EQ(services->GetChargeIDPrice(1), "USD 0.99") << "the editor's store details";
    EXPECT_EQ(services->GetChargeIDPrice(999), "$ null");
    // The editor has no remote value for this key, so the caller's default comes back.
    EXPECT_EQ(services->GetSeverString("isCode", "1"), "1");
    EXPECT_EQ(services->GetUserName(), "123456789");

    // The callback runs inside GetCDKey, so the counter can be checked straight after the call.
    int answers = 0;
    services->GetCDKey("CODE",
                       [&](const std::string& data, const std::optional<std::vector<GRewardItem>>& items) {
                           ++answers;
                           EXPECT_TRUE(data.empty());
                           EXPECT_FALSE(items.has_value());
                       });
    EXPECT_EQ(answers, 1) << "every desktop code fails at once";

    platform::LogCapture log;
    // Without a device the exit is logged and becomes a quit request on the world.
    services->ExitGame();
    EXPECT_TRUE(log.Contains("退出游戏"));
    EXPECT_TRUE(game.world().quitRequested());
}

}  // namespace
