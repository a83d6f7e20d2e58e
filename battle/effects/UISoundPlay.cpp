/*
 * Plays one interface sound when a button is clicked and, if isOnEnable is set, also when the
 * component is enabled. Awake subscribes to the button and OnDestroy unsubscribes; both go through
 * Play, which passes the chosen effect to the audio manager.
 */
#include "battle/effects/UISoundPlay.h"

#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"

namespace game {

void UISoundPlay::Awake() {
    if (soundBtn == nullptr) soundBtn = gameObject().GetComponent<engine::Button>();
    if (soundBtn == nullptr) return;
    // The object's id is kept so that OnDestroy can look it up again instead of using a pointer to
    // a button that may be gone.
    listenedObject_ = soundBtn->gameObject().id();
    listener_ = soundBtn->onClick.AddListener([this] { Play(); });
}

void UISoundPlay::OnEnable() {
    if (isOnEnable) Play();
}

void UISoundPlay::OnDestroy() {
    // The button may live on another object that outlives this one.
    if (engine::GameObject* object = listener_ ? world().Find(listenedObject_) : nullptr)
        if (auto* button = object->GetComponent<engine::Button>()) button->onClick.RemoveListener(listener_);
    listenedObject_ = 0;
    listener_ = 0;
}

void UISoundPlay::Play() const {
    if (GameAudioManager* audio = GameAudioManager::Instance(world())) audio->PlaySound(sound);
}

void UISoundPlay::Load(engine::ComponentReader& reader) {
    isOnEnable = reader.Bool("isOnEnable", isOnEnable);
    // By name ("Click_2") or by number.
    const platform::Json& value = reader.Json("sound");
    if (value.is_string()) {
        if (std::optional<UIEffect> effect =
                ParseEnumName<UIEffect>(value.get<std::string>(), reader.file() + ": UISoundPlay.sound"))
            sound = *effect;
    } else if (value.is_number_integer() && !EnumName(static_cast<UIEffect>(value.get<int>())).empty()) {
        // A number counts only if the enum has a name for it: 5 is OpenBox, while 16 is reported
        // and the current sound stays.
        sound = static_cast<UIEffect>(value.get<int>());
    } else if (!value.is_null()) {
        reader.Error("sound", "expected a UIEffect name; Click_1 is kept");
    }
    reader.ComponentRef<engine::Button>("soundBtn", soundBtn);
}

}  // namespace game
