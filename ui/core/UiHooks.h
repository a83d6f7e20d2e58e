#pragma once
// The pages' calls into the level flow and the level progression, filled by the app's wiring
// (tests fill their own to follow a page's steps). An empty entry is skipped or falls back to
// the default named beside it, so the pages work headless without a battle.

#include <functional>
#include <string>
#include <string_view>

#include "foundation/Callback.h"
#include "foundation/config/Enums.h"

namespace engine {
class World;
}

namespace game {

struct UiHooks {
    // BattleScene.
    std::function<void()> clearScene;
    std::function<void()> initScene;
    std::function<void(bool)> doLocked;
    // FightingManager.StartGame, and isFirst = isNeedLock = true before it after a chapter change.
    std::function<void()> startGame;
    std::function<void()> markFirstAndNeedLock;
    // Obtains GameAudioManager and ImageManager (creating them when needed).
    std::function<void()> prepareManagers;
    // Shows the main page. Empty: the page template "MainPage" by name.
    std::function<void()> showMainPage;

    // CheckPointDataManager: scene of the current chapter; switching the level type.
    std::function<std::string()> curChapterScene;
    // The once-per-second refresh switch. Empty: TimeManager's.
    std::function<void(bool)> setTimeRefreshFlag;

    // The hooks of `world` (one set per world).
    static UiHooks& Of(engine::World& world);
};

// The pages' calls into the level flow (FightingManager.PauseGame / ContinueGame, or the time
// scale to 0 / 1 before it exists), the audio (GameAudioManager.PlaySound by effect name
// "Click_1", ...; silent before it exists), the clock and the language.
namespace ui_hooks {
void PauseGame(engine::World& world);
void ContinueGame(engine::World& world);
void PlayUiSound(engine::World& world, std::string_view effect);
[[nodiscard]] std::string Translate(engine::World& world, std::string_view key);
[[nodiscard]] bool IsEnglish(engine::World& world);
void SetTimeRefreshFlag(engine::World& world, bool on);
void RegisterTimeRefresh(engine::World& world, const Callback& refresh);
void RemoveTimeRefresh(engine::World& world, const Callback& refresh);
}  // namespace ui_hooks

}  // namespace game
