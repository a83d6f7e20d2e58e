/*
 * Checks how towers choose, keep and attack targets, and how damage, range and interval are
 * recomputed. Each test builds its own CombatWorld and loads the scene. Targeting tests hold
 * enemies at chosen offsets and then either ask SeekTargetEnemy directly or step the world and
 * read the shoot controller's target. Enemies moved or changed by hand need RefreshSearchPosition
 * before the next query, because the search reads packed copies. Attribute tests write star or
 * switch a doubling on, then compare the tower's numbers with a formula or with the values before.
 */
#include <cmath>
#include <vector>

#include "platform/Random.h"
#include "progression/technology/TechnologyDataManage.h"
#include "tests/battle/combat_fixture.h"

using namespace game;
using combat_test::CombatWorld;

namespace {

double ValueOf(const HugeFloat& h) {
    return h.theDecimal * std::pow(10.0, h.thePow);
}

constexpr int kBattle = 15;  // a battle platform of YongChi_1 at (-0.6, 0, 2.3)

}  // namespace

// Air before ground, then the furthest path index, then the nearest to its next point; a
// full tie keeps the earlier enemy; exactly at the range counts as inside.
TEST(TowerTargeting, PicksByAirPathIndexAndDistance) {
    struct Spec {
        EnemyType type;
        float dx;  // offset from the tower along x
        int pathIndex;
        float toNext;
        EnemyState state = EnemyState::Move;
    };
    struct Case {
        const char* name;
        std::vector<Spec> enemies;
        int expected;  // index into enemies, -1 for none
    };
    // Short names keep the table readable. A also decides the height below: aerial enemies are
    // held 1.6 up, ground ones at 0.
    const EnemyType G = EnemyType::Normal1, A = EnemyType::Normal3;
    // The second and third cases swap the list order, so air has to win both when it comes later
    // and when it is already the best. In the third, a ground enemy at index 6 with 0.1 left still
    // loses to an aerial one at index 0 with 9 left.
    const std::vector<Case> cases = {
        {"full tie keeps the earlier", {{G, 1, 2, 4}, {G, -1, 2, 4}}, 0},
        {"air before a ground enemy further along", {{G, 1, 5, 1}, {A, 1, 0, 9}}, 1},
        {"once air is best, ground is not considered", {{A, 1, 0, 9}, {G, 1, 6, 0.1f}}, 0},
        {"higher path index wins", {{G, 1, 1, 0.1f}, {G, 1, 3, 9}}, 1},
        {"same index: nearer its next point", {{G, 1, 2, 5}, {G, 1, 2, 3}}, 1},
        {"exactly at the range is inside", {{G, 3.5f, 0, 1}}, 0},
        {"just beyond the range is outside", {{G, 3.51f, 0, 1}}, -1},
        {"hidden and dead are skipped",
         {{G, 1, 4, 1, EnemyState::Hide}, {A, 1, 4, 1, EnemyState::Dead}, {G, 1, 0, 1}},
         2},
    };
    CombatWorld w;
    w.LoadScene();
    const engine::Vec3 at{0, 0, -8};
    Tower& t = w.Bench(TOWER_TYPE::HuoQiangShou, at);
    // The 3.5 and 3.51 offsets in the table test the edge only while this range holds, so a
    // changed range stops the test here.
    ASSERT_FLOAT_EQ(t.shootController->shootRange, 3.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // World and tower are shared by the cases; enemies left from the previous one would
        // compete in this search.
        w.generator().RemoveAll();
        // Kept in the order of the specs, so that expected can index it.
        std::vector<EnemyBase*> made;
        for (const Spec& s : c.enemies) {
            EnemyBase& e =
                w.Hold(s.type, at + engine::Vec3{s.dx, s.type == A ? 1.6f : 0, 0}, s.pathIndex, s.toNext);
            // The state is written straight into the walk, after Hold has set the enemy up, so the
            // packed entry is refreshed afterwards.
            e.walk.state = s.state;
            e.RefreshSearchPosition();
            made.push_back(&e);
        }
        // The sign is tested first, so -1 becomes nullptr and is never cast to an index.
        EXPECT_EQ(t.shootController->SeekTargetEnemy(),
                  c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)]);
    }
}

// The search compares packed ranks: over crowds with many ties it must pick exactly what the
// rule, read off the enemies themselves, picks.
TEST(TowerTargeting, PackedRanksPickWhatTheRulePicks) {
    CombatWorld w;
    w.LoadScene();
    const engine::Vec3 at{0, 0, -8};
    Tower& t = w.Bench(TOWER_TYPE::HuoQiangShou, at);
    const float range = t.shootController->shootRange;
    // The fixed seed repeats the same crowds on every run, so a failing round number can be
    // reproduced.
    platform::Random random(11);
    // Move fills three of the four slots, so about a quarter of the crowd is hidden. The upper
    // bound of RandomInt is exclusive: RandomInt(0, 4) yields 0 to 3, which is also what keeps
    // this array index in bounds.
    const EnemyState states[] = {EnemyState::Move, EnemyState::Move, EnemyState::Move, EnemyState::Hide};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        w.generator().RemoveAll();
        for (int i = 0; i < 24; ++i) {
            const bool air = random.RandomInt(0, 4) == 0;
            // Offsets reach 5 on both axes while the range is shorter, so a crowd has enemies
            // inside and outside it.
            const engine::Vec3 offset{random.RandomFloat(-5, 5), air ? 1.6f : 0, random.RandomFloat(-5, 5)};
            EnemyBase& e =
                w.Hold(air ? EnemyType::Normal3 : EnemyType::Normal1, at + offset, random.RandomInt(0, 4),
                       static_cast<float>(random.RandomInt(0, 3)));  // few values: ties
            e.walk.state = states[random.RandomInt(0, 4)];
            e.RefreshSearchPosition();
        }
        // A plain restatement of the rule, walked in list order. A candidate replaces the best
        // only when strictly better, which is how a full tie keeps the earlier enemy.
        EnemyBase* expected = nullptr;
        for (EnemyBase* e : w.generator().Enemies()) {
            if (e->State() != EnemyState::Move) continue;
            const bool air = e->walk.pathType == PathType::Aerial;
            const bool bestAir = expected && expected->walk.pathType == PathType::Aerial;
            if (bestAir && !air) continue;
            // Only the horizontal distance counts, so the 1.6 height of aerial enemies does not
            // shorten the reach. Comparing squares with > keeps an enemy exactly at the range
            // inside.
            const engine::Vec2 d = e->HorinzontalDelta(at);
            if (d.x * d.x + d.y * d.y > range * range) continue;
            // With no best yet, -1 lies below the path indexes used here, so the first enemy in
            // range is accepted through the index comparison.
            const int b = expected ? expected->PathIndex() : -1;
            const float a = expected ? expected->DisToNextPoint() : INFINITY;
            // Three ways to take over: the first aerial enemy beats a ground one whatever its
            // index, a higher index wins, and at equal index the smaller distance wins. The skip
            // above has already removed ground enemies once air is best.
            if ((expected && !bestAir && air) || b < e->PathIndex() ||
                (b == e->PathIndex() && e->DisToNextPoint() < a))
                expected = e;
        }
        EXPECT_EQ(t.shootController->SeekTargetEnemy(), expected);
    }
}

// The search reads packed positions: they must follow enemies that move, and stay lined up
// with the list when an enemy before them leaves it.
TEST(TowerTargeting, FollowsEnemiesThatMoveAndLeave) {
    CombatWorld w;
    w.LoadScene();
    const engine::Vec3 at{0, 0, -8};
    Tower& t = w.Bench(TOWER_TYPE::HuoQiangShou, at);
    EnemyBase& first = w.Hold(EnemyType::Normal1, at + engine::Vec3{1, 0, 0}, 1);
    // Its path index 5 would beat the other enemy's 1, so only the distance of 9 keeps it from
    // being chosen.
    EnemyBase& far = w.Hold(EnemyType::Normal1, at + engine::Vec3{9, 0, 0}, 5);
    EXPECT_EQ(t.shootController->SeekTargetEnemy(), &first);

    far.transform().SetPosition(at + engine::Vec3{-1, 0, 0});
    far.RefreshSearchPosition();
    EXPECT_EQ(t.shootController->SeekTargetEnemy(), &far);  // further along its path

    // Removing the enemy in front moves the other one up in the list. Equal sizes alone would not
    // show that each position still belongs to its enemy, so the checks below also move the
    // survivor out of range: a refresh written to an old slot would leave it targetable.
    w.generator().OnEnemyDie(&first);
    ASSERT_EQ(w.generator().Enemies().size(), w.generator().SearchPositions().size());
    EXPECT_EQ(t.shootController->SeekTargetEnemy(), &far);
    far.transform().SetPosition(at + engine::Vec3{9, 0, 0});
    far.RefreshSearchPosition();
    EXPECT_EQ(t.shootController->SeekTargetEnemy(), nullptr);
}

TEST(TowerTargeting, ANewTargetIsAttackedInTheFrameItIsFound) {
    CombatWorld w;
    w.LoadScene();
    // NiuTou does not turn, so nothing stands between finding and attacking.
    Tower& t = w.Place(TOWER_TYPE::NiuTou, kBattle);
    ASSERT_TRUE(t.shootController->CanShoot());
    w.Seconds(3);  // the countdown keeps running without a target
    EXPECT_EQ(t.shootController->target, nullptr);
    // The enemy appears only after the idle seconds, so an attack on the very next step shows that
    // finding a target does not start the interval over.
    EnemyBase& e = w.Hold(EnemyType::Normal13, t.transform().position() + engine::Vec3{1, 0, 0});
    w.Step();
    EXPECT_EQ(t.shootController->target, &e);
    EXPECT_DOUBLE_EQ(t.shootController->startAttack, w.world->time().time);
    EXPECT_TRUE(t.shootController->isPlayBullet);

    // A turning tower first turns and locks on in the late update, then attacks.
    Tower& turning = w.Place(TOWER_TYPE::HuoQiangShou, 16);
    // The lock comes too late in its frame for an attack, so isPlayBullet is still false here and
    // the attack carries the time of the following step.
    ASSERT_GT(w.StepUntil([&] { return turning.actionController->lockedH; }, 1), 0);
    EXPECT_EQ(turning.shootController->target, &e);
    EXPECT_FALSE(turning.shootController->isPlayBullet);
    w.Step();
    EXPECT_DOUBLE_EQ(turning.shootController->startAttack, w.world->time().time);
}

TEST(TowerTargeting, TheNextTargetIsTakenAtOnceWhenTheTargetDies) {
    CombatWorld w;
    w.LoadScene();
    Tower& t = w.Place(TOWER_TYPE::HuoQiangShou, kBattle);
    const engine::Vec3 p = t.transform().position();
    // Path index 3 against 1 decides the first choice; both enemies are equally far from the
    // tower.
    EnemyBase& first = w.Hold(EnemyType::Normal13, p + engine::Vec3{1, 0, 0}, 3);
    EnemyBase& second = w.Hold(EnemyType::Normal13, p + engine::Vec3{-1, 0, 0}, 1);
    w.Step();
    ASSERT_EQ(t.shootController->target, &first);
    // A hit for the full hp kills. No step runs before the check, so the new target must be found
    // within this call.
    first.OnHit(first.hp, TowerDamageType::Normal, TOWER_TYPE::None, false);
    EXPECT_EQ(t.shootController->target, &second) << "before the next frame";
}

TEST(TowerTargeting, BenchTowersNeverSearchAndFaceForward) {
    CombatWorld w;
    w.LoadScene();
    Tower& t = w.Bench(TOWER_TYPE::HuoQiangShou, {0, 0, -8});
    // Held one unit away, close enough for a searching tower, so a missing target is due to the
    // bench and not to distance.
    w.Hold(EnemyType::Normal13, {1, 0, -8});
    w.Seconds(2);
    EXPECT_EQ(t.shootController->target, nullptr);
    EXPECT_FALSE(t.shootController->isPlayBullet);
    EXPECT_FLOAT_EQ(t.actionController->angleH, 0);
}

TEST(TowerAttributes, DamageGrowsWithLevelStarTechnologyAndUnlockedExtras) {
    CombatWorld w;
    w.LoadScene();
    const float tech = TechnologyDataManage::Instance()->GetTechnology(Technology::Damage);
    const float techRange = TechnologyDataManage::Instance()->GetTechnology(Technology::TowerRange);
    Tower& t = w.Bench(TOWER_TYPE::XiaoHei, {0, 0, -8}, 3);
    // XiaoHei: damage 9, +18 % a star, extras Crit +0.062 at star 3, Range +12.5 % at 7, Damage +31.2 %
    // at 11.
    t.star = 2;
    t.CaculateAttr();
    EXPECT_NEAR(ValueOf(t.damage), 9 * 2.25 * 1.18 * (1 + tech), 1e-3);
    EXPECT_NEAR(t.range, 4.0f + techRange, 1e-5);
    t.star = 11;
    t.CaculateAttr();
    // Ten star steps multiply by 1.18^10, about 5.23, and the Damage extra multiplies on top.
    // Tolerances below scale with the result because it is much larger than at star 2.
    const double expected = 9 * 2.25 * std::pow(1.18, 10) * (1 + tech) * 1.312;
    EXPECT_NEAR(ValueOf(t.damage), expected, expected * 1e-5);
    EXPECT_NEAR(ValueOf(t.damageCritical), expected * t.criticalPercent, expected * 1e-4);
    // The Range extra multiplies the sum of base and technology, whereas the critical chance below
    // adds its parts: 0.15 + 0.062 = 0.212 before technology.
    EXPECT_NEAR(t.range, (4.0f + techRange) * 1.125f, 1e-5);
    EXPECT_NEAR(
        t.criticalProb,
        0.15f + 0.062f + TechnologyDataManage::Instance()->GetTechnology(Technology::CriticalProbability),
        1e-6);
}

// The drag circle shows the recomputed range: targeting must use it too, and the running
// countdown goes on.
TEST(TowerAttributes, RecomputedRangeAndIntervalReachTheShootController) {
    CombatWorld w;
    w.LoadScene();
    Tower& t = w.Place(TOWER_TYPE::XiaoHei, kBattle);
    w.Seconds(0.5f);
    const float counter = t.shootController->counter;
    const float before = t.shootController->shootRange;
    // Star 7 unlocks the Range extra, so the recomputed range must be larger than the one saved
    // before.
    t.star = 7;
    t.CaculateAttr();
    EXPECT_FLOAT_EQ(t.shootController->shootRange, t.range);
    EXPECT_GT(t.shootController->shootRange, before);
    EXPECT_FLOAT_EQ(t.shootController->shootInterval, t.attackInterval);
    EXPECT_FLOAT_EQ(t.shootController->counter, counter);
}

TEST(TowerAttributes, BoostAndVipEachDoubleOnce) {
    CombatWorld w;
    w.LoadScene();
    Tower& t = w.Bench(TOWER_TYPE::HuoQiangShou, {0, 0, -8});
    const double base = ValueOf(t.damage);
    const double baseTick = ValueOf(*t.lastdamageCritical);
    // Calling it twice in each direction shows that the boost is a state and not a factor applied
    // per call: the result is 2 and then 1 times the base, not 4 and a quarter.
    t.DoubleAttack(true);
    t.DoubleAttack(true);
    EXPECT_NEAR(ValueOf(t.damage), 2 * base, 1e-6);
    t.DoubleAttack(false);
    t.DoubleAttack(false);
    EXPECT_NEAR(ValueOf(t.damage), base, 1e-6);

    bool vip = true;
    DataManager::Hooks()->isVip = [&] { return vip; };
    // Boost and VIP stack to 2 * 2 = 4 times the base, for the damage and for the separately held
    // lastdamageCritical alike.
    t.DoubleAttack(true);
    t.CheckVIP();
    t.CheckVIP();  // the board's pass may reach a tower twice
    EXPECT_NEAR(ValueOf(t.damage), 4 * base, 1e-6);
    EXPECT_NEAR(ValueOf(*t.lastdamageCritical), 4 * baseTick, 1e-6);
    t.CaculateAttr();  // boost not running: only VIP
    EXPECT_NEAR(ValueOf(t.damage), 2 * base, 1e-6);
}

// The dot refers to the tower's damage object instead of holding a copy. DoubleAttack changes that
// object in place, so the running dot follows. CaculateAttr puts new objects in the tower, so the
// dot keeps the doubled value it had.
TEST(TowerAttributes, RunningTicksShareTheTowersDamageObject) {
    CombatWorld w;
    w.LoadScene();
    Tower& t = w.Bench(TOWER_TYPE::LianJinDaShi, {0, 0, -8});
    std::unique_ptr<TowerDot> dot = t.GetDot();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->dType, DotType::Poison);
    const double before = dot->userData->GetFloat();
    t.DoubleAttack(true);
    EXPECT_NEAR(dot->userData->GetFloat(), 2 * before, 1e-4) << "a boost doubles ticks already running";
    t.CaculateAttr();
    EXPECT_NEAR(dot->userData->GetFloat(), 2 * before, 1e-4) << "a recomputation makes new numbers";
}
