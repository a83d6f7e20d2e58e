/*
 * Applies two launch choices by different routes: the language is written to the key-value store,
 * while switching the music off takes a component that polls until the audio manager exists, acts
 * once and disables itself.
 */
#include "app/LaunchSettings.h"

#include "battle/effects/GameAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "foundation/Language.h"
#include "platform/KeyValueStore.h"

namespace app {

void LaunchSettings::ApplyLanguage(platform::KeyValueStore& store, const std::string& code) {
    if (code.empty()) return;
    // Any other non-empty code, "en" included, selects English.
    const game::LanguageType type = code == "zh"      ? game::LanguageType::Chinese
                                    : code == "zh-TW" ? game::LanguageType::TrChinese
                                                      : game::LanguageType::English;
    // The enum's number is what gets stored, so renumbering LanguageType would change the meaning
    // of saved choices.
    store.SetInt(std::string(game::LanguageManager::LANGUAGE_KEY), static_cast<int>(type));
}

void LaunchSettings::AttachNoMusic(engine::World& world) {
    engine::GameObject& object = world.CreateObject("LaunchSettings");
    world.DontDestroyOnLoad(object);
    object.AddComponent<LaunchSettings>();
}

void LaunchSettings::Update() {
    // The manager reads the stored switch when it wakes; after that, before the first music.
    game::GameAudioManager* audio = game::GameAudioManager::Instance(world());
    if (audio == nullptr) return;
    audio->music = false;
    audio->PauseMusic();
    SetEnabled(false);
}

}  // namespace app
