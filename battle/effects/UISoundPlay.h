#pragma once
// A button's sound: played on each click, and each time the object is switched on when
// isOnEnable is set.

#include <string_view>

#include "battle/effects/GameAudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
}

namespace game {

class UISoundPlay final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "UISoundPlay";

    bool isOnEnable = false;
    UIEffect sound = UIEffect::Click_1;
    engine::Button* soundBtn = nullptr;  // the button of this object when not set

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void Play() const;
    engine::ObjectId listenedObject_ = 0;  // the button's object, which may die first
    engine::UiEvent<>::ListenerId listener_ = 0;
};

}  // namespace game
