#include <cmath>

#include "battle/effects/EffectsManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/battle/combat_fixture.h"

using namespace game;
using combat_test::CombatWorld;

namespace {

double ValueOf(const HugeFloat& h) {
    return h.theDecimal * std::pow(10.0, h.thePow);
}

int ActiveCopies(const Pool* pool) {
    int n = 0;
    if (!pool) return 0;
    for (size_t i = 0; i < pool->objectList().size(); ++i)
        if (pool->objectList()[i] && !pool->isPooled()[i] && pool->objectList()[i]->gameObject().activeSelf())
            ++n;
    return n;
}

}  // namespace

// Hand-computed: hp x 1.1^(5 (ceil(L/5) - 1)) x 1.14^((L mod 5) - 1) x (1 - T).
TEST(EnemyHitPoints, GrowthFormulaMatchesHandComputedBigNumbers) {
    struct Case {
        float hp;
        int level;
        float reduction;
        double mantissa;
        int power;
    };
    const Case cases[] = {
        {30, 1, 0, 3.0, 1},                    // L = 1: the record itself
        {30, 5, 0, 2.6315789473684212, 1},     // fifth of a group: 1.14^-1
        {30, 6, 0, 4.83153, 1},                // next group: 1.1^5
        {30, 12, 0, 8.870599213542008, 1},     // 1.1^10 x 1.14
        {30, 1000, 0, 4.035878987672791, 42},  // far beyond a double's integers
        {700, 1955, 0.2f, 2.5528143602264217, 83},
        {1600, 3000, 0.5f, 6.5656417877582145, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const HugeFloat h = EnemyBase::CalculateHp(c.hp, c.level, c.reduction);
        EXPECT_EQ(h.thePow, c.power);
        EXPECT_NEAR(h.theDecimal, c.mantissa, c.mantissa * 2e-4);
    }
}

TEST(EnemyHitPoints, InitUsesTheRecordAndTheCurrentLevel) {
    CombatWorld w;
    w.LoadScene();
    CheckPointDataManager::Instance()->CurLevel = 6;
    EnemyBase& e = w.Spawn(EnemyType::Normal4);
    const double base = w.record(EnemyType::Normal4).hp;
    EXPECT_NEAR(ValueOf(e.maxhp), base * 1.61051, base * 1e-3);
    EXPECT_EQ(e.hp, e.maxhp);
    EXPECT_FLOAT_EQ(e.walk.speed, w.record(EnemyType::Normal4).speed);

    // A coin level whose difficulty offset makes the level negative plays as level 1.
    CheckPointDataManager::Instance()->SetNowLevelTpye(LEVEL_TYPE::Coin);
    CheckPointDataManager::Instance()->CurLevel = 1;
    EnemyBase& coin = w.Spawn(EnemyType::Normal4);
    EXPECT_NEAR(ValueOf(coin.maxhp), base, 1e-3);
}

TEST(EnemyWalk, GapHidesTheEnemyAndItReappearsAfterTheDelay) {
    CombatWorld w;
    w.LoadScene();
    // Path 2 of the scene skips the leg from point 1 to point 2 (a 1.2 s gap).
    const Path& air = w.path(2);
    ASSERT_FALSE(air.pathPoints[1]->linkToNext);
    const float delay = air.pathPoints[1]->delay;
    EnemyBase& e = w.Spawn(EnemyType::Normal3, 2);
    const float hidden = w.StepUntil([&] { return e.State() == EnemyState::Hide; }, 10);
    ASSERT_GT(hidden, 0);
    EXPECT_FALSE(e.skin.front()->activeSelf());
    EXPECT_FALSE(e.hpRender->activeSelf());
    const engine::Vec3 atGap = e.transform().position();
    EXPECT_NEAR(engine::Distance(atGap, air.pathPoints[1]->Position()), 0, 1e-3);

    const float back = w.StepUntil([&] { return e.State() == EnemyState::Move; }, 5);
    EXPECT_NEAR(back, delay, 2 * combat_test::kFrame);
    EXPECT_TRUE(e.skin.front()->activeSelf());
    // It stands on the far end of the gap: the skipped leg was never walked.
    EXPECT_LT(engine::Distance(e.transform().position(), air.pathPoints[2]->Position()), 0.1f);
    w.Step();
    EXPECT_EQ(e.PathIndex(), 2);
}

// A pooled enemy taken again for another path walks that path, not toward the point it was
// heading for before (its copy of the path is refilled in the same memory).
TEST(EnemyWalk, ReusedEnemyWalksItsNewPath) {
    CombatWorld w;
    w.LoadScene();
    // The longer path first: the shorter one then fits the memory the first one used.
    ASSERT_GT(w.path(1).pathPoints.size(), w.path(0).pathPoints.size());
    EnemyBase& first = w.Spawn(EnemyType::Normal1, 1);
    for (int i = 0; i < 30; ++i) w.Step();
    first.ReturnToPool();
    w.Step();
    EnemyBase& again = w.Spawn(EnemyType::Normal1, 0);
    ASSERT_EQ(&again, &first) << "the pool hands out the same copy";
    const engine::Vec3 to = w.path(0).pathPoints[1]->Position();
    // It turns at path 0's second point, not at a point of path 1.
    const float reached = w.StepUntil([&] { return again.PathIndex() == 1; }, 30);
    ASSERT_GT(reached, 0);
    EXPECT_LT(engine::Distance(again.transform().position(), to), 1e-3f);
}

TEST(EnemyWalk, DyingWhileHiddenNeverReappears) {
    CombatWorld w;
    w.LoadScene();
    EnemyBase& e = w.Spawn(EnemyType::Normal3, 2);
    ASSERT_GT(w.StepUntil([&] { return e.State() == EnemyState::Hide; }, 10), 0);
    e.OnHit(e.hp, TowerDamageType::Normal, TOWER_TYPE::None, false);
    EXPECT_EQ(e.State(), EnemyState::Dead);
    w.Seconds(3);
    EXPECT_EQ(e.State(), EnemyState::Dead);
    EXPECT_FALSE(e.skin.front()->activeSelf());
    EXPECT_FALSE(e.gameObject().activeSelf());
}

TEST(EnemyWalk, AFlyersShadowStaysOnTheGroundBelowItThroughTurnsAndGaps) {
    CombatWorld w;
    w.LoadScene();
    EnemyBase& e = w.Spawn(EnemyType::Normal3, 2);
    ASSERT_NE(e.walk.shadow, nullptr);
    // Higher than its path puts it, as a path of another height would: the shadow, a child of
    // the body, must not rise with it.
    e.transform().SetPosition(e.transform().position() + engine::Vec3{0, 1.5f, 0});
    bool hid = false;
    int checked = 0;
    for (int frame = 0; frame < 900 && e.State() != EnemyState::Dead; ++frame) {
        w.Step();
        hid |= e.State() == EnemyState::Hide;
        const engine::Vec3 body = e.transform().position();
        const engine::Vec3 shade = e.walk.shadow->position();
        ASSERT_NEAR(shade.x, body.x, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(shade.z, body.z, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(shade.y, 0.02f, 1e-4f) << "frame " << frame;
        ++checked;
        if (hid && e.State() == EnemyState::Move && e.PathIndex() > 2) break;
    }
    EXPECT_TRUE(hid) << "path 2 has a gap";
    EXPECT_GT(checked, 60);
}

TEST(EnemyWalk, LastPointLosesTheLevelInTheFrameItArrives) {
    CombatWorld w;
    w.LoadScene();
    w.CountResults();
    EnemyBase& e = w.Spawn(EnemyType::Normal1);
    const int last = static_cast<int>(e.walk.path.size()) - 1;
    const engine::Vec3 end = e.walk.path.back().position;
    const engine::Vec3 dir = (end - e.walk.path[static_cast<size_t>(last - 1)].position).Normalized();
    e.walk.pathIndex = last - 1;
    e.walk.mDirection = dir;
    e.transform().SetPosition(end - dir * (e.walk.speed * combat_test::kFrame * 0.5f));
    w.Step();
    EXPECT_EQ(e.State(), EnemyState::Dead);
    EXPECT_EQ(w.pages->losses, 1);
}

TEST(EnemyDeath, BodyStaysOrGoesByTheKillingHit) {
    CombatWorld w;
    w.LoadScene();
    EffectsManager* effects = EffectsManager::Instance();
    const int thunderBefore = ActiveCopies(effects->thunderEffectPool.get());

    EnemyBase& plain = w.Spawn(EnemyType::Normal1);
    plain.OnHit(plain.hp, TowerDamageType::Normal, TOWER_TYPE::GuangFa, false);
    EXPECT_TRUE(plain.gameObject().activeSelf()) << "an ordinary body stays for deadDelay";
    w.Seconds(plain.deadDelay + 0.1f);
    EXPECT_FALSE(plain.gameObject().activeSelf());

    EnemyBase& struck = w.Spawn(EnemyType::Normal1);
    struck.OnHit(struck.hp, TowerDamageType::Thunder, TOWER_TYPE::ZhouSi, false);
    EXPECT_FALSE(struck.gameObject().activeSelf());
    EXPECT_EQ(ActiveCopies(effects->thunderEffectPool.get()), thunderBefore + 1);

    EnemyBase& frozen = w.Spawn(EnemyType::Normal1);
    frozen.OnGotDot(
        TowerDot::GetDot(DotType::Freeze, TOWER_TYPE::BingNv, 5, std::make_shared<HugeFloat>(0.1, 0)));
    frozen.OnHit(frozen.hp, TowerDamageType::Normal, TOWER_TYPE::BingNv, false);
    EXPECT_FALSE(frozen.gameObject().activeSelf());
    EXPECT_EQ(ActiveCopies(effects->thunderEffectPool.get()), thunderBefore + 1)
        << "no lightning for a frozen kill";
}

// The dead clip squashes and fades the body; a copy taken again from the pool walks in its
// living shape, and dies with the whole clip again.
TEST(EnemyDeath, ACopyBackFromThePoolIsWholeAgain) {
    CombatWorld w;
    w.LoadScene();
    EnemyBase& e = w.Spawn(EnemyType::Normal1);
    engine::Transform* body = e.transform().Find("Body");
    ASSERT_NE(body, nullptr);
    auto* sprite = body->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    e.OnHit(e.hp, TowerDamageType::Normal, TOWER_TYPE::GuangFa, false);
    w.Seconds(e.deadDelay + 0.1f);
    ASSERT_FALSE(e.gameObject().activeSelf());
    ASSERT_LT(sprite->color.a, 0.5f) << "the dead clip faded the body";

    EnemyBase& again = w.Spawn(EnemyType::Normal1);
    ASSERT_EQ(&again, &e);
    w.Step();
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
    EXPECT_NEAR(body->localScale().y, 1, 1e-5f);
    again.OnHit(again.hp, TowerDamageType::Normal, TOWER_TYPE::GuangFa, false);
    w.Step();
    EXPECT_GT(sprite->color.a, 0.5f) << "the dead clip starts over";
}

TEST(EnemyDeath, ExactHitPointsKillAndPayTheKillGold) {
    CombatWorld w;
    w.LoadScene();
    EnemyBase& e = w.Spawn(EnemyType::Normal1);
    const HugeFloat almost = e.hp * 0.999f;
    e.OnHit(almost, TowerDamageType::Normal, TOWER_TYPE::GuangFa, true);
    EXPECT_EQ(e.State(), EnemyState::Move);
    EXPECT_NEAR(e.hpPercent, 0.001f, 1e-4);
    EXPECT_EQ(w.pages->damageNumbers, 1);
    EXPECT_EQ(w.pages->criticalNumbers, 1);

    auto gold = [] { return CurrencyDataManage::Instance()->GetCount(CurrencyType::Coin); };
    const double before = gold();
    const int pay = DataManager::Instance()->GetKillGold(false);
    e.OnHit(e.hp, TowerDamageType::Normal, TOWER_TYPE::None, false);  // exactly what is left
    EXPECT_EQ(e.State(), EnemyState::Dead);
    EXPECT_EQ(w.pages->damageNumbers, 1) << "skill hits show no number";
    EXPECT_DOUBLE_EQ(gold(), before + pay);
    EXPECT_TRUE(w.generator().Enemies().empty());

    // A dead enemy ignores further hits.
    e.OnHit(HugeFloat(1, 0), TowerDamageType::Normal, TOWER_TYPE::GuangFa, false);
    EXPECT_DOUBLE_EQ(gold(), before + pay);
}
