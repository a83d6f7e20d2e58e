#pragma once
// The short defeat notice: a moment over the battle, then the level rolls back and play goes on.

#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Transform;
}

namespace game {

class UIText;

class GameFailedTipPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "GameFailedTipPop";

    UIText* titleTxt = nullptr;
    float showTime = 1.5f;
    float countdown = 0;
    engine::Transform* entranceTween = nullptr;

    void DOInit() override;
    void Show() override;
    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void Finish();
    bool counting_ = false;
};

}  // namespace game
