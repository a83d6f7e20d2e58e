/*
 * Edits one line of UTF-8 text. Text set by code and typed text both pass through Append, which
 * filters them one code point at a time. A click takes the focus, which is recorded in the shared
 * UiState so that one field holds it at a time, and Update then applies the frame's keys.
 * OnPointerDown has to run before Update in the same frame, or a press on the field would count as
 * a press elsewhere.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so 2 bytes, and 0xE2 >> 4 is
// 0xE, so 3.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // stray byte: taken alone and dropped below
}

// cp must not be empty. textSoFar holds all text accepted up to now, so a minus is taken only in
// first place and a decimal point only once: "-1.5.2" ends up as "-1.52".
bool Accepts(InputContentType type, std::string_view cp, std::string_view textSoFar) {
    const auto c = static_cast<unsigned char>(cp[0]);
    if (cp.size() == 1 && (c < 0x20 || c == 0x7F)) return false;  // control characters
    switch (type) {
        case InputContentType::IntegerNumber:
            return (c >= '0' && c <= '9') || (c == '-' && textSoFar.empty());
        case InputContentType::DecimalNumber:
            return (c >= '0' && c <= '9') || (c == '-' && textSoFar.empty()) ||
                   (c == '.' && textSoFar.find('.') == std::string_view::npos);
        case InputContentType::Alphanumeric:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        default:
            return true;
    }
}

bool ValidUtf8Sequence(std::string_view cp) {
    if (cp.size() == 1) return static_cast<unsigned char>(cp[0]) < 0x80;
    for (std::size_t i = 1; i < cp.size(); ++i)
        if ((static_cast<unsigned char>(cp[i]) & 0xC0) != 0x80) return false;
    return true;
}

}  // namespace

// Drops continuation bytes until one other byte has been removed. For C3 A9, A9 goes first, then
// C3 ends the loop.
void PopUtf8(std::string& text) {
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

std::string InputField::Append(std::string_view current, std::string_view typed, InputContentType type,
                               int limit) {
    std::string out(current);
    // Existing text counts towards the limit but is not filtered again.
    int count = Utf8Length(out);
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t len =
            std::min(CodePointLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        const std::string_view cp = typed.substr(i, len);
        i += len;
        // Refused input is skipped before the limit is checked, so it uses up no room. With a
        // limit of 3, "ab" plus "cd" gives "abc".
        if (!ValidUtf8Sequence(cp) || !Accepts(type, cp, out)) continue;
        if (limit > 0 && count >= limit) break;
        out += cp;
        ++count;
    }
    return out;
}

void InputField::Set(std::string_view text, bool notify) {
    const std::string filtered = Append({}, text, contentType, characterLimit);
    if (filtered == text_) {
        // Unchanged text is still pushed to the components, but no event is sent.
        ShowText();
        return;
    }
    text_ = filtered;
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (textComponent) textComponent->SetText(text_);
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::SetTextInput(bool on) {
    if (RenderBackend* r = world().renderer()) r->SetTextInputActive(on);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    UiState& ui = GetUiState(world());
    // One field edits at a time.
    if (ui.focusedInput && ui.focusedInput != this) ui.focusedInput->DeactivateInputField();
    // The previous field has to finish first: its deactivation clears focusedInput and turns text
    // input off, which would undo these steps if it came later.
    ui.focusedInput = this;
    focused_ = true;
    caretTime_ = 0;
    SetTextInput(true);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit runs, so a listener that deactivates the field again returns at
    // once. The event comes last, so a listener can also move the focus without having it undone.
    focused_ = false;
    UiState& ui = GetUiState(world());
    if (ui.focusedInput == this) ui.focusedInput = nullptr;
    SetTextInput(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEvent& ev) {
    Selectable::OnPointerDown(ev);
    pressedThisFrame_ = true;
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (ClickCounts()) ActivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    // The flag is cleared even without focus, so an old press cannot carry over into a later
    // frame.
    const bool pressedHere = pressedThisFrame_;
    pressedThisFrame_ = false;
    if (!focused_) return;
    Input& input = world().input();
    // A press anywhere else ends editing.
    if (input.GetMouseButtonDown(0) && !pressedHere) {
        DeactivateInputField();
        return;
    }
    // Unscaled time keeps the caret blinking when game time is slowed or stopped.
    caretTime_ += world().time().unscaledDeltaTime;
    bool changed = false;
    std::string next = text_;
    if (!input.typedText().empty()) {
        next = Append(next, input.typedText(), contentType, characterLimit);
        changed = next != text_;
    }
    // Backspace acts after the frame's typed text, so it removes the newest character.
    if (input.GetKeyDown(Key::Backspace) && !next.empty()) {
        PopUtf8(next);
        changed = true;
    }
    if (changed) {
        text_ = std::move(next);
        caretTime_ = 0;
        ShowText();
        onValueChanged.Invoke(text_);
    }
    // Checked last, so onEndEdit receives the text typed in this same frame.
    if (input.GetKeyDown(Key::Enter)) DeactivateInputField();
}

// Gives up the focus like DeactivateInputField, but without running onEndEdit.
void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) {
        focused_ = false;
        UiState& ui = GetUiState(world());
        if (ui.focusedInput == this) ui.focusedInput = nullptr;
        SetTextInput(false);
    }
}

void InputField::OnDestroy() {
    UiState& ui = GetUiState(world());
    // The shared state holds a raw pointer, which must not outlive the field.
    if (ui.focusedInput == this) ui.focusedInput = nullptr;
}

void InputField::Draw(DrawList& list) {
    const UiDrawContext ctx = BeginUiDraw(*this, list);
    // Draws the caret only; the text has its own component. A blink rate of 0 or less keeps the
    // caret steady, and 0.85 shows it for about 0.59 s of every 1.18 s.
    if (!ctx.visible || !focused_ || !textComponent) return;
    // Caret on for the first half of each blink period.
    if (caretBlinkRate > 0 && std::fmod(caretTime_ * caretBlinkRate, 1.0f) >= 0.5f) return;
    const Rect box = textComponent->worldRect();
    const float scale = std::fabs(textComponent->transform().lossyScale().y);
    const float h = static_cast<float>(textComponent->fontSize) * 1.15f * scale;
    // Capped at the box width, so the caret of an overlong text stays at the box edge.
    const float w = std::min(textComponent->preferredWidth() * scale, box.w);
    float x = box.x + w;
    switch (HorizontalOf(textComponent->alignment)) {
        case TextAlignH::Center:
            // Centred text ends half its width past the middle: a box of 200 and a text of 80 put
            // the caret at 140.
            x = box.x + (box.w + w) * 0.5f;
            break;
        case TextAlignH::Right:
            x = box.x + box.w;
            break;
        default:
            break;
    }
    float y = box.y + (box.h - h) * 0.5f;
    if (VerticalOf(textComponent->alignment) == TextAlignV::Top) y = box.y + box.h - h;
    if (VerticalOf(textComponent->alignment) == TextAlignV::Bottom) y = box.y;
    DrawCommand cmd;
    cmd.kind = DrawKind::Rect;
    cmd.group = ctx.group;
    cmd.order = ctx.order;
    cmd.rect = {x, y, caretWidth, h};
    cmd.color = WithAlpha(caretColor, ctx.alpha);
    list.Add(cmd);
}

}  // namespace engine
