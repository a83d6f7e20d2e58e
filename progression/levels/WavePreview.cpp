/*
 * Turns a level's wave lists into a short summary of enemy kinds and counts. Of reads the waves
 * through PeekEnemyLevelData, so no batch is drawn, FromLevel sums them into groups, and Text
 * writes the groups as one line.
 */
#include "progression/levels/WavePreview.h"

#include <algorithm>

#include "foundation/Language.h"
#include "foundation/config/ConfigMgr.h"
#include "progression/levels/CheckPointDataManager.h"

namespace game {

WavePreview WavePreview::FromLevel(const GameLevelData& level, const ConfigMgr* config) {
    WavePreview preview;
    // The two lists are read in step, so the shorter one sets the limit.
    const std::size_t waves = std::min(level.eTypeValue.size(), level.num.size());
    for (std::size_t i = 0; i < waves; ++i) {
        const std::optional<EnemyType>& type = level.eTypeValue[i];
        if (!type || *type == EnemyType::None || level.num[i] <= 0) continue;
        // Waves of a known kind join its group: 5, 3 and 4 of kinds A, B and A become A x9, B x3.
        // A new group starts at 0 and is filled below; its iterator is taken again because
        // push_back may move the elements.
        auto it = std::find_if(preview.groups.begin(), preview.groups.end(),
                               [&](const WaveGroup& g) { return g.type == *type; });
        if (it == preview.groups.end()) {
            const EnemyData* enemy = config ? config->FindEnemy(*type) : nullptr;
            preview.groups.push_back({*type, 0, enemy && enemy->isBoss});
            it = preview.groups.end() - 1;
        }
        it->count += level.num[i];
    }
    return preview;
}

std::optional<WavePreview> WavePreview::Of(const CheckPointDataManager& checkpoints, LEVEL_TYPE type,
                                           int levelID) {
    const std::optional<GameLevelData> level = checkpoints.PeekEnemyLevelData(type, levelID);
    if (!level) return std::nullopt;
    return FromLevel(*level, ConfigMgr::Instance());
}

std::string EnemyDisplayName(engine::World& world, EnemyType type) {
    const std::string key = "Enemy_" + std::string(EnumName(type));
    std::string name = LanguageManager::Translate(world, key);
    // An empty translation, or one equal to the key, counts as missing.
    return name.empty() || name == key ? std::string(EnumName(type)) : name;
}

std::string WavePreview::Text(engine::World& world) const {
    std::string text = "Incoming:";
    bool first = true;
    for (const WaveGroup& g : groups) {
        text += first ? " " : ", ";
        first = false;
        if (g.boss) text += "BOSS ";
        text += EnemyDisplayName(world, g.type) + " x" + std::to_string(g.count);
    }
    if (first) text += " nothing";
    return text;
}

}  // namespace game
