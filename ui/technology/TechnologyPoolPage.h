#pragma once
// The core bag: every owned core grouped by record and level, filtered by level and by class,
// with a pop-up per group that leads to dismantling or upgrading.

#include <string>
#include <string_view>
#include <vector>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class TechCoreView;
class TechnologyPoolItem;
class TechnologyTag;
class UIText;

class TechnologyPoolPage final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "TechnologyPoolPage";

    UIText* titleTxt = nullptr;
    std::vector<TechnologyTag*> levelTags;  // tag i filters level i + 1
    std::vector<TechnologyTag*> classTags;  // tag i filters class 1 << i
    std::string itemPre = "UI/UIPoolChild/TechnologyPoolItem";
    engine::RectTransform* listTran = nullptr;
    std::vector<TechnologyPoolItem*> items;
    engine::Button* closeBtn = nullptr;
    int levelFilter = 0;  // 0: any level
    int classFilter = 0;  // 0: any class

    void DOInit() override;
    void Show() override;
    void Refresh() override;
    void ItemClick(TechnologyPoolItem& item);
    [[nodiscard]] int ShownItems() const { return shown_; }
    void Load(engine::ComponentReader& reader) override;

  private:
    void Pick(std::vector<TechnologyTag*>& row, std::size_t index);
    TechnologyPoolItem* ItemAt(std::size_t index);
    int shown_ = 0;
};

// One group of the bag: its cores, and the ways to dismantle or upgrade them.
class TechnologyPoolInfoPop final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "TechnologyPoolInfoPop";

    TechCoreView* view = nullptr;
    engine::Button* reduceBtn = nullptr;
    UIText* reduceBtnTxt = nullptr;
    engine::Button* upgradeBtn = nullptr;
    UIText* upgradeBtnTxt = nullptr;
    engine::Button* closeBtn = nullptr;
    int recordId = 0;
    int level = 0;

    void SetGroup(int record, int groupLevel);
    void DOInit() override;
    void Refresh() override;
    void ReduceClick();
    void UpgradeClick();
    void Load(engine::ComponentReader& reader) override;

  private:
    void CloseAnimated();
};

}  // namespace game
