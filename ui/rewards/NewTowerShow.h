#pragma once
// The first-time presentation of a tower from a box: its picture, name and a confirm button.

#include <functional>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class NewTowerShow : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "NewTowerShow";

    engine::Image* icon = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Text* titleTxt = nullptr;
    engine::Button* confirmBtn = nullptr;
    int towerId = 0;

    // Shows tower `id`; `confirmed` runs once when the player confirms.
    void Init(int id, std::function<void()> confirmed);
    void Confirm();

    void Awake() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    std::function<void()> confirmed_;
};

}  // namespace game
