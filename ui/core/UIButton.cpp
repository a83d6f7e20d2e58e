/*
 * Ties a button, its label and its look together. Awake finds the parts on the object and its
 * children, connects the click and applies a state that Load has read. SetText and SetState work
 * on the parts found there, so the label and the button change only once Awake has run.
 */
#include "ui/core/UIButton.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "platform/Log.h"
#include "ui/core/UiHooks.h"

namespace game {

void UIButton::Awake() {
    m_button = gameObject().GetComponent<engine::Button>();
    m_transTxt = gameObject().GetComponentInChildren<UIText>(true);
    // The label is taken from the object that holds the UIText, so that text and colour changes
    // reach the same label.
    m_label = m_transTxt ? m_transTxt->gameObject().GetComponent<engine::Text>()
                         : gameObject().GetComponentInChildren<engine::Text>(true);
    if (m_label == nullptr) platform::LogError(gameObject().name() + "text isNull");
    // Without a Button there is nothing to click or to lock, but SetText still works on the label.
    if (m_button == nullptr) return;
    m_button->scalePunch = true;
    m_button->onClick.AddListener([this] {
        if (!clickSound.empty()) ui_hooks::PlayUiSound(world(), clickSound);
        Click();
    });
    // Load only stores the state; it is applied here, where the button and the label are known.
    if (stateSet_) SetState(buttonState);
}

// Returns the translation key when there is a UIText, but the displayed text when there is only a
// plain label.
std::string UIButton::text() const {
    if (m_transTxt) return m_transTxt->key;
    return m_label ? m_label->text() : std::string();
}

void UIButton::SetText(std::string_view key) {
    if (m_transTxt) {
        m_transTxt->SetTransText(std::string(key));
        return;
    }
    if (m_label) m_label->SetText(ui_hooks::Translate(world(), key));
}

// Only Unlock makes the button usable; the other states share the disabled look. An empty sprite
// name keeps the current image, while the label colour is set in either case.
void UIButton::SetState(ButtonState state) {
    buttonState = state;
    const bool usable = state == ButtonState::Unlock;
    if (m_button == nullptr) return;
    m_button->SetInteractable(usable);
    auto* image = gameObject().GetComponent<engine::Image>();
    const std::string& sprite = usable ? enableSpr : disableSpr;
    if (image && !sprite.empty()) image->sprite = sprite;
    if (m_label) m_label->color = usable ? enableColor : disableColor;
}

void UIButton::Load(engine::ComponentReader& reader) {
    enableSpr = reader.String("enableSpr", enableSpr);
    disableSpr = reader.String("disableSpr", disableSpr);
    enableColor = reader.Color("enableColor", enableColor);
    disableColor = reader.Color("disableColor", disableColor);
    clickSound = reader.String("clickSound", clickSound);
    // Without this field stateSet_ is left alone, so reading the template does not make Awake
    // change the button's look.
    if (reader.Has("buttonState")) {
        const int s = reader.Int("buttonState", 2);
        if (s >= 0 && s <= 2) {
            buttonState = static_cast<ButtonState>(s);
            stateSet_ = true;
        } else {
            reader.Error("buttonState", "expected 0, 1 or 2");
        }
    }
}

}  // namespace game
