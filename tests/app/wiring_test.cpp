// The composition root connects each folder's notices to the folders that count them, and
// hands the lower folders the answers they ask for.

#include "app/Wiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/board/PlatformMgr.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/tasks/AchievementDataManage.h"
#include "services/SDKManager.h"
#include "services/SDKManagerImp.h"
#include "tests/progression/tasks_fixture.h"
#include "ui/core/UIManager.h"

namespace {

using namespace game;

// Raises each notice by hand and reads the achievement it should move, then asks the service side
// for the player's level. AchievementCount answers -1 for a type that the list lacks, so a missing
// achievement fails the check for 0 made before the notice is raised.
int AchievementCount(AchievementType type) {
    for (AchievementAttr* a : AchievementDataManage::Instance()->GetList())
        if (a->type == type) return a->saveData.curnum;
    return -1;
}

TEST(Wiring, EachNoticeReachesTheCounterItFeeds) {
    struct Case {
        std::string notice;
        AchievementType counted;
        // The chapter notice carries 3 and expects 3, so its count takes the number sent. The
        // other notices add 1 for being raised once.
        int expected;
        // Takes the world as an argument because signals belong to a world, and each case makes
        // its own only when the loop reaches it.
        std::function<void(engine::World&)> raise;
    };
    const Case cases[] = {
        {"tower bought", AchievementType::BuyTower, 1,
         [](engine::World& w) { PlatformMgr::Signals(w).towerBought.Emit(); }},
        {"won level shown", AchievementType::FinishMission, 1,
         [](engine::World& w) { UIManager::Signals(w).levelWonShown.Emit(); }},
        {"chapter finished", AchievementType::FinishFirstChapter, 3,
         [](engine::World& w) { CheckPointDataManager::Signals(w).chapterFinished.Emit(3); }},
        {"video watched", AchievementType::WatchAutoADS, 1,
         [](engine::World& w) { SDKManager::Signals(w).videoWatched.Emit(VideoADSType::AutoMerge); }},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps one notice's progress from showing up in the next count.
        economy_test::EconomyWorld game;
        ASSERT_EQ(AchievementCount(c.counted), 0) << c.notice;
        c.raise(game.world());
        EXPECT_EQ(AchievementCount(c.counted), c.expected) << c.notice;
    }
}

TEST(Wiring, TheServicesLearnThePlayersLevelFromTheProgression) {
    economy_test::EconomyWorld game;
    SDKManagerImp answers(game.world());
    EXPECT_EQ(answers.GetGameLevel(true), SDKManagerImp::kMaxGameLevel);
    CheckPointDataManager::Instance()->CurLevel = 37;
    EXPECT_EQ(answers.GetGameLevel(false), 37);
    // CurLevel is still 37 at this point, so the 1 below comes from the missing answer and not
    // from the stored level.
    IPlayerProgress::Set(game.world(), nullptr);
    EXPECT_EQ(answers.GetGameLevel(false), 1) << "without an answer the SDK hears level 1";
}

}  // namespace
