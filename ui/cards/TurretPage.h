#pragma once
// The tabbed page behind the main page's Heroes button: hero cards, technology, skills, tasks
// and events. Tabs slide in from the side they lie on; three tabs unlock with the player's
// level and stay unlocked once opened. Closing it brings equipment changes to the board.

#include <string_view>
#include <vector>

#include "engine/core/Tween.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SkillPage;
class TechnologyPage;
class TowerPage;
class UIText;

class TurretPage final : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "TurretPage";
    static constexpr std::string_view kButtonUnlockKey = "turretPageButtonIsUnLock";
    static constexpr int kTabCount = 5;
    static constexpr float kSlideTime = 0.7f;
    // Levels the lockable buttons (technology, skills, tasks, events) wait for.
    static constexpr int kTechnologyLevel = 50;
    static constexpr int kSkillLevel = 60;
    static constexpr int kTaskLevel = 100;

    std::vector<engine::GameObject*> pages;    // 0 cards, 1 technology, 2 skills, 3 tasks, 4 events
    std::vector<engine::GameObject*> buttons;  // the lockable tabs 1 to 4
    std::vector<engine::Button*> tabButtons;   // every tab, 0 to 4
    TowerPage* towerPage = nullptr;
    TechnologyPage* technologyPage = nullptr;
    SkillPage* skillPage = nullptr;
    engine::GameObject* dailyTaskPage = nullptr;
    engine::Text* currencyItem = nullptr;
    engine::GameObject* currencyObj = nullptr;
    std::vector<engine::Text*> balanceTxts;  // card parts and technology debris beside the gold
    UIText* technologyText = nullptr;
    UIText* activityText = nullptr;
    UIText* skillText = nullptr;
    UIText* taskText = nullptr;
    int oldIndex = 0;
    int nowIndex = 0;
    float leftPosition = -720;
    float centerPosition = 0;
    float rightPosition = 720;
    std::vector<engine::GameObject*> btnLight;
    std::vector<engine::GameObject*> redPoint;
    bool canClick = true;
    engine::Button* closeBtn = nullptr;

    void DOInit() override;
    void Show() override;
    void Refresh() override;
    void Close() override;

    void OpenTab(int index);
    // Whether the lockable button `index` may be used now (and remembers an unlock).
    bool RefreshLockButton(int index, int threshold);
    [[nodiscard]] bool TabUnlocked(int index) const;

    void OnDisable() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void ShowTabAt(int index, float x);
    void RefreshRedPoints();
    void RefreshCurrency();
    [[nodiscard]] int PlayerLevel() const;
    engine::TweenHandle slideIn_;
    engine::TweenHandle slideOut_;
};

}  // namespace game
