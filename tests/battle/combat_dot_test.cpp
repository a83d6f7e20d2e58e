/*
 * Checks timed status effects on an enemy: how long they last, how they change its walking speed,
 * when ticking ones hurt, and what happens on renewal, overlap and death. Each test builds a world
 * with one spawned enemy, hands it effects through OnGotDot, steps the world by fixed frames and
 * reads speed, hit points or particles back. Tick times come from the damage-number callback of
 * the fixture's pages. Expected times leave room for frame rounding, because effects advance only
 * when the world steps.
 */
#include <cmath>
#include <memory>

#include "tests/battle/combat_fixture.h"

using namespace game;
using combat_test::CombatWorld;
using combat_test::kFrame;

namespace {

std::shared_ptr<HugeFloat> Big(double v) {
    return std::make_shared<HugeFloat>(v, 0);
}

double ValueOf(const HugeFloat& h) {
    return h.theDecimal * std::pow(10.0, h.thePow);
}

// A tick resets its countdown to the interval, so each tick may come up to a frame late.
double TickSlack(size_t tick) {
    // Lateness adds up: the first tick (index 0) may be one frame late, the fourth (index 3) four
    // frames. The 1e-4 covers rounding.
    return static_cast<double>(tick + 1) * kFrame + 1e-4;
}

std::unique_ptr<TowerDot> Slow(float duration, float factor) {
    // The 0.5f stands in the interval position, but the false after it makes this a non-ticking
    // effect.
    return TowerDot::GetDot(DotType::Slow, TOWER_TYPE::MeiDuSha, duration, 0.5f, false, Big(factor));
}
std::unique_ptr<TowerDot> Freeze(float duration, float factor) {
    return TowerDot::GetDot(DotType::Freeze, TOWER_TYPE::BingNv, duration, Big(factor));
}
std::unique_ptr<TowerDot> Ticking(DotType type, float duration, float interval, double normal,
                                  double critical, float chance) {
    auto dot = TowerDot::GetDot(type, TOWER_TYPE::LianJinDaShi, duration, interval, true, Big(normal));
    // Critical damage and its chance are set after creation. A chance of 0 keeps the ticks at
    // normal damage, 1 makes them all critical.
    dot->UserData2(Big(critical)).UserData3(chance);
    return dot;
}

struct DotWorld : CombatWorld {
    DotWorld() {
        LoadScene();
        enemy = &Spawn(EnemyType::Normal13);  // plenty of hit points, no freeze defence
        // Defence shortens freeze and paralysis, so it is zeroed to let tests expect the full
        // duration.
        enemy->freezeDefense = 0;
    }
    // Seconds until the effect of that type is gone.
    float Lasts(DotType type) {
        // Gives 0 at once if the effect is not there and -1 if it outlasts 20 s, so the effect
        // must be applied before the call.
        return StepUntil([&] { return !enemy->GetRunningDot(type); }, 20);
    }
    EnemyBase* enemy = nullptr;
};

}  // namespace

TEST(StatusEffects, EachTypeLastsItsDurationAndChangesTheRunSpeed) {
    struct Case {
        DotType type;
        float duration;
        float speedFactor;  // while it runs
    };
    const Case cases[] = {
        {DotType::Slow, 2.0f, 0.5f},
        {DotType::Freeze, 1.2f, 0.1f},
        {DotType::Paralysis, 0.8f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        DotWorld w;
        const float normal = w.enemy->normalSpeed;
        // Paralysis gets a null factor, as it stops the enemy outright; the 0.0f in its case is
        // the expected speed, not an input.
        auto dot =
            c.type == DotType::Paralysis
                ? TowerDot::GetDot(DotType::Paralysis, TOWER_TYPE::NiuTou, c.duration, nullptr)
                : TowerDot::GetDot(c.type, TOWER_TYPE::BingNv, c.duration, 0, false, Big(c.speedFactor));
        w.enemy->OnGotDot(std::move(dot));
        EXPECT_FLOAT_EQ(w.enemy->walk.speed, normal * c.speedFactor);
        EXPECT_FLOAT_EQ(w.enemy->RunClipSpeed(), c.speedFactor);
        // An effect can end only on a frame, so the measured time may miss the nominal one by
        // about a frame.
        EXPECT_NEAR(w.Lasts(c.type), c.duration, 1.5f * kFrame);
        EXPECT_FLOAT_EQ(w.enemy->walk.speed, normal);
    }
}

TEST(StatusEffects, FreezeDefenceShortensFreezeAndParalysis) {
    DotWorld w;
    w.enemy->freezeDefense = 0.5f;
    w.enemy->OnGotDot(Freeze(1.2f, 0.1f));
    // Half defence leaves half the time: 1.2 s x (1 - 0.5) = 0.6 s.
    EXPECT_NEAR(w.Lasts(DotType::Freeze), 0.6f, 1.5f * kFrame);
    w.enemy->freezeDefense = 1;
    w.enemy->OnGotDot(TowerDot::GetDot(DotType::Paralysis, TOWER_TYPE::NiuTou, 3, nullptr));
    // Even at full defence the effect is first added; it goes only when the world steps.
    ASSERT_NE(w.enemy->GetRunningDot(DotType::Paralysis), nullptr);
    w.Step();
    EXPECT_EQ(w.enemy->GetRunningDot(DotType::Paralysis), nullptr)
        << "full defence ends it on the next frame";
    // A non-ticking effect of no duration also ends on its first frame.
    w.enemy->OnGotDot(Slow(0, 0.5f));
    w.Step();
    EXPECT_EQ(w.enemy->GetRunningDot(DotType::Slow), nullptr);
}

TEST(StatusEffects, PoisonTicksAtEachIntervalAndEndsWithTheLastTick) {
    DotWorld w;
    std::vector<double> ticks;
    w.pages->onDamage = [&](TOWER_TYPE type) {
        EXPECT_EQ(type, TOWER_TYPE::LianJinDaShi);
        ticks.push_back(w.world->time().time);
    };
    const double start = w.world->time().time;
    const HugeFloat before = w.enemy->hp;
    w.enemy->OnGotDot(Ticking(DotType::Poison, 3, 1, 5, 50, 0));
    w.Seconds(3.5f);
    // Stops the test on a wrong count, since the loop below indexes three entries.
    ASSERT_EQ(ticks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(ticks[i] - start, 1.0 + static_cast<double>(i), TickSlack(i));
    EXPECT_EQ(w.enemy->GetRunningDot(DotType::Poison), nullptr);
    // Three ticks of 5 make 15; one critical tick of 50 would break the sum.
    EXPECT_NEAR(ValueOf(before - w.enemy->hp), 15, 1e-6);
}

TEST(StatusEffects, RenewalResetsTimeAndDamageButTheCountdownGoesOn) {
    DotWorld w;
    std::vector<double> ticks;
    w.pages->onDamage = [&](TOWER_TYPE) { ticks.push_back(w.world->time().time); };
    const double start = w.world->time().time;
    w.enemy->OnGotDot(Ticking(DotType::Poison, 3, 1, 5, 50, 0));
    w.Seconds(1.5f);  // one tick taken, two seconds left
    const HugeFloat mid = w.enemy->hp;
    w.enemy->OnGotDot(Ticking(DotType::Poison, 3, 1, 7, 70, 0));
    // Renewed at 1.5 s for 3 s, the effect covers the time up to 4.5 s, so ticks fall at 1, 2, 3
    // and 4 s. A restarted countdown would put the second one at 2.5 s.
    w.Seconds(3.0f);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_NEAR(ticks[1] - start, 2.0, TickSlack(1)) << "the tick countdown was not restarted";
    EXPECT_NEAR(ticks[3] - start, 4.0, TickSlack(3)) << "the remaining time was renewed to 3 s";
    // Three ticks of 7 make 21; at the old damage they would make 15.
    EXPECT_NEAR(ValueOf(mid - w.enemy->hp), 21, 1e-6) << "later ticks use the renewed damage";
    EXPECT_EQ(w.enemy->GetRunningDot(DotType::Poison), nullptr);
}

TEST(StatusEffects, CriticalTicksUseTheCriticalDamage) {
    DotWorld w;
    const HugeFloat before = w.enemy->hp;
    w.enemy->OnGotDot(Ticking(DotType::Fire, 1, 0.5f, 5, 50, 1.0f));
    // Ticks fall at 0.5 s and 1 s, so two criticals of 50 make 100. The extra 0.2 s leaves room
    // for late ticks.
    w.Seconds(1.2f);
    EXPECT_EQ(w.pages->criticalNumbers, 2);
    EXPECT_NEAR(ValueOf(before - w.enemy->hp), 100, 1e-6);
}

TEST(StatusEffects, SlowAndFreezeEndingInEitherOrderKeepTheOther) {
    {
        DotWorld w;
        const float normal = w.enemy->normalSpeed;
        w.enemy->OnGotDot(Slow(3, 0.5f));
        w.enemy->OnGotDot(Freeze(1, 0.1f));
        // The freeze factor replaces the slow's instead of multiplying with it, which would give
        // 0.05.
        EXPECT_FLOAT_EQ(w.enemy->walk.speed, normal * 0.1f);
        w.Seconds(1.5f);  // the freeze is over, the slow runs on
        EXPECT_FLOAT_EQ(w.enemy->walk.speed, normal * 0.5f);
    }
    {
        DotWorld w;
        const float normal = w.enemy->normalSpeed;
        // The reverse order in a new world: the slow arrives on a frozen enemy and ends first, and
        // its end must not bring back the normal speed.
        w.enemy->OnGotDot(Freeze(3, 0.1f));
        w.enemy->OnGotDot(Slow(1, 0.5f));
        EXPECT_FLOAT_EQ(w.enemy->walk.speed, normal * 0.1f) << "a slow does not thaw a frozen enemy";
        w.Seconds(1.5f);  // the slow is over, the freeze runs on
        EXPECT_FLOAT_EQ(w.enemy->walk.speed, normal * 0.1f);
        EXPECT_EQ(w.enemy->slowEffect, nullptr) << "the slow marker went back";
    }
}

TEST(StatusEffects, OnePerTypeWithItsParticleAndNoneForTheDead) {
    DotWorld w;
    w.enemy->OnGotDot(Slow(2, 0.5f));
    PoolObject* marker = w.enemy->slowEffect;
    ASSERT_NE(marker, nullptr);
    w.enemy->OnGotDot(Slow(2, 0.3f));
    // The second slow renews the running one, so there is still one entry and the same particle.
    EXPECT_EQ(w.enemy->walk.dotEvnts.size(), 1u);
    EXPECT_EQ(w.enemy->slowEffect, marker);
    EXPECT_FLOAT_EQ(w.enemy->GetRunningDot(DotType::Slow)->UserDataFloat(), 0.3f)
        << "renewed with the new factor";

    w.enemy->OnGotDot(Freeze(0.5f, 0.1f));
    ASSERT_NE(w.enemy->freezeEffectN, nullptr);
    EXPECT_TRUE(w.enemy->freezeEffectN->transform().IsChildOf(w.enemy->transform()));
    w.enemy->OnGotDot(Ticking(DotType::Poison, 1, 0.5f, 1, 1, 0));
    // By 1.2 s the freeze (0.5 s) and the poison (1 s) are over, while the slow has about 0.8 s
    // left for the death check below.
    w.Seconds(1.2f);
    EXPECT_EQ(w.enemy->freezeEffectN, nullptr);
    EXPECT_NE(w.enemy->poisonEffect, nullptr) << "poison leaves its particle until death";

    // A hit for exactly the remaining hit points kills, and death must release both particles
    // although the slow has time left.
    w.enemy->OnHit(w.enemy->hp, TowerDamageType::Normal, TOWER_TYPE::None, false);
    EXPECT_EQ(w.enemy->poisonEffect, nullptr);
    EXPECT_EQ(w.enemy->slowEffect, nullptr);
    w.enemy->OnGotDot(Slow(2, 0.5f));
    EXPECT_EQ(w.enemy->GetRunningDot(DotType::Slow), nullptr);
}
