#pragma once
// A tool card's pop-up: its level, what it does, and the upgrade paid with copies and card
// parts. An upgrade lifts the board's towers to the new level; the slot tool also opens a
// platform.

#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelToolCard;
class ToolCardAttr;
class UIText;

class LevelToolPop final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "LevelToolPop";

    LevelToolCard* levelToolCard = nullptr;
    UIText* nameTxt = nullptr;
    LevelToolCard* cardItem = nullptr;
    UIText* decTitleTxt = nullptr;
    UIText* decTxt = nullptr;
    engine::Button* upgradeBtn = nullptr;
    UIText* upgradeBtnTxt = nullptr;
    engine::Text* cardNumTxt = nullptr;
    engine::Text* partNumTxt = nullptr;
    ToolCardAttr* toolCardData = nullptr;
    engine::GameObject* toolCardTeachObj = nullptr;
    engine::Button* closeBtn = nullptr;

    void SetTool(ToolCardAttr& tool, LevelToolCard* from);

    void DOInit() override;
    void Refresh() override;
    void UpgradeClick();
    void Load(engine::ComponentReader& reader) override;

  private:
    [[nodiscard]] bool IsLevelTool() const;
};

}  // namespace game
