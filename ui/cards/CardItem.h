#pragma once
// Card cells: the common cell (icon, name, level, copies bar, the arrow that says an upgrade is
// affordable), also the card progress widget of the reward pages, a tower card's cell and a tool
// card's cell.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class TowerAttr;
class ToolCardAttr;
class UIText;

class CardItem : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "CardItem";

    engine::Image* iconImg = nullptr;
    UIText* nameTxt = nullptr;
    engine::Text* levelTxt = nullptr;
    engine::Image* fillImg = nullptr;
    engine::Text* fillTxt = nullptr;
    engine::GameObject* upObj = nullptr;
    engine::Button* button = nullptr;  // the whole cell

    virtual void Refresh() {}
    virtual void Click() {}
    // The progress widget: copies of the next upgrade, and the mark when it can be bought.
    void SetCurNum(int curNum, int targetNum, int partNum, int targetPartNum, bool isShowUp);
    void SetLevel(int level);

    void Awake() override;
    void Load(engine::ComponentReader& reader) override { LoadCard(reader); }

  protected:
    void LoadCard(engine::ComponentReader& reader);
    void SetBar(int have, int need);
};

class TowerCardItem final : public CardItem {
  public:
    static constexpr std::string_view kTypeName = "TowerCardItem";
    static constexpr int kHurtTypeCount = 6;
    // From this star on a star costs no card parts on the cell's arrow rule.
    static constexpr int kFreeStar = 20;

    TowerAttr* towerAttr = nullptr;
    engine::Image* bgImg = nullptr;
    engine::GameObject* choiceObj = nullptr;
    UIText* newTipTxt = nullptr;
    engine::GameObject* lockObj = nullptr;
    std::vector<engine::GameObject*> hurtTypes;
    std::vector<std::string> hurtTypeSprs;  // pictures of hurt types 1..6, when the image list lacks them
    // Opening the card's pop-up; empty: TowerInfoPop through the page manager.
    bool openPopOnClick = true;

    void InitData(TowerAttr& card);
    void Refresh() override;
    void Click() override;
    // The arrow rule: card parts and debris for the next star, below the highest star.
    [[nodiscard]] bool CanUpgrade() const;

    void OnEnable() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void ShowHurtTypes();
};

class LevelToolCard final : public CardItem {
  public:
    static constexpr std::string_view kTypeName = "LevelToolCard";

    ToolCardAttr* toolAttr = nullptr;

    void InitData(ToolCardAttr& tool);
    void Refresh() override;
    void Click() override;
    [[nodiscard]] bool CanUpgrade() const;
};

}  // namespace game
