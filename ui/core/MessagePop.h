#pragma once
// The message pop-up: a translated message with a confirm button and, for questions, a
// cancel button. Either button closes the pop-up first and then runs its action once.

#include <functional>
#include <string>
#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class MessagePop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "MessagePop";

    std::function<void()> confirmAction;
    std::function<void()> cancelAction;
    engine::Text* messageTxt = nullptr;
    engine::Text* titleTxt = nullptr;
    engine::Text* confirmTxt = nullptr;
    engine::Text* cancelTxt = nullptr;
    engine::Button* confirmBtn = nullptr;
    engine::Button* cancelBtn = nullptr;

    void DOInit() override;
    // The message alone: one button, no actions.
    void SetMessage(std::string_view key);
    void SetMessage(std::string_view key, std::function<void()> confirm, std::function<void()> cancel);
    // `reward` is not shown.
    void SetMessage(std::string_view key, std::string_view reward, std::function<void()> confirm,
                    std::function<void()> cancel);
    void ConfirmClick();
    void CancelClick();

    void Load(engine::ComponentReader& reader) override;
};

// Shows the translation of `key` on a label, through its UIText when it has one.
void SetTranslatedLabel(engine::Text* label, std::string_view key);

}  // namespace game
