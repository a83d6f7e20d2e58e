/*
 * Checks how TowerStats::Compute turns a card record, a level, a star and a set of bonuses into a
 * tower's final numbers. Damage grows by half per level and by the card's percentage per star;
 * technology is added next, then the extras unlocked by the star, and the damage doublers multiply
 * the result. Card() supplies one record with round numbers, each test works out the expected
 * values by hand, and Value() makes the large-number type comparable. Without a card, the numbers
 * passed in as previous take the place of the card's. The tests share no state and can run in any
 * order.
 */
#include "battle/towers/TowerStats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"

using namespace game;

namespace {

// Compared with a tolerance by the callers, since the mantissa and the power of ten are recombined
// in floating point.
double Value(const HugeFloat& h) {
    return h.theDecimal * std::pow(10.0, h.thePow);
}

// Damage 20 (tick 4), 10 % a star, extras: Crit +0.1 at star 2, Range +50 % at 3,
// Damage +100 % at 4, CriticalDamage +0.5 at 5, BulletRange +25 % at 6.
TowerData Card() {
    TowerData card;
    card.damage = 20;
    // One fifth of the damage. Both grow by the same factors, which is why the tests expect the
    // tick to be damage / 5 at every level and star.
    card.lastDamage = 4;
    card.attackInterval = 0.8f;
    card.range = 3;
    card.bulletRange = 2;
    card.increasePercent = 0.1f;
    card.criticalProb = 0.05f;
    card.criticalPercent = 1.5f;
    // The three lists are parallel: row i holds the star that unlocks an extra, its kind and its
    // amount. Star 3 therefore has the first two rows, Crit and Range.
    card.extraUnlockLevel = {2, 3, 4, 5, 6};
    card.extraAttr = {static_cast<int>(TOWER_EXTRA::Crit), static_cast<int>(TOWER_EXTRA::Range),
                      static_cast<int>(TOWER_EXTRA::Damage), static_cast<int>(TOWER_EXTRA::CriticalDamage),
                      static_cast<int>(TOWER_EXTRA::BulletRange)};
    card.extraValue = {0.1f, 0.5f, 1.0f, 0.5f, 0.25f};
    return card;
}

}  // namespace

TEST(TowerStats, LevelAndStarGrowTheCardsNumbersAndStarsUnlockExtras) {
    const TowerData card = Card();
    struct Case {
        int level, star;
        double damage;  // before the critical factor
        float range, bulletRange, criticalProb, criticalPercent;
    };
    // Growth per star, 1 + increasePercent, applied star - 1 times so that star 1 leaves the
    // card's damage unchanged.
    const double star = 1.1;
    // Level 3 multiplies by 1.5 twice: 20 * 2.25 = 45. The last row has all five extras open: 20 *
    // 1.5 * 1.1^5 * 2 is about 96.6 damage, range 3 * 1.5 and critical factor 1.5 + 0.5.
    const Case cases[] = {
        {1, 1, 20, 3, 2, 0.05f, 1.5f},
        {3, 1, 20 * 1.5 * 1.5, 3, 2, 0.05f, 1.5f},
        {1, 2, 20 * star, 3, 2, 0.15f, 1.5f},
        {1, 3, 20 * star * star, 4.5f, 2, 0.15f, 1.5f},
        {2, 6, 20 * 1.5 * std::pow(star, 5) * 2, 4.5f, 2.5f, 0.15f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", star " << c.star);
        const TowerStats s = TowerStats::Compute(card, c.level, c.star, {});
        EXPECT_NEAR(Value(s.damage), c.damage, c.damage * 1e-5);
        EXPECT_NEAR(Value(s.lastDamage), c.damage / 5, c.damage * 1e-5);
        EXPECT_NEAR(Value(s.damageCritical), c.damage * c.criticalPercent, c.damage * 1e-4);
        EXPECT_NEAR(Value(s.lastdamageCritical), c.damage / 5 * c.criticalPercent, c.damage * 1e-4);
        EXPECT_FLOAT_EQ(s.range, c.range);
        EXPECT_FLOAT_EQ(s.bulletRange, c.bulletRange);
        EXPECT_FLOAT_EQ(s.criticalProb, c.criticalProb);
        EXPECT_FLOAT_EQ(s.criticalPercent, c.criticalPercent);
        EXPECT_FLOAT_EQ(s.attackInterval, 0.8f);
    }
}

// Technology comes before the extras: a range extra multiplies the researched range too.
TEST(TowerStats, TechnologyAddsBeforeTheExtrasAndEachDoublerDoublesOnce) {
    const TowerData card = Card();
    TowerBonuses bonuses;
    bonuses.technology = TowerTechnology{
        .criticalDamage = 0.2f, .towerRange = 1, .damage = 0.5f, .criticalProbability = 0.01f};
    const TowerStats s = TowerStats::Compute(card, 1, 3, bonuses);
    // (3 + 1) * 1.5 = 6. Applying the extra first would give 3 * 1.5 + 1 = 5.5, so this value pins
    // the order.
    EXPECT_FLOAT_EQ(s.range, (3 + 1) * 1.5f);
    EXPECT_FLOAT_EQ(s.criticalProb, 0.05f + 0.01f + 0.1f);
    // Technology adds 0.2 to the factor 1.5. The critical damage extra needs star 5 and stays out
    // at star 3.
    EXPECT_FLOAT_EQ(s.criticalPercent, 1.7f);
    // Two star steps and then half as much again from technology: 20 * 1.21 * 1.5 = 36.3.
    const double hit = 20 * 1.1 * 1.1 * 1.5;
    EXPECT_NEAR(Value(s.damage), hit, hit * 1e-5);
    EXPECT_NEAR(Value(s.damageCritical), hit * 1.7, hit * 1e-4);

    bonuses.doubleDamage = true;
    const TowerStats boosted = TowerStats::Compute(card, 1, 3, bonuses);
    bonuses.vip = true;
    const TowerStats both = TowerStats::Compute(card, 1, 3, bonuses);
    EXPECT_NEAR(Value(boosted.damage), 2 * hit, hit * 1e-5);
    EXPECT_NEAR(Value(both.damage), 4 * hit, hit * 1e-5);
    // Tick damage is doubled by each bonus too. The critical factor itself is not, or this ratio
    // would exceed 4.
    EXPECT_NEAR(Value(both.lastdamageCritical), 4 * Value(s.lastdamageCritical), hit * 1e-4);
    EXPECT_FLOAT_EQ(both.range, s.range) << "doublers touch damage only";
}

// A type whose record went missing keeps its numbers; the bonuses still apply on top.
TEST(TowerStats, WithoutACardThePreviousNumbersCarryTheBonuses) {
    TowerStats previous;
    previous.range = 2;
    previous.damage = HugeFloat(8, 0);
    TowerBonuses bonuses;
    bonuses.technology = TowerTechnology{.towerRange = 0.5f};
    bonuses.vip = true;
    // Level 5 and star 5 have no effect without a card: damage is 8 * 2 = 16 from vip alone, where
    // level growth would have made it 81.
    const TowerStats s = TowerStats::Compute(nullptr, 5, 5, bonuses, previous);
    EXPECT_FLOAT_EQ(s.range, 2.5f);
    EXPECT_NEAR(Value(s.damage), 16, 1e-9);
    // previous.damageCritical is not set here, so the critical damage has to be derived from the
    // final damage, after doubling.
    EXPECT_NEAR(Value(s.damageCritical), 16 * TowerStats::kDefaultCriticalPercent, 1e-6);
}

// Extras listed with uneven lengths count only the rows all three lists have.
TEST(TowerStats, UnevenExtraListsAreReadUpToTheShortest) {
    TowerData card = Card();
    // Only the Crit row still has a value. Star 9 would open all five, yet the range stays 3
    // because its row is incomplete.
    card.extraValue.resize(1);
    const TowerStats s = TowerStats::Compute(card, 1, 9, {});
    EXPECT_FLOAT_EQ(s.criticalProb, 0.15f);
    EXPECT_FLOAT_EQ(s.range, 3);
}
