#pragma once
// Places a core into one slot, swaps the one there, or takes it off: the slot's core in the
// detail panel and every unplaced core of the slot's class, grouped, to choose from.

#include <string>
#include <string_view>
#include <vector>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class TechCoreView;
class TechnologyData;
class TechnologyPoolItem;
class UIText;

class TechnologyChangePop final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "TechnologyChangePop";
    static constexpr int kRowSize = 4;

    UIText* titleTxt = nullptr;
    TechCoreView* detail = nullptr;
    engine::Button* equipBtn = nullptr;
    UIText* equipBtnTxt = nullptr;
    engine::Button* takeOffBtn = nullptr;
    UIText* takeOffBtnTxt = nullptr;
    std::string itemPre = "UI/UIPoolChild/TechnologyPoolItem";
    engine::RectTransform* listTran = nullptr;
    std::vector<engine::GameObject*> placeholders;
    std::vector<TechnologyPoolItem*> items;
    engine::GameObject* teachObj = nullptr;
    engine::Button* closeBtn = nullptr;
    int slotId = 0;
    TechnologyData* choice = nullptr;

    void SetSlot(int slot);

    void DOInit() override;
    void Refresh() override;
    void EquipClick();
    void TakeOffClick();
    void Select(TechnologyPoolItem& item);
    // Items shown in the list now.
    [[nodiscard]] int ShownItems() const { return shown_; }
    void Load(engine::ComponentReader& reader) override;

  private:
    TechnologyPoolItem* ItemAt(std::size_t index);
    int shown_ = 0;
};

}  // namespace game
