#pragma once
// A tower's fighting numbers as a value: computed from its card record, merge level and star,
// the technology bonuses and the two damage doublers (the boost and VIP), with no world.

#include <optional>

#include "foundation/HugeFloat.h"

namespace game {

struct TowerData;

// The technology levels that change a tower.
struct TowerTechnology {
    float criticalDamage = 0;
    float towerRange = 0;
    float damage = 0;
    float criticalProbability = 0;
};

// What a tower's numbers depend on besides its card, level and star.
struct TowerBonuses {
    std::optional<TowerTechnology> technology;  // none before the technology manager exists
    bool doubleDamage = false;                  // the double-damage boost is running
    bool vip = false;
};

struct TowerStats {
    static constexpr float kDefaultCriticalProb = 0.05f;
    static constexpr float kDefaultCriticalPercent = 1.5f;

    float attackInterval = 1;
    float range = 0;
    float bulletRange = 0;
    float criticalProb = kDefaultCriticalProb;
    float criticalPercent = kDefaultCriticalPercent;
    HugeFloat damage{1, 0};
    HugeFloat lastDamage{1, 0};
    HugeFloat damageCritical{1, 0};
    HugeFloat lastdamageCritical{1, 0};

    // The numbers of `card` at merge level `level` and star `star` with `bonuses` applied.
    // Without a card the bonuses apply to `previous` (a type whose record went missing keeps
    // what it had).
    [[nodiscard]] static TowerStats Compute(const TowerData* card, int level, int star,
                                            const TowerBonuses& bonuses, const TowerStats& previous);
    [[nodiscard]] static TowerStats Compute(const TowerData& card, int level, int star,
                                            const TowerBonuses& bonuses);

    // Hit and damage-over-time tick of a card at a level and star, before any bonus.
    static void CaculateDamage(const TowerData& card, int level, int star, HugeFloat& damage,
                               HugeFloat& lastDamage);
    void CaculateTechnology(const TowerTechnology& technology);
    // The card's star extras unlocked at `star`.
    void CaculateExtra(const TowerData& card, int star);
    // All four damage numbers times `factor` (a doubler switched on or off).
    void ApplyDamageFactor(float factor);
};

}  // namespace game
