#include "ui/core/UiHooks.h"

#include "engine/core/World.h"
#include "foundation/Language.h"
#include "foundation/TimeManager.h"

namespace game {

UiHooks& UiHooks::Of(engine::World& world) {
    return world.Slot<UiHooks>();
}

namespace ui_hooks {

void PauseGame(engine::World& world) {
    UiHooks& h = UiHooks::Of(world);
    if (h.pauseGame)
        h.pauseGame();
    else
        world.SetTimeScale(0);
}

void ContinueGame(engine::World& world) {
    UiHooks& h = UiHooks::Of(world);
    if (h.continueGame)
        h.continueGame();
    else
        world.SetTimeScale(1);
}

void PlayUiSound(engine::World& world, std::string_view effect) {
    if (UiHooks& h = UiHooks::Of(world); h.playUiSound) h.playUiSound(effect);
}

std::string Translate(engine::World& world, std::string_view key) {
    if (key.empty()) return {};
    UiHooks& h = UiHooks::Of(world);
    return h.translate ? h.translate(key) : LanguageManager::Translate(key);
}

bool IsEnglish(engine::World& world) {
    UiHooks& h = UiHooks::Of(world);
    return h.isEnglish ? h.isEnglish() : LanguageManager::curLanguageType() == LanguageType::English;
}

void SetTimeRefreshFlag(engine::World& world, bool on) {
    if (UiHooks& h = UiHooks::Of(world); h.setTimeRefreshFlag) {
        h.setTimeRefreshFlag(on);
        return;
    }
    if (TimeManager* clock = TimeManager::Instance(world)) clock->timeRefreshFlag = on;
}

void RegisterTimeRefresh(engine::World& world, const Callback& refresh) {
    if (UiHooks& h = UiHooks::Of(world); h.registerTimeRefresh) {
        h.registerTimeRefresh(refresh);
        return;
    }
    if (TimeManager* clock = TimeManager::Instance(world)) clock->RegisterAction(refresh);
}

void RemoveTimeRefresh(engine::World& world, const Callback& refresh) {
    if (UiHooks& h = UiHooks::Of(world); h.removeTimeRefresh) {
        h.removeTimeRefresh(refresh);
        return;
    }
    if (TimeManager* clock = TimeManager::Instance(world)) clock->RemoveAction(refresh);
}

}  // namespace ui_hooks

}  // namespace game
