#pragma once
// The enemies a level sends, by kind and count with the bosses flagged: what the level bar
// shows before a fight. Read from the wave tables only; nothing is written.

#include <optional>
#include <string>
#include <vector>

#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"

namespace engine {
class World;
}

namespace game {

class CheckPointDataManager;
class ConfigMgr;

struct WaveGroup {
    EnemyType type = EnemyType::None;
    int count = 0;
    bool boss = false;
};

struct WavePreview {
    std::vector<WaveGroup> groups;  // in order of first appearance

    // Waves of one level summed by kind; unknown kinds and negative counts are left out.
    [[nodiscard]] static WavePreview FromLevel(const GameLevelData& level, const ConfigMgr* config);
    // The level `levelID` of mode `type`; nullopt when it cannot be known before it starts.
    [[nodiscard]] static std::optional<WavePreview> Of(const CheckPointDataManager& checkpoints,
                                                       LEVEL_TYPE type, int levelID);
    // "Incoming: Grunt x12, BOSS Troll Chief x1", names in the world's language.
    [[nodiscard]] std::string Text(engine::World& world) const;
};

// What players call an enemy kind ("Enemy_<kind>" in the texts); the kind's table name when
// the texts lack it.
[[nodiscard]] std::string EnemyDisplayName(engine::World& world, EnemyType type);

}  // namespace game
