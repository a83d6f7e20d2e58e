#pragma once
// The first defeat of a run in normal mode: three ways to get stronger. Closing it rolls the
// level back and starts the next one.

#include <array>
#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class UIText;

// The failure lesson moves on after a defeat above level 10.
void AdvanceFailureLesson();

class GameFailedPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "GameFailedPop";
    static constexpr int kTechnologyLevel = 50;

    UIText* title = nullptr;
    UIText* titleDes = nullptr;
    std::array<UIText*, 3> nameTxt{};
    std::array<UIText*, 3> decTxt{};
    std::array<UIText*, 3> btnTxt{};
    std::array<engine::Button*, 3> choiceBtn{};
    engine::Button* closeBtn = nullptr;
    engine::GameObject* condition3 = nullptr;
    UIText* condition3Text = nullptr;

    void DOInit() override;
    void Show() override;
    void Close() override;
    void DoubleDamageClick();
    void UpgradeTowerClick();
    void UpgradeTechnologyClick();
    void Load(engine::ComponentReader& reader) override;

  private:
    void OpenTurretPage(int tab);
};

}  // namespace game
