/*
 * Gives pages free functions for pausing, sound, text and the clock, so that they need not know
 * which manager answers or whether it exists yet. The managers are looked up on each call, nothing
 * is cached here, and a missing one leads to a fallback or to no effect.
 */
#include "ui/core/UiHooks.h"

#include "battle/effects/GameAudioManager.h"
#include "battle/flow/FightingManager.h"
#include "engine/core/World.h"
#include "foundation/Language.h"
#include "foundation/TimeManager.h"

namespace game {

UiHooks& UiHooks::Of(engine::World& world) {
    return world.Slot<UiHooks>();
}

namespace ui_hooks {

void PauseGame(engine::World& world) {
    if (FightingManager* flow = FightingManager::FindInstance(world))
        flow->PauseGame();
    else
        world.SetTimeScale(0);
}

// Without a level flow the scale becomes 1, whatever it was before PauseGame set it to 0.
void ContinueGame(engine::World& world) {
    if (FightingManager* flow = FightingManager::FindInstance(world))
        flow->ContinueGame();
    else
        world.SetTimeScale(1);
}

void PlayUiSound(engine::World& world, std::string_view effect) {
    if (GameAudioManager* audio = GameAudioManager::FindInstance(world)) audio->PlaySoundByName(effect);
}

std::string Translate(engine::World& world, std::string_view key) {
    if (key.empty()) return {};
    (void)world;
    return LanguageManager::Translate(key);
}

bool IsEnglish(engine::World& world) {
    (void)world;
    return LanguageManager::curLanguageType() == LanguageType::English;
}

// A filled hook replaces the clock: TimeManager's own flag is then left untouched.
void SetTimeRefreshFlag(engine::World& world, bool on) {
    if (UiHooks& h = UiHooks::Of(world); h.setTimeRefreshFlag) {
        h.setTimeRefreshFlag(on);
        return;
    }
    if (TimeManager* clock = TimeManager::Instance(world)) clock->timeRefreshFlag = on;
}

void RegisterTimeRefresh(engine::World& world, const Callback& refresh) {
    if (TimeManager* clock = TimeManager::Instance(world)) clock->RegisterAction(refresh);
}

void RemoveTimeRefresh(engine::World& world, const Callback& refresh) {
    if (TimeManager* clock = TimeManager::Instance(world)) clock->RemoveAction(refresh);
}

}  // namespace ui_hooks

}  // namespace game
