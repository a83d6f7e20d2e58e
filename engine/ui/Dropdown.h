#pragma once
// A caption showing the chosen option; a click opens a list of the options above everything
// else, and a click on an option (or anywhere outside the list) closes it.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Image;

struct DropdownOption {
    std::string text;
    std::string image;  // sprite path, optional
};

class Dropdown final : public Selectable {
  public:
    UiEvent<int> onValueChanged;
    Text* captionText = nullptr;
    Image* captionImage = nullptr;
    float itemHeight = 0;  // 0: the dropdown's own height
    Color listColor{1, 1, 1, 1};
    Color itemTextColor{0.196f, 0.196f, 0.196f, 1};
    int itemFontSize = 0;  // 0: the caption's size

    [[nodiscard]] const std::vector<DropdownOption>& options() const { return options_; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& options);
    void SetOptions(std::vector<DropdownOption> options);
    [[nodiscard]] int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    void Show();
    void Hide();
    [[nodiscard]] bool IsExpanded() const;

    void OnPointerClick(const PointerEvent& ev) override;
    void Start() override;
    void OnDisable() override;
    void Load(ComponentReader& reader) override;

  private:
    friend class DropdownItem;
    void Set(int v, bool notify);
    void OnItemChosen(int index);
    std::vector<DropdownOption> options_;
    int value_ = 0;
    ObjectId list_ = 0;
    ObjectId blocker_ = 0;
};

// One entry of an open dropdown list (made by Dropdown::Show).
class DropdownItem final : public Selectable {
  public:
    ObjectId dropdown = 0;
    int index = 0;
    void OnPointerClick(const PointerEvent& ev) override;
};

// The full-screen catcher behind an open dropdown list.
class DropdownBlocker final : public Component {
  public:
    ObjectId dropdown = 0;
    [[nodiscard]] bool WantsPointerEvents() const override { return true; }
    void OnPointerClick(const PointerEvent& ev) override;
};

}  // namespace engine
