#pragma once
// The announcement of an ordinary level: its title for a moment, then the level starts. It
// sits over the running battle and does not pause it.

#include <functional>
#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Transform;
}

namespace game {

class UIText;

// Attaches a battle pop-up under the main page at zero position and unit scale.
void AttachUnderMainPage(BaseUIForm& page);
// Shows a battle pop-up in front without pausing the battle or entering the page lists.
void ShowOverBattle(BaseUIForm& page);

class StartGamePop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "StartGamePop";

    float showTime = 0.8f;
    float countdown = 0;
    UIText* titlePop = nullptr;
    std::function<void()> showAction;
    engine::Transform* anim = nullptr;  // the panel the entrance tween scales

    void SetAction(std::function<void()> action) { showAction = std::move(action); }

    void DOInit() override;
    void Show() override;
    void Update() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
