#pragma once
// Single-line text entry: focused by a click, fed by the frame's typed text, Backspace deletes,
// Enter (or a press elsewhere) ends editing. The renderer's text input is on while focused.

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Graphic;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

class InputField final : public Selectable {
  public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;  // shown while the text is empty
    int characterLimit = 0;          // code points; 0 = no limit
    InputContentType contentType = InputContentType::Standard;
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 2;
    Color caretColor{0.196f, 0.196f, 0.196f, 1};

    [[nodiscard]] const std::string& text() const { return text_; }
    // Applies the content type and the limit; notifies when the text changes.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    [[nodiscard]] bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends editing; onEndEdit runs when it was focused.
    void DeactivateInputField();

    void OnPointerDown(const PointerEvent& ev) override;
    void OnPointerClick(const PointerEvent& ev) override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Draw(DrawList& list) override;
    [[nodiscard]] bool IsDrawable() const override { return true; }
    void Load(ComponentReader& reader) override;

    // `typed` filtered by the content type and cut at the limit, appended to `current`.
    [[nodiscard]] static std::string Append(std::string_view current, std::string_view typed,
                                            InputContentType type, int limit);

  private:
    void Set(std::string_view text, bool notify);
    void ShowText();
    void SetTextInput(bool on);
    std::string text_;
    bool focused_ = false;
    bool pressedThisFrame_ = false;
    float caretTime_ = 0;
};

// Removes the last UTF-8 code point.
void PopUtf8(std::string& text);

}  // namespace engine
