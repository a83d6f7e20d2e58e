#pragma once
// The combat side of the battle: registration of its components by type name, and the calls
// it makes into managers that are wired in above it (the battle scene, the audio manager,
// the page manager). Each of those sets its entry when it starts; an empty entry falls back
// to the default named beside it, so the combat runs headless before they exist.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/Math.h"
#include "foundation/HugeFloat.h"
#include "foundation/config/Enums.h"

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace game {

class Path;

struct CombatHooks {
    // BattleScene.GetPath(id). Empty: the path of that index in the loaded scene's ScenePaths.
    std::function<Path*(int id)> getPath;
    // BattleScene.CurlevelType. Empty: CheckPointDataManager's current level type.
    std::function<LEVEL_TYPE()> curLevelType;
    // BattleScene.LevelComplete / LevelFail. Empty: the result goes straight to the page
    // manager once per level (DataManager.canJump), and a loss clears the level's enemies.
    std::function<void()> levelComplete;
    std::function<void()> levelFail;
    // GameAudioManager.PlaySoundInGame(clip, false) with a data path. Empty: silent.
    std::function<void(std::string_view clip)> playSound;
    // UIManager.SetEnemyHurt. Empty: the page manager's damage numbers.
    std::function<void(engine::Vec3 position, std::string_view text, TOWER_TYPE type, bool critical)>
        showDamage;

    static CombatHooks& Of(engine::World& world);
};

// The hook calls with their fallbacks.
namespace combat_hooks {
[[nodiscard]] Path* GetPath(engine::World& world, int id);
[[nodiscard]] LEVEL_TYPE CurLevelType(engine::World& world);
void LevelComplete(engine::World& world);
void LevelFail(engine::World& world);
void PlaySound(engine::World& world, std::string_view clip);
void ShowDamage(engine::World& world, engine::Vec3 position, std::string_view text, TOWER_TYPE type,
                bool critical);
// A hit on enemy `source` (its object id): the page manager sums quick hits on one enemy.
void ShowDamage(engine::World& world, engine::Vec3 position, const HugeFloat& damage, TOWER_TYPE type,
                bool critical, std::uint64_t source);
}  // namespace combat_hooks

void RegisterCombatComponents(engine::ComponentRegistry& registry);

// Wires the combat into the managers below it: the board makes its towers through the
// TowerFactory, the level progression asks the EnemyFactory for boss types and paths, the
// fire skill picture goes to a random enemy, and each kill sends coins to the buy button.
void InstallCombatHooks(engine::World& world);

}  // namespace game
