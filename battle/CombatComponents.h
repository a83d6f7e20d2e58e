#pragma once
// The combat side of the battle: registration of its components by type name, and the calls
// it makes into managers that are wired in above it (the battle scene, the audio manager,
// the page manager). Each of those sets its entry when it starts; an empty entry falls back
// to the default named beside it, so the combat runs headless before they exist.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "foundation/HugeFloat.h"
#include "foundation/config/Enums.h"

namespace engine {
class ComponentRegistry;
class World;
}  // namespace engine

namespace game {

class Path;

// The combat's calls into the level flow and the audio: each goes to the battle scene or the
// audio manager when the world has one, else to the default named beside it, so the combat
// runs on its own in tests and benchmarks.
namespace combat_hooks {
// BattleScene.GetPath; else the path of that index in the loaded scene's ScenePaths.
[[nodiscard]] Path* GetPath(engine::World& world, int id);
// BattleScene.CurlevelType; else CheckPointDataManager's current level type.
[[nodiscard]] LEVEL_TYPE CurLevelType(engine::World& world);
// BattleScene.LevelComplete / LevelFail; else the result goes straight to the pages once per
// level (DataManager.canJump), and a loss clears the level's enemies.
void LevelComplete(engine::World& world);
void LevelFail(engine::World& world);
// GameAudioManager.PlaySoundInGame(clip, false) with a data path; else silent.
void PlaySound(engine::World& world, std::string_view clip);
// A hit on enemy `source` (its object id): the page manager sums quick hits on one enemy.
void ShowDamage(engine::World& world, engine::Vec3 position, const HugeFloat& damage, TOWER_TYPE type,
                bool critical, std::uint64_t source);
}  // namespace combat_hooks

void RegisterCombatComponents(engine::ComponentRegistry& registry);

}  // namespace game
