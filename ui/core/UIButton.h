#pragma once
// The common button behaviour: a translated caption, a click sound, a press punch, and a
// locked or usable look by ButtonState.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/core/UIDefine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIText;

class UIButton : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "UIButton";

    engine::Button* m_button = nullptr;
    UIText* m_transTxt = nullptr;
    engine::Text* m_label = nullptr;  // the label's text control
    std::string enableSpr;
    std::string disableSpr;
    engine::Color enableColor = engine::Color::White();
    engine::Color disableColor{0.6f, 0.6f, 0.6f, 1};
    ButtonState buttonState = ButtonState::Unlock;
    std::string clickSound = "Click_1";  // empty: silent

    // The caption's key (read) and a new caption key (set, translated).
    [[nodiscard]] std::string text() const;
    void SetText(std::string_view key);

    virtual void Show() {}
    virtual void SetState(ButtonState state);
    virtual void Refresh() {}
    virtual void Click() {}

    void Awake() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    bool stateSet_ = false;
};

}  // namespace game
