/*
 * Checks how level data becomes enemies and when a level counts as won or lost. A single
 * GeneratorTimeline is stepped alone first; the other tests go through the generator of a loaded
 * CombatWorld. There, spawn lines put enemies into the generator's list, kills take them out, and
 * the end of a level shows up in the page counters or the levelEnded signal. Checks for a win
 * therefore need CountResults before the first kill.
 */
#include <vector>

#include "platform/Log.h"
#include "tests/battle/combat_fixture.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"

using namespace game;
using combat_test::CombatWorld;
using combat_test::kFrame;

namespace {

// The vectors run in parallel: entry i of each describes spawn line i. Delays {0.1, 3}, paths {0,
// 1} and types {Normal1, Normal2} mean a Normal1 on path 0 after 0.1 s and a Normal2 on path 1
// after 3 s.
GameLevelData Waves(int levelID, std::vector<float> delay, std::vector<int> num, std::vector<float> interval,
                    std::vector<int> path, std::vector<std::string> type) {
    GameLevelData d;
    d.levelID = levelID;
    d.delay = std::move(delay);
    d.num = std::move(num);
    d.interval = std::move(interval);
    d.path = std::move(path);
    d.eType = std::move(type);
    return d;
}

// Takes the full remaining hp in one hit, so the enemy dies through the normal hit path and the
// generator hears of it.
void Kill(EnemyBase& e) {
    e.OnHit(e.hp, TowerDamageType::Normal, TOWER_TYPE::None, false);
}

}  // namespace

TEST(SpawnLine, SpawnsAfterItsDelayThenEveryInterval) {
    EnemyData record;
    std::vector<float> spawned;
    float now = 0;
    int over = 0;
    // Half a second of delay, three enemies, one second between them, on path 0.
    GeneratorTimeline line(0.5f, 3, 1, 0, EnemyType::Normal1);
    line.SetEnemyAttr(&record)
        .OnCreateEnemy([&](const EnemyData&, int) { spawned.push_back(now); })
        .OnGeneratorOver([&](GeneratorTimeline&) { ++over; });
    // Each step of the countdown may end up to a frame late (it restarts at the interval).
    const float dt = kFrame;
    for (int i = 0; i < 240; ++i) {
        // Advanced before the step, so a spawn is stamped with the end of its frame.
        now += dt;
        line.Step(dt);
    }
    ASSERT_EQ(spawned.size(), 3u);
    // The allowed lateness grows by one frame per spawn, because each restart loses the part of
    // the frame that ran past zero.
    EXPECT_NEAR(spawned[0], 0.5f, 1 * dt + 1e-4f);
    EXPECT_NEAR(spawned[1], 1.5f, 2 * dt + 1e-4f);
    EXPECT_NEAR(spawned[2], 2.5f, 3 * dt + 1e-4f);
    // Stepping goes on well after the third spawn, so this also shows that the end is reported
    // once only.
    EXPECT_EQ(over, 1);

    // A delay that lands exactly on 0 spawns in that frame and again in the next.
    int count = 0;
    // Two steps of 0.25 use up 0.5 without rounding error. The interval of 10 is far longer than
    // the test, so the second spawn can only come from the countdown standing at 0.
    GeneratorTimeline exact(0.5f, 5, 10, 0, EnemyType::Normal1);
    exact.SetEnemyAttr(&record).OnCreateEnemy([&](const EnemyData&, int) { ++count; });
    exact.Step(0.25f);
    exact.Step(0.25f);
    EXPECT_EQ(count, 1);
    exact.Step(0.25f);
    EXPECT_EQ(count, 2);
}

TEST(LevelWaves, WonOnlyWhenEveryLineEndedAndTheLastEnemyDied) {
    CombatWorld w;
    w.LoadScene();
    w.CountResults();
    w.generator().GenerateEnemy(Waves(1, {0.1f, 3}, {1, 1}, {1, 1}, {0, 1}, {"Normal1", "Normal2"}));
    w.Seconds(1);
    ASSERT_EQ(w.generator().Enemies().size(), 1u);
    Kill(*w.generator().Enemies().front());
    EXPECT_EQ(w.pages->wins, 0) << "a line is still waiting";
    EXPECT_FALSE(w.generator().IsLevelGeneratorOver());
    // 3.5 s have now passed in total, beyond the second line's delay of 3 s.
    w.Seconds(2.5f);
    ASSERT_EQ(w.generator().Enemies().size(), 1u);
    EXPECT_TRUE(w.generator().IsLevelGeneratorOver());
    Kill(*w.generator().Enemies().front());
    EXPECT_EQ(w.pages->wins, 1);
}

TEST(LevelWaves, ChallengeIsWonByTheSpecialEnemyAlone) {
    CombatWorld w;
    w.LoadScene();
    w.CountResults();
    CheckPointDataManager::Instance()->SetNowLevelTpye(LEVEL_TYPE::CHALLENGE);
    // After one second both Normal1 and the Special1 are out, while the third line still waits for
    // its 9 s. Killing the Special1 must win although a Normal1 is alive and a line has not begun.
    w.generator().GenerateEnemy(
        Waves(1, {0.1f, 0.1f, 9}, {2, 1, 3}, {0.2f, 1, 1}, {0, 1, 0}, {"Normal1", "Special1", "Normal2"}));
    w.Seconds(1);
    EnemyBase* special = nullptr;
    for (EnemyBase* e : w.generator().Enemies())
        if (e->eType == EnemyType::Special1) special = e;
    ASSERT_NE(special, nullptr);
    Kill(*w.generator().Enemies().front());
    EXPECT_EQ(w.pages->wins, 0);
    Kill(*special);
    EXPECT_EQ(w.pages->wins, 1);
}

TEST(LevelWaves, TwoEnemiesGettingThroughLoseTheLevelOnce) {
    CombatWorld w;
    w.LoadScene();
    int defeats = 0;
    // Declared after the world, so it disconnects before the world is destroyed.
    engine::ScopedConnection listening =
        UIManager::Signals(*w.world).levelEnded.Connect([&](bool won, int) { defeats += won ? 0 : 1; });
    EnemyBase& a = w.Spawn(EnemyType::Normal1, 0);
    EnemyBase& b = w.Spawn(EnemyType::Normal2, 1);
    for (EnemyBase* e : {&a, &b}) {
        const size_t last = e->walk.path.size() - 1;
        // Puts the enemy on its last stretch, 0.01 short of the end. Index, direction and position
        // are set together because the walk uses them together: with 5 points, last is 4 and
        // pathIndex becomes 3.
        e->walk.pathIndex = static_cast<int>(last) - 1;
        e->walk.mDirection = (e->walk.path[last].position - e->walk.path[last - 1].position).Normalized();
        e->transform().SetPosition(e->walk.path[last].position - e->walk.mDirection * 0.01f);
    }
    // Both enemies arrive within these frames, yet the level may end only once.
    w.Step(3);
    EXPECT_EQ(defeats, 1);
    EXPECT_FALSE(DataManager::Instance()->canJump);
    EXPECT_TRUE(w.generator().Enemies().empty()) << "the level's enemies were cleared";
}

TEST(LevelWaves, BadLinesAreLoggedAndSkipped) {
    CombatWorld w;
    w.LoadScene();
    // Must exist before the waves are generated, since the messages are logged during that call.
    platform::LogCapture log;
    w.generator().GenerateEnemy(
        Waves(77, {0.1f, 0.1f, 0.1f}, {1, 1, 1}, {1, 1, 1}, {0, 9, 0}, {"Normal99", "Normal1", "Normal2"}));
    EXPECT_TRUE(log.Contains("level 77, spawn line 0"));
    EXPECT_TRUE(log.Contains("level 77, spawn line 1"));
    ASSERT_EQ(w.generator().curTimelines.size(), 1u);
    w.Seconds(0.5f);
    ASSERT_EQ(w.generator().Enemies().size(), 1u);
    EXPECT_EQ(w.generator().Enemies().front()->eType, EnemyType::Normal2);
}

TEST(LevelWaves, ALevelWithNothingToSpawnIsLoggedAndPassedOnce) {
    // A failed level is replayed: a broken one must pass, or the player never leaves it.
    for (const bool noTable : {false, true}) {
        SCOPED_TRACE(noTable ? "no waves at all" : "every line unusable");
        CombatWorld w;
        w.LoadScene();
        w.CountResults();
        platform::LogCapture log;
        // Two ways to end up with nothing: a level number without data, or data whose lines all
        // fail, here one with a bad path and one with zero enemies.
        if (noTable)
            w.generator().GenerateEnemy(LEVEL_TYPE::Normal, -5);
        else
            w.generator().GenerateEnemy(
                Waves(78, {0.1f, 0.1f}, {1, 0}, {1, 1}, {9, 0}, {"Normal1", "Normal1"}));
        EXPECT_EQ(w.pages->wins, 0) << "not while the level is still starting";
        w.Step();
        EXPECT_EQ(w.pages->wins, 1);
        EXPECT_TRUE(log.Contains(noTable ? "level -5" : "level 78"));
        EXPECT_TRUE(log.Contains("counted as passed"));
        // Another second of frames shows that the pass is not reported again.
        w.Seconds(1);
        EXPECT_EQ(w.pages->wins, 1);
        EXPECT_EQ(w.pages->losses, 0);
    }
}

TEST(LevelWaves, SkillHurtKillsOrdinaryEnemiesAndTakesAShareOfBosses) {
    CombatWorld w;
    w.LoadScene();
    EnemyBase& plain = w.Spawn(EnemyType::Normal1);
    EnemyBase& hidden = w.Spawn(EnemyType::Normal2);
    hidden.walk.state = EnemyState::Hide;
    EnemyBase& boss = w.Spawn(EnemyType::Normal5);
    // The argument is the share of hp a boss loses: 0.2 leaves hpPercent at 0.8. Hidden enemies,
    // which towers skip, are hit as well.
    w.generator().DoSkillHurt(0.2f);
    EXPECT_EQ(plain.State(), EnemyState::Dead);
    EXPECT_EQ(hidden.State(), EnemyState::Dead);
    EXPECT_EQ(boss.State(), EnemyState::Move);
    EXPECT_NEAR(boss.hpPercent, 0.8f, 1e-5);
    // Checked without a step: the dead have left the list by the time the call returns.
    EXPECT_EQ(w.generator().Enemies(), (std::vector<EnemyBase*>{&boss}));
}

TEST(LevelWaves, EndlessBossLevelsCycleTheMarkedBossTemplates) {
    CombatWorld w;
    w.LoadScene();
    EXPECT_EQ(EnemyFactory::Instance()->bosses,
              (std::vector<EnemyType>{EnemyType::Normal5, EnemyType::Normal10, EnemyType::Normal15}));
    CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    struct Case {
        int level;
        const char* boss;
        int path;
    };
    // Every five levels move one boss on, and after the third the cycle starts over, so 1970
    // repeats 1955. Normal10 is the one sent along path 2, and the spawn below confirms that it
    // flies.
    for (const Case& c : {Case{1955, "Normal5", 0}, Case{1960, "Normal10", 2}, Case{1965, "Normal15", 0},
                          Case{1970, "Normal5", 0}}) {
        SCOPED_TRACE(c.level);
        const std::optional<GameLevelData> data = checkpoints->GetEnemyLevelData(LEVEL_TYPE::Normal, c.level);
        ASSERT_TRUE(data.has_value());
        ASSERT_EQ(data->eType.size(), 1u);
        EXPECT_EQ(data->eType[0], c.boss);
        EXPECT_EQ(data->path[0], c.path);
    }
    w.generator().GenerateEnemy(LEVEL_TYPE::Normal, 1960);
    w.Seconds(3);
    ASSERT_EQ(w.generator().Enemies().size(), 1u);
    EXPECT_EQ(w.generator().Enemies().front()->walk.pathType, PathType::Aerial);
}
