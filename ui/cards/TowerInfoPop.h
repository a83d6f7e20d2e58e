#pragma once
// A tower card's pop-up: equip the card, raise its star with debris and card parts, and its
// fight power, extras and four attribute rows before and after the next star.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class TowerAttr;
class TowerCardItem;
class UIText;

// One attribute row: title, current value, next value (with the objects shown beside it) and
// a bar of the value against the highest star's.
class ValueItem final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "ValueItem";

    UIText* titleTxt = nullptr;
    engine::Text* curValueTxt = nullptr;
    engine::Text* nextValueTxt = nullptr;
    std::vector<engine::GameObject*> nextShowObj;
    engine::Image* fillImg = nullptr;

    // An empty `next` hides the next value.
    void Set(std::string_view titleKey, const std::string& current, const std::string& next, float fill);
    void Load(engine::ComponentReader& reader) override;
};

class TowerInfoPop final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "TowerInfoPop";

    TowerCardItem* towerCardItem = nullptr;
    UIText* towerNameTitle = nullptr;
    TowerCardItem* cardItem = nullptr;
    engine::Image* heroSmallCard = nullptr;
    UIText* fightPowerTitle = nullptr;
    UIText* attributeTitle = nullptr;
    engine::Text* fightPowerValues = nullptr;
    engine::Text* fightPowerNext = nullptr;
    TowerAttr* towerAttr = nullptr;
    engine::Button* choiceBtn = nullptr;
    UIText* choiceBtnTxt = nullptr;
    engine::Button* upgradeBtn = nullptr;
    UIText* upgradeBtnTxt = nullptr;
    engine::Text* cardNumTxt = nullptr;
    engine::Text* coinNumTxt = nullptr;
    std::vector<engine::Image*> spAttributeIcons;
    std::vector<std::string> spAttributeSprs;  // one picture per TOWER_EXTRA
    std::vector<UIText*> spAttributeTxts;
    std::vector<engine::GameObject*> spAttributelocks;
    std::vector<ValueItem*> valueItems;
    engine::GameObject* teachObj = nullptr;
    engine::Button* closeBtn = nullptr;

    // The card to show and the cell that opened it (may be null).
    void SetCard(TowerAttr& card, TowerCardItem* from);

    void DOInit() override;
    void Refresh() override;
    void ChoiceClick();
    void UpgradeClick();
    void Load(engine::ComponentReader& reader) override;

  private:
    void RefreshButtons();
    void RefreshExtras();
    void RefreshValues();
    [[nodiscard]] bool IsFirstCard() const;
};

}  // namespace game
