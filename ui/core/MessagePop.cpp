/*
 * Fills one reusable pop-up with a translated message and up to two actions. DOInit wires the
 * buttons once, each SetMessage replaces the text and both actions, and a click closes the pop-up
 * before it runs the action. The actions live in the pop-up between those calls, so each
 * SetMessage has to leave nothing behind from the message before.
 */
#include "ui/core/MessagePop.h"

#include <utility>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "ui/core/UiHooks.h"

namespace game {

// A UIText is given the key itself, while a plain label gets the text already translated. A null
// label is ignored, so a template may leave labels out.
void SetTranslatedLabel(engine::Text* label, std::string_view key) {
    if (label == nullptr) return;
    if (auto* ui = label->gameObject().GetComponent<UIText>()) {
        ui->SetTransText(std::string(key));
        return;
    }
    label->SetText(ui_hooks::Translate(label->world(), key));
}

void MessagePop::DOInit() {
    SetTranslatedLabel(titleTxt, "MESSAGE_POP_TITLE");
    SetTranslatedLabel(confirmTxt, "Confirm");
    SetTranslatedLabel(cancelTxt, "Cancel");
    // Added in DOInit because it runs once; adding listeners at each showing would make one click
    // count several times.
    if (confirmBtn) confirmBtn->onClick.AddListener([this] { ConfirmClick(); });
    if (cancelBtn) cancelBtn->onClick.AddListener([this] { CancelClick(); });
}

void MessagePop::SetMessage(std::string_view key) {
    SetTranslatedLabel(messageTxt, key);
    // Cleared so that a click cannot run the actions of an earlier question.
    confirmAction = nullptr;
    cancelAction = nullptr;
    if (cancelBtn) cancelBtn->gameObject().SetActive(false);
}

void MessagePop::SetMessage(std::string_view key, std::function<void()> confirm,
                            std::function<void()> cancel) {
    SetTranslatedLabel(messageTxt, key);
    confirmAction = std::move(confirm);
    cancelAction = std::move(cancel);
    // A message without actions may have hidden the button before. It is shown even when `cancel`
    // is empty, and then it only closes the pop-up.
    if (cancelBtn) cancelBtn->gameObject().SetActive(true);
}

void MessagePop::SetMessage(std::string_view key, std::string_view /*reward*/, std::function<void()> confirm,
                            std::function<void()> cancel) {
    SetMessage(key, std::move(confirm), std::move(cancel));
}

// With no action set, a click only closes. The cancel action stays stored but unused until the
// next SetMessage. OnBack goes straight to Close, so it runs neither action.
void MessagePop::ConfirmClick() {
    Close();
    // Taken out first: the action may set a new message with new actions.
    if (auto action = std::exchange(confirmAction, nullptr)) action();
}

void MessagePop::CancelClick() {
    Close();
    if (auto action = std::exchange(cancelAction, nullptr)) action();
}

void MessagePop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<engine::Text>("messageTxt", messageTxt);
    reader.ComponentRef<engine::Text>("titleTxt", titleTxt);
    reader.ComponentRef<engine::Text>("confirmTxt", confirmTxt);
    reader.ComponentRef<engine::Text>("cancelTxt", cancelTxt);
    reader.ComponentRef<engine::Button>("confirmBtn", confirmBtn);
    reader.ComponentRef<engine::Button>("cancelBtn", cancelBtn);
}

}  // namespace game
