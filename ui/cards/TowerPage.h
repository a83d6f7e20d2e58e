#pragma once
// The hero tab: the two tool cards, then one row of four cards per class. It remembers the
// equipped types when the tabbed page opened, so closing can turn the board's towers of a
// replaced card into the new one.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/config/Enums.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

class LevelToolCard;
class TowerCardItem;
class UIText;

class TowerPage final : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "TowerPage";
    static constexpr int kColumns = 4;
    static constexpr float kCellStep = 170;

    LevelToolCard* levelCard = nullptr;
    LevelToolCard* posCard = nullptr;
    std::vector<engine::RectTransform*> towerCardTran;  // row containers
    std::string towerPre = "UI/UIPoolChild/TowerCardItem";
    std::vector<TowerCardItem*> towerItems;
    std::vector<std::string> bgSprList;
    std::vector<UIText*> titleList;
    std::array<TOWER_TYPE, 4> towerConfigList{TOWER_TYPE::None, TOWER_TYPE::None, TOWER_TYPE::None,
                                              TOWER_TYPE::None};
    engine::GameObject* teachObj = nullptr;
    engine::GameObject* upgradeTeachObj = nullptr;
    engine::ScrollRect* Content = nullptr;

    // Creation: the cells.
    void DOInit();
    // The tabbed page was shown: the equipped types to compare against at close.
    void OnPageShown();
    void Refresh();
    // Every class whose equipped card changed turns its towers on the board into the new type,
    // then every tower takes its card's level and star.
    void ChangeTower();

    void OnEnable() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    bool inited_ = false;
};

// Every tower on the board takes its card's level and star and recomputes its attributes, so
// star, technology and tool changes made on the pages reach the battle.
void RefreshBoardTowers();

}  // namespace game
