// Timed boosts on wall-clock time: grants, the cap, a closed game, the daily grant count and
// its bonus, and the video every grant asks for.
#include <gtest/gtest.h>

#include <string>

#include "platform/Json.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/PlayerDataManage.h"
#include "sdk/KorvoSDK.h"
#include "tasks_fixture.h"

namespace {

using namespace game;
using economy_test::EconomyWorld;

// Looks the boost up on every call, so a test asks again after Restart() instead of holding on to
// an earlier reference.
TimeItemAttr& Boost(TimeItemType type) {
    TimeItemAttr* boost = TimeItemManage::Instance()->GetData(type);
    EXPECT_NE(boost, nullptr);
    return *boost;
}

TEST(BoostTime, GrantsAddUpAndTheCapHoldsOnTheTimeLeft) {
    EconomyWorld game;
    TimeItemAttr& damage = Boost(TimeItemType::Damage);
    damage.GetReward(600);
    EXPECT_EQ(damage.GetCoolTime(), 600);
    EXPECT_TRUE(PlayerDataManage::Instance()->IsDoubleDamage());
    game.Pass(100);
    damage.GetReward(600);
    // stayTime is the total granted since startTime, not the time left: 600 + 600 = 1200, and the
    // 100 s already gone leave 1100.
    EXPECT_EQ(damage.saveData.stayTime, 1200);
    EXPECT_EQ(damage.GetCoolTime(), 1100);

    struct Case {
        int stayTime;
        int elapsed;
        int grant;
        int expected;
    };
    // 17500 s granted in all, 3 hours run, 6700 s left: the total passes the cap, so the
    // boost restarts with 5 hours left. Below the cap a grant adds to the time left.
    const Case cases[] = {{17500, 10800, 600, 18000},
                          {18000, 100, 600, 18000},
                          {18000, 0, 600, 18000},
                          {17399, 10800, 600, 7199},
                          {17400, 10800, 600, 18000}};
    // The last two cases sit on either side of the cap. 17399 + 600 = 17999 stays below it and
    // leaves 17999 - 10800 = 7199; 17400 + 600 = 18000 only just reaches it, yet already restarts
    // the boost with the full 18000.
    for (const Case& c : cases) {
        TimeItemAttr& reward = Boost(TimeItemType::Reward);
        // The start is moved back instead of the clock forward, so all cases can share one world;
        // both saved fields are overwritten, which drops the result of the case before.
        reward.saveData.startTime = game.clock().Now().AddSeconds(-c.elapsed).ToString();
        reward.saveData.stayTime = c.stayTime;
        // coolTime is a stored copy of the time left. After saveData is changed by hand it still
        // holds the value of the previous case and has to be refreshed before the grant.
        reward.coolTime = reward.GetCoolTime();
        ASSERT_EQ(reward.coolTime, c.stayTime - c.elapsed);
        reward.GetReward(c.grant);
        EXPECT_EQ(reward.GetCoolTime(), c.expected) << "stay " << c.stayTime << " elapsed " << c.elapsed;
        EXPECT_LE(reward.saveData.stayTime, TimeItemAttr::kMaxStayTime);
    }
}

TEST(BoostTime, AGrantOfOneSecondIsOneOrdinaryGrant) {
    EconomyWorld game;
    TimeItemAttr& merge = Boost(TimeItemType::AutoMerge);
    // The argument 1 does not put one second on the boost: both the boost itself and the manager's
    // own getter show 600.
    merge.GetReward(1);
    EXPECT_EQ(merge.GetCoolTime(), 600);
    EXPECT_FLOAT_EQ(TimeItemManage::Instance()->AutoMergeSecondsLeft(), 600.0f);
}

TEST(BoostTime, RunsDownWhileTheGameIsClosed) {
    EconomyWorld game;
    Boost(TimeItemType::Damage).GetReward(600);
    // The record holds a start and a total rather than a countdown, so time spent with the game
    // closed counts without any code running.
    const std::string saved = game.Text("DOUBLE_ITEM_KEY1");
    const std::optional<platform::Json> json = platform::ParseJson(saved);
    ASSERT_TRUE(json && json->is_object()) << saved;
    EXPECT_EQ((*json)["startTime"], "2024-03-01 09:00:00");
    EXPECT_EQ((*json)["stayTime"], 600);
    EXPECT_EQ((*json)["activeNum"], 1);

    game.clock().Advance(200);
    game.Restart();
    EXPECT_EQ(Boost(TimeItemType::Damage).GetCoolTime(), 400);
    EXPECT_TRUE(PlayerDataManage::Instance()->IsDoubleDamage());

    // 200 + 500 = 700 s have now passed against a stay of 600, so the boost loads with -100. The
    // short run that follows brings it to 0, and the double damage is checked only after that.
    game.clock().Advance(500);
    game.Restart();
    EXPECT_LT(Boost(TimeItemType::Damage).coolTime, 0) << "loads with the time it ran out by";
    game.Run(1.5f);
    EXPECT_EQ(Boost(TimeItemType::Damage).coolTime, 0);
    EXPECT_FALSE(PlayerDataManage::Instance()->IsDoubleDamage());
}

TEST(BoostTime, TheFifthPopupGrantOfTheDayPaysTheBonus) {
    EconomyWorld game;
    CurrencyAttr* diamonds = CurrencyDataManage::Instance()->GetData(CurrencyType::Diamond);
    const float start = diamonds->Count();
    TimeItemManage* boosts = TimeItemManage::Instance();
    int watched = 0;
    for (int grant = 1; grant <= 6; ++grant) {
        boosts->WatchForPopup(TimeItemType::Reward, [&](bool ok) { watched += ok ? 1 : 0; });
        // The count goes 1, 2, 3, 4, 5 and then starts again at 1. The 50 diamonds arrive with the
        // fifth grant, and the sixth adds none, so the total stays at start + 50.
        EXPECT_EQ(Boost(TimeItemType::Reward).saveData.activeNum, grant <= 5 ? grant : 1);
        EXPECT_EQ(diamonds->Count(), start + (grant >= 5 ? 50.0f : 0.0f)) << "grant " << grant;
    }
    EXPECT_EQ(watched, 6);
    // Six grants of 600 s on a clock that has not moved; starting the count again takes nothing
    // from the time.
    EXPECT_EQ(Boost(TimeItemType::Reward).GetCoolTime(), 3600);

    // A full day always lands on the next date, whatever the time of day was.
    game.clock().Advance(24 * 3600);
    game.Restart();
    EXPECT_EQ(Boost(TimeItemType::Reward).saveData.activeNum, 0) << "a new day counts from 0";
}

TEST(BoostTime, EveryButtonGrantAsksForTheVideo) {
    EconomyWorld game;
    KorvoSDK::SetEditorAdResult(false);
    TimeItemManage* boosts = TimeItemManage::Instance();
    int failed = 0;
    // Counts only failures, so the 4 below proves that each of the four calls reached its callback
    // with false. The loop after it shows that a failed video grants no time and does not raise
    // the daily count.
    auto count = [&](bool ok) { failed += ok ? 0 : 1; };
    boosts->WatchForPopup(TimeItemType::Damage, count);
    boosts->WatchForButton(TimeItemType::Damage, count);
    boosts->WatchForButton(TimeItemType::Reward, count);
    boosts->WatchForAutoMerge(count);
    EXPECT_EQ(failed, 4);
    for (TimeItemType type : {TimeItemType::Damage, TimeItemType::Reward, TimeItemType::AutoMerge}) {
        EXPECT_EQ(Boost(type).coolTime, 0);
        EXPECT_EQ(Boost(type).saveData.activeNum, 0);
    }

    KorvoSDK::SetEditorAdResult(true);
    boosts->WatchForButton(TimeItemType::Damage, count);
    boosts->WatchForAutoMerge(count);
    EXPECT_EQ(Boost(TimeItemType::Damage).GetCoolTime(), 600);
    // Only a lower bound taken from the manager's constant, whereas the damage boost must come to
    // exactly 600.
    EXPECT_GE(Boost(TimeItemType::AutoMerge).GetCoolTime(), TimeItemManage::kAutoMergeButtonSeconds);
}

}  // namespace
