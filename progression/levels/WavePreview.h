#pragma once
// The enemies a level sends, by kind and count with the bosses flagged: what the level bar
// shows before a fight. Read from the wave tables only; nothing is written.

#include <optional>
#include <string>
#include <vector>

#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"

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
    // "Incoming: Goblin x12, BOSS Dragon x1".
    [[nodiscard]] std::string Text() const;
};

}  // namespace game
