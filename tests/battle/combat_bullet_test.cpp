/*
 * Checks when a tower's projectile lands its damage, whom a splash or spread takes in, in which
 * order damage and effect come, and how flying bodies and hit effects are reused. A test places
 * held enemies around a bench tower, aims the projectile by hand, then either calls ShootOnce and
 * steps frames until the damage shows, or calls DoHitTarget or CollectTargets to look at the hit
 * without the flight. Damage is mostly read by comparing an enemy's hp with its maxhp, so an enemy
 * has to start the check at full health.
 */
#include <vector>

#include "battle/effects/EffectsManager.h"
#include "battle/projectiles/BezierBullet.h"
#include "battle/projectiles/BulletBezier.h"
#include "battle/projectiles/EffectBullet.h"
#include "battle/projectiles/SatelliteBullet.h"
#include "tests/battle/combat_fixture.h"

using namespace game;
using combat_test::CombatWorld;
using combat_test::kFrame;

namespace {

// Near places enemies relative to this point, so its arguments give the distance from the tower:
// Near(2) stands 2 units away.
const engine::Vec3 kTowerAt{0, 0, -8};

struct BulletWorld : CombatWorld {
    BulletWorld() { LoadScene(); }
    // A tower on the bench whose projectile is aimed at `target` by hand.
    Tower& Aim(TOWER_TYPE type, EnemyBase& target) {
        Tower& t = Bench(type, kTowerAt);
        // The shoot controller and the projectile each hold a target of their own, so both are set
        // to the same enemy.
        t.shootController->target = &target;
        t.bullet->SetTarget(&target).Show();
        return t;
    }
    // Tests that need the enemy to die pass Normal1 instead of the default type.
    EnemyBase& Near(float dx, float dz = 0, EnemyType type = EnemyType::Normal13) {
        return Hold(type, kTowerAt + engine::Vec3{dx, 0, dz});
    }
};

bool Hurt(const EnemyBase& e) {
    return !(e.hp == e.maxhp);
}

}  // namespace

TEST(Projectiles, EveryKindLandsItsDamageAtItsMoment) {
    struct Case {
        TOWER_TYPE tower;
        const char* kind;
    };
    const Case cases[] = {
        {TOWER_TYPE::HuoQiangShou, "BezierBullet"},  {TOWER_TYPE::SiLingFaShi, "DisperseBullet"},
        {TOWER_TYPE::XiaoY, "SacredSanctionBullet"}, {TOWER_TYPE::XiaoPao, "SatelliteBullet"},
        {TOWER_TYPE::BingNv, "EffectBullet"},        {TOWER_TYPE::HuoNv, "EffectLastBullet"},
        {TOWER_TYPE::ZhouSi, "ElectronicBullet"},    {TOWER_TYPE::GuangFa, "LineRenderBullet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh world for each kind keeps enemies and pending hits of the last one out of the
        // timing.
        BulletWorld w;
        EnemyBase& e = w.Near(2);
        Tower& t = w.Aim(c.tower, e);
        // Stays 0 for kinds that none of the casts below gives a delay; those must hurt within the
        // ShootOnce call itself.
        float expected = 0;
        if (auto* flying = dynamic_cast<BezierBullet*>(t.bullet))
            expected = engine::Distance(t.FirePosition(), e.AimPosition()) / flying->flySpeed;
        else if (dynamic_cast<SatelliteBullet*>(t.bullet))
            expected = 0.4f + dynamic_cast<SatelliteBullet*>(t.bullet)->dropDelay + 0.3f;
        else if (auto* effect = dynamic_cast<EffectBullet*>(t.bullet))
            expected = effect->demageDelay;
        t.bullet->ShootOnce();
        if (expected == 0) {
            EXPECT_TRUE(Hurt(e)) << "lands at once";
            continue;
        }
        EXPECT_FALSE(Hurt(e));
        // Damage can only be noticed at the end of a frame, hence a tolerance of one and a half
        // frames around the computed moment.
        EXPECT_NEAR(w.StepUntil([&] { return Hurt(e); }, 5), expected, 1.5f * kFrame);
    }
}

// The radius is 2 around the target: the enemy at exactly 2 is hit, the one at 2.01 is not, and
// the hidden one at 1.5 is hit although it is in the Hide state.
TEST(Projectiles, SplashReachesTheCircleEdgeAndHiddenEnemiesOnly) {
    BulletWorld w;
    EnemyBase& target = w.Near(0);
    EnemyBase& onEdge = w.Near(2);
    EnemyBase& outside = w.Near(0, 2.01f);
    EnemyBase& hidden = w.Near(-1.5f);
    hidden.walk.state = EnemyState::Hide;
    Tower& t = w.Aim(TOWER_TYPE::LianJinDaShi, target);
    t.bulletRange = 2;
    t.bullet->DoHitTarget();
    EXPECT_TRUE(Hurt(target));
    EXPECT_TRUE(Hurt(onEdge));
    EXPECT_TRUE(Hurt(hidden));
    EXPECT_FALSE(Hurt(outside));
    // Each enemy hit also carries the tower's effect.
    EXPECT_NE(onEdge.GetRunningDot(DotType::Poison), nullptr);
    EXPECT_EQ(outside.GetRunningDot(DotType::Poison), nullptr);

    // Centred on the tower with its search range when anchored to it.
    w.generator().RemoveAll();
    // For this tower the circle is drawn around the tower with radius 3, so the enemy at 2.5 is
    // hit and the aimed one at 4.5 is spared.
    EnemyBase& close = w.Near(2.5f);
    EnemyBase& far = w.Near(0, 4.5f);
    Tower& stomp = w.Aim(TOWER_TYPE::FuWang, far);
    stomp.range = 3;
    stomp.bullet->DoHitTarget();
    EXPECT_TRUE(Hurt(close));
    EXPECT_FALSE(Hurt(far)) << "the target itself is outside the tower's circle";
}

// Single target: the effect comes after the damage, so a killing hit carries none (a frozen
// kill would vanish at once). Splash: the effect comes first.
TEST(Projectiles, EffectOrderDependsOnSplash) {
    BulletWorld w;
    EnemyBase& single = w.Near(1, 0, EnemyType::Normal1);
    Tower& t = w.Aim(TOWER_TYPE::BingNv, single);
    // A bulletRange of 0 selects the single-target path; the splash case below sets it to 1.
    t.bulletRange = 0;
    t.damage = single.hp * 2.0f;
    // Both damage figures are made equal so that a critical hit cannot change the outcome. Twice
    // the enemy's hp is sure to kill.
    t.damageCritical = t.damage;
    t.bullet->DoHitTarget();
    EXPECT_EQ(single.State(), EnemyState::Dead);
    EXPECT_TRUE(single.gameObject().activeSelf()) << "no freeze took hold before the kill";

    // Stands 2 units from the first enemy, outside the radius of 1, and has the same type, so the
    // damage set above kills it too.
    EnemyBase& splashed = w.Near(-1, 0, EnemyType::Normal1);
    t.bulletRange = 1;
    t.bullet->SetTarget(&splashed);
    t.bullet->DoHitTarget();
    EXPECT_EQ(splashed.State(), EnemyState::Dead);
    EXPECT_FALSE(splashed.gameObject().activeSelf()) << "frozen first, so the body shattered";

    // A hit that does not kill leaves the effect on a single target.
    EnemyBase& tough = w.Near(1.5f);
    t.bulletRange = 0;
    t.damage = HugeFloat(1, 0);
    t.damageCritical = t.damage;
    t.bullet->SetTarget(&tough);
    t.bullet->DoHitTarget();
    EXPECT_NE(tough.GetRunningDot(DotType::Freeze), nullptr);
}

TEST(Projectiles, DisperseCountsTheTargetAndTwoMoreOrAllForSiLingFaShi) {
    BulletWorld w;
    EnemyBase& target = w.Near(1);
    Tower& t = w.Aim(TOWER_TYPE::SiLingFaShi, target);
    auto* disperse = dynamic_cast<DisperseBullet*>(t.bullet);
    ASSERT_NE(disperse, nullptr);
    std::vector<EnemyBase*> out;
    // Only the tower's type is switched while the projectile stays the same, which shows that the
    // limit depends on the type and not on the bullet class.
    t.tType = TOWER_TYPE::GuangFa;
    disperse->CollectTargets(out);
    EXPECT_EQ(out.size(), 1u);

    std::vector<EnemyBase*> others;
    for (int i = 0; i < 4; ++i) others.push_back(&w.Near(-1.0f + 0.3f * static_cast<float>(i), 1));
    w.Near(5);  // out of range
    disperse->CollectTargets(out);
    // The extra targets come in the order they were created, not by distance: others[3] is the
    // nearest of the four, yet others[0] and others[1] are taken. The exact match also shows that
    // CollectTargets replaces what the vector held before.
    EXPECT_EQ(out, (std::vector<EnemyBase*>{&target, others[0], others[1]}));
    t.tType = TOWER_TYPE::SiLingFaShi;
    disperse->CollectTargets(out);
    // The target and all four others, but still not the enemy at distance 5.
    EXPECT_EQ(out.size(), 5u);
}

TEST(Projectiles, ABodyWhoseTargetDiedStillLandsAroundWhereItDied) {
    BulletWorld w;
    EnemyBase& target = w.Near(3, 0, EnemyType::Normal1);
    EnemyBase& neighbour = w.Near(3.5f);
    Tower& t = w.Aim(TOWER_TYPE::LianJinDaShi, target);
    // The neighbour stands 0.5 from the target, so a radius of at least 1 is needed for the
    // landing to reach it.
    ASSERT_GE(t.bulletRange, 1.0f);
    t.bullet->ShootOnce();
    // Killed by a direct hit while the body is still in the air, so the landing has no living
    // target left.
    target.OnHit(target.hp, TowerDamageType::Normal, TOWER_TYPE::None, false);
    // Counted after the death and before the landing, so any growth comes from the landing itself.
    const size_t effectsBefore = EffectsManager::Instance()->effectPool.at("HitPoison")->objectList().size();
    EXPECT_GT(w.StepUntil([&] { return Hurt(neighbour); }, 3), 0);
    EXPECT_GT(EffectsManager::Instance()->effectPool.at("HitPoison")->objectList().size(), effectsBefore)
        << "the hit effect still shows";
}

TEST(Projectiles, HidingAnEffectBulletCancelsItsPendingDamage) {
    BulletWorld w;
    EnemyBase& e = w.Near(1);
    Tower& t = w.Aim(TOWER_TYPE::BingNv, e);
    t.bullet->ShootOnce();
    w.Step();
    // Hidden between the shot and its delayed hit; the damage must be dropped, not just postponed,
    // so the enemy is still at full hp a second later.
    t.bullet->Hide();
    w.Seconds(1);
    EXPECT_FALSE(Hurt(e));
}

TEST(Projectiles, KindsNamingOneHitEffectShareItsFirstPool) {
    BulletWorld w;
    EnemyBase& e = w.Near(1);
    w.Aim(TOWER_TYPE::HuoQiangShou, e);
    Tower& second = w.Aim(TOWER_TYPE::XiaoHei, e);
    EffectsManager* effects = EffectsManager::Instance();
    ASSERT_EQ(effects->effectPool.count("HitSpark"), 1u);
    const Pool& pool = *effects->effectPool.at("HitSpark");
    const bool firstAuto = pool.autoReturn;
    // Registers the same effect again with the opposite autoReturn and another size. The call
    // still returns the shared name, but the first pool and its setting stay in force.
    EXPECT_EQ(effects->RegistEffectToPool(*second.bullet->hitEffectPoolObject, !firstAuto, 9), "HitSpark");
    EXPECT_EQ(pool.autoReturn, firstAuto);
    EXPECT_EQ(&pool, effects->effectPool.at("HitSpark").get());
}

// A landed body is kept and flies again for the next shot: no object is built or destroyed
// per shot once the first bodies exist, and the reused one still lands its damage.
TEST(Projectiles, LandedBodiesFlyAgain) {
    BulletWorld w;
    EnemyBase& e = w.Near(2);
    Tower& t = w.Aim(TOWER_TYPE::HuoQiangShou, e);
    auto* flying = dynamic_cast<BezierBullet*>(t.bullet);
    ASSERT_NE(flying, nullptr);
    t.bullet->ShootOnce();
    ASSERT_NE(flying->bullet, nullptr);
    // The id is remembered rather than a pointer, because looking it up later tells a kept object
    // from a destroyed one without touching freed memory.
    const engine::ObjectId first = flying->bullet->gameObject().id();
    ASSERT_GT(w.StepUntil([&] { return Hurt(e); }, 3), 0);
    // One more frame after the hit, so that the landed body has been put away before it is
    // checked.
    w.Step();
    const engine::GameObject* kept = w.world->Find(first);
    ASSERT_NE(kept, nullptr) << "kept, not destroyed";
    EXPECT_FALSE(kept->activeSelf());

    // Hurt is already true from the first shot, so the second hit is detected as a change from
    // this value.
    const HugeFloat before = e.hp;
    const std::size_t objects = w.world->objectCount();
    t.bullet->ShootOnce();
    EXPECT_EQ(flying->bullet->gameObject().id(), first);
    EXPECT_TRUE(flying->bullet->gameObject().activeSelf());
    EXPECT_EQ(w.world->objectCount(), objects);
    EXPECT_GT(w.StepUntil([&] { return !(e.hp == before); }, 3), 0);
}
