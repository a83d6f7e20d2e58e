#pragma once
// The battle screen's overlay: gold and the tower price on the buy button, the level number
// and level bar, the skill button with its charge, the automatic-merge button with its
// countdown, the boost buttons, the navigation buttons and the early tutorial hints. Showing
// or refreshing it resumes the battle.

#include <string_view>
#include <vector>

#include "foundation/config/Enums.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelBarControl;
class UIText;

class MainPage : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "MainPage";
    static constexpr std::string_view kTeachScoreKey = "TEACH_SCORE";
    // Seconds of automatic merging one advertisement gives before the technology bonus.
    static constexpr int kAutoMergeBaseSeconds = 600;
    // Above this level the tower button's red dot also tells of task and achievement rewards.
    static constexpr int kTaskRedPointLevel = 100;

    engine::Text* goldTxt = nullptr;
    engine::Text* lvTxt = nullptr;
    UIText* towerBtnTxt = nullptr;
    UIText* shopBtnTxt = nullptr;
    UIText* skillBtnTxt = nullptr;
    UIText* optionBtnTxt = nullptr;
    UIText* technologyBtnTxt = nullptr;
    UIText* mapBtnTxt = nullptr;
    engine::Text* levelTxt = nullptr;
    UIText* autoMergeTimeBtnTxt = nullptr;
    engine::Text* autoMergeTimeTxt = nullptr;
    engine::Button* buyBtn = nullptr;
    engine::Text* buyBtnTxt = nullptr;
    LevelBarControl* levelBarControl = nullptr;
    engine::GameObject* dailyAwardBtn = nullptr;
    engine::GameObject* dailyTaskBtn = nullptr;
    engine::GameObject* towerBtnRedPoint = nullptr;
    engine::Image* skillImg = nullptr;
    engine::Image* skillBar = nullptr;
    engine::GameObject* skillEffect = nullptr;
    engine::Image* skillImg_bg = nullptr;
    engine::GameObject* freezeEffect = nullptr;
    // Buttons bound to their clicks.
    engine::Button* skillBtn = nullptr;
    engine::Button* autoMergeBtn = nullptr;
    engine::Button* doubleDamageBtn = nullptr;
    engine::Button* doubleRewardBtn = nullptr;
    engine::Text* doubleDamageTxt = nullptr;
    engine::Text* doubleRewardTxt = nullptr;
    engine::Button* storeBtn = nullptr;
    engine::Button* turretBtn = nullptr;
    engine::Button* technologyBtn = nullptr;
    engine::Button* mapBtn = nullptr;
    engine::Button* optionBtn = nullptr;
    engine::Button* giftBagBtn = nullptr;
    engine::Button* activityBtn = nullptr;
    // Tutorial hints.
    engine::GameObject* teachBuyBtn = nullptr;
    engine::GameObject* towerBtn = nullptr;
    engine::GameObject* boxBtn = nullptr;
    engine::GameObject* levelUpBtn = nullptr;
    engine::GameObject* doubleAttackTeachBtn = nullptr;
    engine::GameObject* skillTeachBtn = nullptr;
    engine::GameObject* autoMergeTeachBtn = nullptr;
    engine::GameObject* mergeTeachObj = nullptr;
    engine::GameObject* battleTeachObj = nullptr;
    engine::GameObject* tecnologyTeachObj = nullptr;
    engine::GameObject* scoreTeachObj = nullptr;

    void DOInit() override;
    void Show() override;
    void Refresh() override;
    void TimeRefresh() override;

    void RefreshGold();
    void SkillRefresh();
    void ShowOfflineReward();
    void BuyTowerClick();
    void AutoMergeClick();
    void RefreshAutoMerger(float second);
    void SkillClick();
    void SkillDoRealese();
    void MapClick();
    void TechnolgyClick();
    void DailyTaskClick();
    void DailyAwardClick();
    void GiftBagClick();
    void StoreClick();
    void TowerClick();
    void OptionClick();
    void OnClickActivity();
    void DoubleDamageClick();
    void DoubleRewardClick();
    // Shows the boost pop-up, or without one plays the boost video straight away.
    void OfferBoost(TimeItemType type);
    void TeachInfo();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void BindButtons();
    void RefreshNavigation();
    void RefreshBoostButtons();
    void RefreshRedPoint();
    // Shows a full page by name and hides this one; nothing when the page does not exist.
    void OpenFullPage(std::string_view name);
    void PlaySound(std::string_view clip);
    [[nodiscard]] int TowerPrice() const;
    bool buttonsBound_ = false;
};

// Registers the main page, its level bar and the battle pop-ups by their type names.
void RegisterMainPageComponents(engine::ComponentRegistry& registry);

}  // namespace game
