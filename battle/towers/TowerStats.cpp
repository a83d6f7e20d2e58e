/*
 * Turns a card record, level, star and bonuses into fighting numbers in stages: base values and
 * growth, technology, star extras, critical damages, doublers. The stages change one shared value,
 * so each builds on what the earlier ones left. The critical damages are derived once damage and
 * criticalPercent have their final pre-doubler values; from then on the four damage numbers have
 * to be scaled together, which is what ApplyDamageFactor does.
 */
#include "battle/towers/TowerStats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Constant.h"
#include "foundation/config/Enums.h"

namespace game {

TowerStats TowerStats::Compute(const TowerData* card, int level, int star, const TowerBonuses& bonuses,
                               const TowerStats& previous) {
    TowerStats s = previous;
    if (card) {
        s.attackInterval = card->attackInterval;
        s.range = card->range;
        s.bulletRange = static_cast<float>(card->bulletRange);
        s.criticalProb = card->criticalProb;
        s.criticalPercent = card->criticalPercent;
        CaculateDamage(*card, level, star, s.damage, s.lastDamage);
    }
    if (bonuses.technology) s.CaculateTechnology(*bonuses.technology);
    // Runs after technology, so a range extra also scales the range technology added: (3 + 0.5) *
    // 1.2 = 4.2.
    if (card) s.CaculateExtra(*card, star);
    s.damageCritical = s.damage * s.criticalPercent;
    s.lastdamageCritical = s.lastDamage * s.criticalPercent;
    // One factor each, in this order, so a doubler switched later undoes exactly its own.
    if (bonuses.doubleDamage) s.ApplyDamageFactor(2.0f);
    if (bonuses.vip) s.ApplyDamageFactor(2.0f);
    return s;
}

TowerStats TowerStats::Compute(const TowerData& card, int level, int star, const TowerBonuses& bonuses) {
    return Compute(&card, level, star, bonuses, TowerStats{});
}

void TowerStats::CaculateDamage(const TowerData& card, int level, int star, HugeFloat& damage,
                                HugeFloat& lastDamage) {
    // Level 1 gives exponent 0 and so a growth of 1; each further level multiplies damage by the
    // same ratio, 10^(1 / LOG_1P5_TO_10).
    const float x1 = static_cast<float>(level - 1) / Constant::LOG_1P5_TO_10;
    HugeFloat growth = HugeFloat::Pow10(x1);
    // Without an increase the base would be 1 and its logarithm 0, which the next step divides by.
    if (card.increasePercent != 0) {
        // L = log base (1 + increasePercent) of 10.
        const float base = 1.0f + card.increasePercent;
        const float l = std::log(10.0f) / std::log(base);
        // Equals (1 + increasePercent)^(star - 1): an increase of 0.2 at star 3 gives 1.2 * 1.2 =
        // 1.44.
        growth.Multiply(HugeFloat::Pow10(static_cast<float>(star - 1) / l));
    }
    damage = growth * static_cast<float>(card.damage);
    lastDamage = growth * static_cast<float>(card.lastDamage);
}

void TowerStats::CaculateTechnology(const TowerTechnology& technology) {
    criticalPercent += technology.criticalDamage;
    range += technology.towerRange;
    const float boost = 1.0f + technology.damage;
    damage.Multiply(boost);
    lastDamage.Multiply(boost);
    // The sum may pass 1 and is stored as it is; DamagePerSecond clamps its own copy.
    criticalProb += technology.criticalProbability;
}

void TowerStats::CaculateExtra(const TowerData& card, int star) {
    // The three lists are read in parallel, so an entry counts when all of them have it; the tail
    // of a longer list is ignored.
    const std::size_t n =
        std::min({card.extraUnlockLevel.size(), card.extraAttr.size(), card.extraValue.size()});
    for (std::size_t i = 0; i < n; ++i) {
        // By the card star, not the merge level.
        if (star < card.extraUnlockLevel[i]) continue;
        const float value = card.extraValue[i];
        // Damage and range extras compound, so damage extras of 0.1 and 0.2 give 1.1 * 1.2 = 1.32,
        // while critical chance and critical damage extras add up. An unknown attribute changes
        // nothing.
        switch (static_cast<TOWER_EXTRA>(card.extraAttr[i])) {
            case TOWER_EXTRA::Damage:
                damage.Multiply(1.0f + value);
                lastDamage.Multiply(1.0f + value);
                break;
            case TOWER_EXTRA::Crit:
                criticalProb += value;
                break;
            case TOWER_EXTRA::Range:
                range *= 1.0f + value;
                break;
            case TOWER_EXTRA::CriticalDamage:
                criticalPercent += value;
                break;
            case TOWER_EXTRA::BulletRange:
                bulletRange *= 1.0f + value;
                break;
            default:
                break;
        }
    }
}

void TowerStats::ApplyDamageFactor(float factor) {
    damage.Multiply(factor);
    lastDamage.Multiply(factor);
    damageCritical.Multiply(factor);
    lastdamageCritical.Multiply(factor);
}

}  // namespace game
