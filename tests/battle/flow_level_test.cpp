// Level start with its pop-up hand-off, results once per level, leaving and clearing a
// level, the boss fight on request, boss paths and pausing.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/Wiring.h"
#include "battle/effects/GameAudioManager.h"
#include "battle/waves/Path.h"
#include "battle/waves/ScenePaths.h"
#include "engine/audio/AudioSource.h"
#include "flow_fixture.h"
#include "platform/Log.h"
#include "progression/levels/CheckPointDataManager.h"
#include "ui/core/UiHooks.h"
#include "ui/main/MainPage.h"

namespace {

using flow_test::FlowWorld;
using game::LEVEL_TYPE;

// What the level pop-up was asked for. The start callback is kept uncalled, so the test decides
// when the pop-up is done.
struct PopCall {
    bool boss = false;
    std::function<void()> start;
};

// curLevel is the stored progress and playedLevel the number the generator must receive; the two
// can differ in Coin mode.
struct StartCase {
    LEVEL_TYPE mode;
    int curLevel;
    bool boss;
    int playedLevel;
};

class FlowStart : public ::testing::TestWithParam<StartCase> {};

// Follows one start from StartGame to the pop-up, and from its callback to the generator and the
// battle state. Nothing may be generated until the callback runs.
TEST_P(FlowStart, HandsTheLevelToTheRightPopUpAndStartsItWhenThePopUpIsDone) {
    const StartCase c = GetParam();
    FlowWorld f;
    // Keeps the tutorial out of the way; otherwise it could hold back the start.
    f.data().isNotTeach = true;
    game::CheckPointDataManager::Instance()->nowLevelTpye = c.mode;
    game::CheckPointDataManager::Instance()->CurLevel = c.curLevel;
    std::optional<PopCall> pop;
    f.pages->levelPop = [&pop](bool boss, std::function<void()> start) {
        pop = PopCall{boss, std::move(start)};
    };

    f.flow().StartGame();

    // An assertion and not an expectation, because the lines below dereference pop.
    ASSERT_TRUE(pop.has_value());
    EXPECT_EQ(pop->boss, c.boss);
    EXPECT_TRUE(f.generator.generated.empty()) << "the level waits for the pop-up";
    pop->start();
    ASSERT_EQ(f.generator.generated.size(), 1u);
    EXPECT_EQ(f.generator.generated[0].first, c.mode);
    EXPECT_EQ(f.generator.generated[0].second, c.playedLevel);
    EXPECT_EQ(f.battle().CurLevelID(), c.playedLevel);
    EXPECT_EQ(f.battle().CurlevelType(), c.mode);
    EXPECT_TRUE(f.battle().inLevelBattle);
}

// Normal 10 asks for the boss pop-up and 11 does not. Coin 7 is played as level 5 with the boss
// pop-up, while Coin 3 is played as itself.
INSTANTIATE_TEST_SUITE_P(Levels, FlowStart,
                         ::testing::Values(StartCase{LEVEL_TYPE::Normal, 10, true, 10},
                                           StartCase{LEVEL_TYPE::Normal, 11, false, 11},
                                           StartCase{LEVEL_TYPE::Coin, 7, true, 5},
                                           StartCase{LEVEL_TYPE::Coin, 3, false, 3}));

// No levelPop is set, so the pages call the start callback right away and each StartGame either
// generates at once or is held by the tutorial.
TEST(FlowStart, WithoutAPopUpTheLevelStartsAtOnceAndTheTutorialHoldsLevelOne) {
    FlowWorld f;
    game::DataManager& data = f.data();
    data.isNotTeach = false;
    data.CurStep = game::TeachStep::DoMove;
    f.flow().StartGame();
    EXPECT_TRUE(f.generator.generated.empty()) << "the tutorial starts level 1 itself";

    // At this step the tutorial no longer holds the level, so the same call now generates level 1.
    data.CurStep = game::TeachStep::TowerUp;
    f.flow().StartGame();
    ASSERT_EQ(f.generator.generated.size(), 1u);
    EXPECT_EQ(f.generator.generated[0].second, 1);

    // With the tutorial switched off nothing else would start level 1.
    data.CurStep = game::TeachStep::FirstBuy;
    // The switch outweighs the step: FirstBuy is still set, but the level starts and the count
    // goes from 1 to 2.
    data.isNotTeach = true;
    f.flow().StartGame();
    EXPECT_EQ(f.generator.generated.size(), 2u);
}

TEST(FlowResults, OneResultPerLevelAndNoneWhileLocked) {
    FlowWorld f;
    game::BattleScene& battle = f.battle();
    battle.LevelStart(LEVEL_TYPE::Normal, 4);

    // While locked, a win and a loss are both dropped without side effects: no signal, no clearing
    // of enemies, and canJump stays set. If a dropped result used up canJump, the real one after
    // unlocking would be lost.
    battle.DoLocked(true);
    battle.LevelComplete();
    battle.LevelFail();
    EXPECT_TRUE(f.results.empty());
    EXPECT_TRUE(f.data().canJump) << "a dropped result leaves the next one admitted";
    EXPECT_EQ(f.generator.removeAll, 0);

    battle.DoLocked(false);
    // The first result clears canJump, which makes the next two calls do nothing. That leaves one
    // recorded loss and one RemoveAll out of three calls.
    battle.LevelFail();
    battle.LevelFail();  // a second enemy reaches the end
    battle.LevelComplete();
    ASSERT_EQ(f.results.size(), 1u);
    EXPECT_FALSE(f.results[0]);
    EXPECT_FALSE(f.data().canJump);
    EXPECT_EQ(f.generator.removeAll, 1);
    EXPECT_FALSE(battle.inLevelBattle);

    // The result pop-up admits the next level's result.
    f.data().canJump = true;
    battle.LevelStart(LEVEL_TYPE::Normal, 4);
    battle.LevelComplete();
    ASSERT_EQ(f.results.size(), 2u);
    EXPECT_TRUE(f.results[1]);
    EXPECT_EQ(f.generator.removeAll, 1) << "a win leaves the enemies to the generator";
}

TEST(FlowResults, TheBattleMusicPlaysWhileALevelRunsUnderTheMusicSwitch) {
    FlowWorld f;
    game::BattleScene& battle = f.battle();
    game::GameAudioManager& audio = *game::GameAudioManager::Instance(*f.world);
    ASSERT_NE(audio.MusicSource, nullptr);
    battle.LevelStart(LEVEL_TYPE::Normal, 2);
    EXPECT_EQ(audio.MusicSource->clip, audio.GameBgm);
    EXPECT_EQ(audio.GameBgm, "Sounds/BGM2.wav");
    battle.LevelComplete();
    // Ending the level switches the source back to the menu clip.
    EXPECT_EQ(audio.MusicSource->clip, audio.UIBgm);

    // With the music switched off nothing starts.
    audio.SetGameMusic(false);
    // Admits another result, so that the LevelFail below is handled and not dropped as a repeat.
    f.data().canJump = true;
    battle.LevelStart(LEVEL_TYPE::Normal, 3);
    // The clip is still the one left by the finished level: with music off, starting a level does
    // not even swap it.
    EXPECT_EQ(audio.MusicSource->clip, audio.UIBgm);
    battle.LevelFail();
    EXPECT_EQ(audio.MusicSource->clip, audio.UIBgm);
}

// The removeAll counter runs through the whole test: 1 after leaving, 2 after clearing the scene,
// 3 after the boss request. A call added or lost at any stage shifts the later numbers.
TEST(FlowResults, LeavingClearingAndTheBossFightOnRequest) {
    FlowWorld f;
    f.LoadChapter();
    f.data().isNotTeach = true;
    game::BattleScene& battle = f.battle();
    battle.LevelStart(LEVEL_TYPE::Normal, 9);

    battle.LevelExit();
    EXPECT_FALSE(battle.inLevelBattle);
    EXPECT_EQ(f.generator.removeAll, 1);
    EXPECT_TRUE(f.results.empty()) << "leaving is no result";

    battle.ClearScene();
    EXPECT_EQ(f.generator.removeAll, 2);
    EXPECT_TRUE(game::PlatformMgr::Instance()->allPlatforms.empty());

    // The boss button: PassLevel 10 while playing 9 moves to the boss and starts it.
    f.LoadChapter();
    auto* checkpoints = game::CheckPointDataManager::Instance();
    checkpoints->PassLevel = 10;
    checkpoints->CurLevel = 9;
    battle.LevelStart(LEVEL_TYPE::Normal, 9);
    // Optional, to tell a pop-up that was never requested from one requested with false.
    std::optional<bool> bossPop;
    f.pages->levelPop = [&bossPop](bool boss, std::function<void()> start) {
        bossPop = boss;
        // Starts the level inside the pop-up call, so the generator already holds level 10 when
        // DoBossFight returns.
        start();
    };
    f.flow().DoBossFight();
    EXPECT_EQ(checkpoints->CurLevel, 10);
    EXPECT_EQ(bossPop, std::optional<bool>(true));
    EXPECT_EQ(f.generator.removeAll, 3);
    EXPECT_EQ(f.generator.generated.back().second, 10);

    battle.DoSkillHurt(0.25f);
    ASSERT_EQ(f.generator.skillHurts.size(), 1u);
    EXPECT_FLOAT_EQ(f.generator.skillHurts[0], 0.25f);
}

TEST(FlowScene, SetUpFindsPathsAndSkillPointAndAMissingBossPathIsReported) {
    FlowWorld f;
    f.LoadChapter();
    game::BattleScene& battle = f.battle();
    game::ScenePaths* paths = battle.scenePaths();
    ASSERT_NE(paths, nullptr);
    ASSERT_NE(battle.skillPoint(), nullptr);
    EXPECT_EQ(battle.skillPoint()->gameObject().name(), "SkillPoint");
    // Enemies' birth point is taken from the first point of path 0.
    EXPECT_EQ(battle.birthPoint, paths->GetPath(0)->GetPoint(0)->Position());
    EXPECT_FALSE(game::PlatformMgr::Instance()->allPlatforms.empty()) << "the board was built";

    const int aerial = battle.GetBossPathID(game::PathType::Aerial);
    // Stops the test if no path was found, since the ID is used for a lookup next.
    ASSERT_GE(aerial, 0);
    EXPECT_EQ(battle.GetPath(aerial)->pathType, game::PathType::Aerial);
    // The count is one past the last valid ID, and an ID out of range gives null.
    EXPECT_EQ(battle.GetPath(paths->PathCount()), nullptr);

    // Removes the only match by turning every path into a ground one. The lookup must then return
    // -1 and log the wanted type.
    for (game::Path* p : paths->scenePaths) p->pathType = game::PathType::Surficial;
    platform::LogCapture log;
    EXPECT_EQ(battle.GetBossPathID(game::PathType::Aerial), -1);
    EXPECT_TRUE(log.Contains("场景 :0  找不到路径ID + PathType = Aerial"));
}

TEST(FlowWiring, PagesPauseAndResumeTheBattleAndStartLevelsThroughTheLevelFlow) {
    FlowWorld f;
    game::RegisterMainPageComponents(f.world->registry());
    app::WireBattleFlow(*f.world);
    // Uses the real pop-ups in place of the immediate start, because the timing of the boss
    // warning is tested below.
    f.pages->showPopUps = true;
    f.data().isNotTeach = true;
    game::CheckPointDataManager::Instance()->CurLevel = 15;
    (void)f.flow();  // the level flow exists, as it does once the game has started

    game::ui_hooks::PauseGame(*f.world);
    EXPECT_EQ(f.world->time().timeScale, 0);
    EXPECT_TRUE(f.battle().IsPaused());
    EXPECT_TRUE(game::BattleScene::Paused(*f.world));
    // Also needed for the rest of the test: the warning is timed by frames stepped after the time
    // scale is back at 1.
    game::ui_hooks::ContinueGame(*f.world);
    EXPECT_EQ(f.world->time().timeScale, 1);
    EXPECT_FALSE(game::BattleScene::Paused(*f.world));

    // The boss warning holds the level for its two seconds, then starts it.
    game::UiHooks::Of(*f.world).startGame();
    // 60 frames of 1/60 s make one second, still inside the warning. The 70 after them bring the
    // total to 130 frames, about 2.17 s, just past its end.
    f.Step(60);
    EXPECT_TRUE(f.generator.generated.empty());
    f.Step(70);
    ASSERT_EQ(f.generator.generated.size(), 1u);
    EXPECT_EQ(f.generator.generated[0].second, 15);
    EXPECT_TRUE(f.battle().inLevelBattle);
}

}  // namespace
