#pragma once
// What the board's info panel tells of a tower: its numbers now, their damage per second and
// the numbers the next merge gives. A value, computed without touching the tower.

#include <optional>

#include "battle/towers/TowerStats.h"
#include "foundation/HugeFloat.h"
#include "foundation/config/Enums.h"

namespace game {

class Tower;

struct TowerInfo {
    TOWER_TYPE type = TOWER_TYPE::None;
    int level = 1;
    int star = 1;
    DotType dot = DotType::None;
    TowerStats now;
    HugeFloat dps{0, 0};
    std::optional<TowerStats> next;  // none without a card record to grow from
    HugeFloat nextDps{0, 0};

    // Expected damage per second: a hit is critical with `criticalProb` (clamped to 0..1),
    // one hit every `attackInterval` seconds; zero for an interval that is not positive.
    [[nodiscard]] static HugeFloat DamagePerSecond(const TowerStats& stats);
    [[nodiscard]] static TowerInfo Of(const Tower& tower);
};

}  // namespace game
