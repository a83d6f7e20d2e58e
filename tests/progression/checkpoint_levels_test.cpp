// Level progression: chapters (configured and endless), advance and roll-back, the boss
// challenge, special modes and the way back to the normal level.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Signal.h"
#include "platform/Log.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/levels/LevelScenes.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::Checkpoints;
using progression_test::GameWorld;

// A world whose saved normal level (and passed level) is `level`.
void StartAt(GameWorld& game, int level, int passLevel = 0) {
    // The saved levels are put in the store before the restart, so the managers of the new world
    // read them as a later start of the game would.
    game.store().SetInt("CHECKPOINT_CUR_KEY", level);
    // A passLevel of 0 means the same as level: StartAt(game, 10) stores 10 and 10, StartAt(game,
    // 11, 12) stores 11 and 12. A stored pass level of 0 therefore has to be written directly, as
    // the damaged-levels test does.
    game.store().SetInt("CHECKPOINT_PASS_KEY", passLevel ? passLevel : level);
    // The restart replaces the world, so take manager pointers and references after StartAt, not
    // before.
    game.Restart();
}

TEST(Chapters, NormalLevelsAtChapterEdgesAndEndless) {
    GameWorld game;
    struct Case {
        int level;
        int chapter;
        const char* scene;
        int start;
        int end;
    };
    // Configured chapters vary in length (1 to 50, then 51 to 110), while the endless ones from
    // 1951 on span 100 levels and repeat five scenes. Level 2450 is (2450 - 1951) / 100 = 4
    // chapters past chapter 21, so chapter 25; level 2451 is 5 past it, so chapter 26, which
    // starts again at YongChi_1.
    const Case cases[] = {
        {1, 1, "YongChi_1", 1, 50},          {50, 1, "YongChi_1", 1, 50},
        {51, 2, "BingYuan", 51, 110},        {1950, 20, "JiaoWai_4", 1831, 1950},
        {1951, 21, "YongChi_1", 1951, 2050}, {2050, 21, "YongChi_1", 1951, 2050},
        {2051, 22, "BingYuan", 2051, 2150},  {2350, 24, "TaiKong", 2251, 2350},
        {2450, 25, "JiaoWai", 2351, 2450},   {2451, 26, "YongChi_1", 2451, 2550},
        {2550, 26, "YongChi_1", 2451, 2550}, {2551, 27, "BingYuan", 2551, 2650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        std::optional<CheckPointData> chapter = Checkpoints().GetChapter(LEVEL_TYPE::Normal, c.level);
        // An ASSERT is needed here because the checks below dereference the optional.
        ASSERT_TRUE(chapter);
        EXPECT_EQ(chapter->chapter, c.chapter);
        EXPECT_EQ(chapter->sceneStr, c.scene);
        EXPECT_EQ(chapter->startLevel, c.start);
        EXPECT_EQ(chapter->endLevel, c.end);
    }
    // Levels count from 1, so 0 belongs to no chapter and gives an empty result rather than
    // chapter 1.
    EXPECT_FALSE(Checkpoints().GetChapter(LEVEL_TYPE::Normal, 0));
    // The answer is true for the last level of a chapter, not for the first level of the next: 50
    // yes, 49 no. 1950 is the step from the configured to the endless chapters, and 2050 the step
    // between two endless ones.
    EXPECT_TRUE(Checkpoints().IsNextChapter(50));
    EXPECT_FALSE(Checkpoints().IsNextChapter(49));
    EXPECT_TRUE(Checkpoints().IsNextChapter(1950));
    EXPECT_TRUE(Checkpoints().IsNextChapter(2050));
}

TEST(Chapters, SpecialModesHaveOneLevelChapters) {
    GameWorld game;
    struct Case {
        LEVEL_TYPE type;
        const char* scene;
    };
    // Level 3 is asked for in each mode, so chapter number, start and end must all be 3 and just
    // the scene differs.
    for (const Case& c : {Case{LEVEL_TYPE::Coin, "Orgrimmar1"}, Case{LEVEL_TYPE::PVP, "JinBiGuan"},
                          Case{LEVEL_TYPE::CHALLENGE, "Orgrimmar2"}}) {
        std::optional<CheckPointData> chapter = Checkpoints().GetChapter(c.type, 3);
        ASSERT_TRUE(chapter);
        EXPECT_EQ(chapter->sceneStr, c.scene);
        EXPECT_EQ(chapter->chapter, 3);
        EXPECT_EQ(chapter->startLevel, 3);
        EXPECT_EQ(chapter->endLevel, 3);
    }
    // Normal is not a special mode: asking for it yields an empty result and a log line, whose
    // text is matched literally.
    platform::LogCapture log;
    EXPECT_FALSE(CheckPointDataManager::GetSpecialLevel(LEVEL_TYPE::Normal, 3));
    EXPECT_TRUE(log.Contains("未知的特殊关卡模式"));
}

TEST(LevelProgress, WinningTheLastConfiguredLevelEntersTheEndlessChapters) {
    GameWorld game;
    StartAt(game, 1950);
    EXPECT_EQ(Checkpoints().GetNormalChapterStr(), "JiaoWai_4");
    // The win is reported to the player manager, and the checks below read the checkpoint manager,
    // so this also covers the call passing from one to the other.
    PlayerDataManage::Instance()->LevelUp(false);
    EXPECT_EQ(Checkpoints().CurLevel, 1951);
    EXPECT_EQ(Checkpoints().PassLevel, 1951);
    EXPECT_EQ(Checkpoints().GetCurChapterID(), 21);
    EXPECT_EQ(Checkpoints().GetCurChapterStr(), "YongChi_1");
    // The advance must already be in the store here, with no restart or explicit save in between.
    EXPECT_EQ(game.store().GetInt("CHECKPOINT_CUR_KEY"), 1951);
    EXPECT_EQ(game.store().GetInt("CHECKPOINT_PASS_KEY"), 1951);
}

TEST(LevelProgress, ALostBossRollsBackUntilTheBossIsChallenged) {
    GameWorld game;
    StartAt(game, 10);
    PlayerDataManage* player = PlayerDataManage::Instance();
    // Losing boss level 10 steps the current level back to 9 and raises the stored isFailed flag.
    // The pass level stays at 10, which is what the later challenge returns to.
    player->Failed();
    EXPECT_EQ(Checkpoints().CurLevel, 9);
    EXPECT_EQ(game.store().GetInt("isFailed"), 1);
    EXPECT_EQ(game.store().GetInt("CHECKPOINT_CUR_KEY"), 9);

    player->LevelUp(false);  // winning level 9 again replays it
    EXPECT_EQ(Checkpoints().CurLevel, 9);
    EXPECT_EQ(Checkpoints().PassLevel, 10);

    game.Restart();  // the flag and both levels survive a restart
    // The old pointer belonged to the world that Restart dropped, so the manager is fetched again.
    player = PlayerDataManage::Instance();
    EXPECT_EQ(player->Level(), 9);
    // The argument true asks for the boss: it clears isFailed and moves from 9 to 10. With the
    // flag down, the plain win that follows advances to 11, where the same call under a raised
    // flag stayed at 9.
    player->LevelUp(true);  // the boss button
    EXPECT_EQ(game.store().GetInt("isFailed"), 0);
    EXPECT_EQ(Checkpoints().CurLevel, 10);
    player->LevelUp(false);
    EXPECT_EQ(Checkpoints().CurLevel, 11);
    EXPECT_EQ(Checkpoints().PassLevel, 11);
}

TEST(LevelProgress, LosingAnOrdinaryLevelKeepsIt) {
    GameWorld game;
    // Level 12 is no boss level, so a loss neither steps back nor raises the flag.
    StartAt(game, 12);
    PlayerDataManage::Instance()->Failed();
    EXPECT_EQ(Checkpoints().CurLevel, 12);
    EXPECT_EQ(game.store().GetInt("isFailed"), 0);
}

TEST(LevelProgress, BossChallengeNeedsABossPassLevel) {
    GameWorld game;
    // The current and pass levels differ so that the log shows which one is tested: the refusal
    // names PassLevel 12, and the current level stays at 11.
    StartAt(game, 11, 12);
    platform::LogCapture log;
    EXPECT_FALSE(Checkpoints().GoToBossChallenge());
    EXPECT_TRUE(log.Contains("前进到BOSS关失败 PassLevel = 12"));
    EXPECT_EQ(Checkpoints().CurLevel, 11);
}

TEST(LevelProgress, DamagedStoredLevelsAreLoggedAndRepaired) {
    GameWorld game;
    game.store().SetInt("CHECKPOINT_CUR_KEY", -4);
    game.store().SetInt("CHECKPOINT_PASS_KEY", 0);
    game.Restart();
    // The capture opens after the restart but before the first Checkpoints() call, because the
    // stored levels are read, checked and logged on that first access.
    platform::LogCapture log;
    EXPECT_EQ(Checkpoints().CurLevel, 1);
    EXPECT_EQ(Checkpoints().PassLevel, 1);
    EXPECT_TRUE(log.Contains("CHECKPOINT_CUR_KEY holds -4"));
    EXPECT_TRUE(log.Contains("CHECKPOINT_PASS_KEY holds 0"));
    EXPECT_EQ(game.store().GetInt("CHECKPOINT_CUR_KEY"), 1) << "written back corrected";
}

TEST(LevelProgress, AHugeStoredLevelIsClampedSoNothingOverflows) {
    GameWorld game;
    // This is the largest 32-bit int, so adding 1 to it unclamped would overflow. Both stored
    // levels lie above kMaxLevel and are cut down to it.
    game.store().SetInt("CHECKPOINT_CUR_KEY", 2147483647);
    game.store().SetInt("CHECKPOINT_PASS_KEY", 2147483646);
    game.store().SetInt("isFailed", 5);
    game.Restart();
    platform::LogCapture log;
    CheckPointDataManager& cp = Checkpoints();
    EXPECT_EQ(cp.CurLevel, CheckPointDataManager::kMaxLevel);
    EXPECT_EQ(cp.PassLevel, CheckPointDataManager::kMaxLevel);
    // The default of -1 tells a stored 0 from an absent key, so this proves that the repaired flag
    // was written back.
    EXPECT_EQ(game.store().GetInt("isFailed", -1), 0);
    EXPECT_TRUE(log.Contains("isFailed holds no 0 or 1"));
    cp.LevelUp();
    EXPECT_EQ(cp.CurLevel, CheckPointDataManager::kMaxLevel) << "the last level stays the last";
    // The chapter arithmetic has to hold at the very top level too, where an end level is computed
    // from a large start.
    EXPECT_TRUE(cp.GetChapter(LEVEL_TYPE::Normal, cp.CurLevel));
}

TEST(LevelModes, CoinModeCountsItsOwnLevelsAndReturnsToTheNormalOne) {
    GameWorld game;
    StartAt(game, 37);
    CheckPointDataManager& cp = Checkpoints();
    // Coin mode starts at its own level 1 whatever the normal level is; three wins then lead to 4.
    cp.GoToLevel(LEVEL_TYPE::Coin);
    EXPECT_EQ(cp.GetNowLevelTpye(), LEVEL_TYPE::Coin);
    EXPECT_EQ(cp.CurLevel, 1);
    for (int i = 0; i < 3; ++i) cp.LevelUp();
    EXPECT_EQ(cp.CurLevel, 4);
    // Stepping back is tried in coin mode as well, since either direction could leak a coin level
    // into the saved normal level.
    cp.LevelReduce();
    EXPECT_EQ(game.store().GetInt("CHECKPOINT_CUR_KEY"), 37) << "the store never holds a coin level";
    cp.GoToLevel(LEVEL_TYPE::Normal);
    EXPECT_EQ(cp.CurLevel, 37);
    EXPECT_EQ(game.store().GetInt("CHECKPOINT_CUR_KEY"), 37);
}

TEST(LevelModes, RetryInsideAModeKeepsTheNormalLevelToReturnTo) {
    GameWorld game;
    StartAt(game, 37);
    CheckPointDataManager& cp = Checkpoints();
    cp.GoToLevel(LEVEL_TYPE::CHALLENGE);
    EXPECT_EQ(cp.CurLevel, 1);
    // The second switch starts from inside the mode. If it remembered the current level again, the
    // way back would lead to level 1 instead of 37.
    cp.GoToLevel(LEVEL_TYPE::CHALLENGE);  // the retry of the challenge
    cp.GoToLevel(LEVEL_TYPE::Normal);
    EXPECT_EQ(cp.CurLevel, 37);

    // A level won in normal mode is not undone by a redundant switch to normal.
    cp.LevelUp();
    // The earlier return level was 37; restoring it once more here would undo the win that led to
    // 38.
    cp.GoToLevel(LEVEL_TYPE::Normal);
    EXPECT_EQ(cp.CurLevel, 38);

    // Unlike coin and challenge mode, PVP does not start at 1 but keeps the current normal level.
    cp.GoToLevel(LEVEL_TYPE::PVP);
    EXPECT_EQ(cp.CurLevel, 38);
    cp.GoToLevel(LEVEL_TYPE::Normal);
    EXPECT_EQ(cp.CurLevel, 38);
}

TEST(LevelModes, SwitchingByTypeOpensTheLoadingPage) {
    GameWorld game;
    StartAt(game, 20);
    struct Loading final : game::ILevelScenes {
        int shown = 0;
        std::optional<game::EnemyType> BossType(int) override { return std::nullopt; }
        std::optional<int> BossPath(game::EnemyType) override { return std::nullopt; }
        bool ShowBattleLoading() override { return ++shown > 0; }
    };
    auto owned = std::make_unique<Loading>();
    // The reference is taken before the move. Moving the unique_ptr hands over ownership but
    // leaves the object where it is, so the counter stays readable while the world holds it.
    const int& shown = owned->shown;
    game::ILevelScenes::Set(game.world(), std::move(owned));
    // Each call switches the mode and shows one loading page, on the way into the mode and on the
    // way back.
    Checkpoints().GoToLevelByLevelType(LEVEL_TYPE::Coin);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Checkpoints().GetCurChapterStr(), "Orgrimmar1");
    Checkpoints().GoToLevelByLevelType(LEVEL_TYPE::Normal);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Checkpoints().CurLevel, 20);
}

TEST(LevelModes, AChapterFinishIsReported) {
    GameWorld game;
    StartAt(game, 50);
    std::optional<int> finished;
    // The connection must stay in scope for as long as the signal is to be heard. It is declared
    // after finished, so it is destroyed first and the lambda does not outlive the variable it
    // writes.
    engine::ScopedConnection listening =
        CheckPointDataManager::Signals(game.world()).chapterFinished.Connect([&](int chapter) {
            finished = chapter;
        });
    // Going from 50 to 51 reports the chapter just completed, 1, not the one entered. The next
    // win, from 51 to 52, stays inside chapter 2 and must report nothing.
    Checkpoints().LevelUp();
    EXPECT_EQ(finished, 1);
    finished.reset();
    Checkpoints().LevelUp();
    EXPECT_FALSE(finished);
}

}  // namespace
