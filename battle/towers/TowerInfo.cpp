/*
 * Captures a tower's current stats with their expected damage per second, then computes the same
 * pair one merge level higher, with star and current bonuses unchanged.
 */
#include "battle/towers/TowerInfo.h"

#include <algorithm>

#include "battle/towers/Tower.h"

namespace game {

HugeFloat TowerInfo::DamagePerSecond(const TowerStats& stats) {
    // Written as a negation so that a NaN interval is caught too; `<= 0` would let it through.
    if (!(stats.attackInterval > 0)) return HugeFloat(0, 0);
    const float p = std::clamp(stats.criticalProb, 0.0f, 1.0f);
    // With p = 0.05, damage 100 and critical damage 150 this is 95 + 7.5 = 102.5 a hit; an
    // interval of 0.5 then gives 205 per second.
    const HugeFloat perHit = stats.damage * (1 - p) + stats.damageCritical * p;
    return perHit / stats.attackInterval;
}

TowerInfo TowerInfo::Of(const Tower& tower) {
    TowerInfo info;
    info.type = tower.tType;
    info.level = tower.Level();
    info.star = tower.star;
    info.dot = tower.dotType;
    info.now = tower.Stats();
    info.dps = DamagePerSecond(info.now);
    if (const TowerData* card = tower.Config()) {
        info.next = TowerStats::Compute(*card, info.level + 1, info.star, Tower::CurrentBonuses());
        info.nextDps = DamagePerSecond(*info.next);
    }
    return info;
}

}  // namespace game
