#pragma once
// A core's detail with its upgrade: the placed core of a slot (TechnologyInfoPop, which can
// also change it) or any core from the bag (TechnologyPoolUpgradePop).

#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class StarRow;
class TechCoreView;
class TechnologyData;
class UIText;

class TechCoreDetailPop : public BaseUIForm {
  public:
    UIText* titleTxt = nullptr;
    UIText* starTitleTxt = nullptr;
    TechCoreView* view = nullptr;
    StarRow* nextStars = nullptr;
    engine::GameObject* nextObj = nullptr;
    engine::Button* upgradeBtn = nullptr;
    UIText* upgradeBtnTxt = nullptr;
    engine::GameObject* priceObj = nullptr;
    engine::Text* priceTxt = nullptr;
    engine::Button* closeBtn = nullptr;

    void DOInit() override;
    void Refresh() override;
    void UpgradeClick();
    void Load(engine::ComponentReader& reader) override;

  protected:
    // The core shown; nullptr when there is none.
    [[nodiscard]] virtual TechnologyData* Core() = 0;
    virtual void InitTexts() {}
    void LoadDetail(engine::ComponentReader& reader);
};

class TechnologyInfoPop final : public TechCoreDetailPop {
  public:
    static constexpr std::string_view kTypeName = "TechnologyInfoPop";

    int slotId = 0;
    engine::Button* changeBtn = nullptr;
    UIText* changeBtnTxt = nullptr;

    void SetSlot(int slot) { slotId = slot; }
    void ChangeClick();
    void Load(engine::ComponentReader& reader) override;

  protected:
    TechnologyData* Core() override;
    void InitTexts() override;
};

class TechnologyPoolUpgradePop final : public TechCoreDetailPop {
  public:
    static constexpr std::string_view kTypeName = "TechnologyPoolUpgradePop";

    TechnologyData* core = nullptr;

    void SetCore(TechnologyData* data) { core = data; }

  protected:
    TechnologyData* Core() override;
    void InitTexts() override;
};

}  // namespace game
