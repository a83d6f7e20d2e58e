#pragma once
// The level bar of the main page: four slots showing the levels L-2 ... L+1 around the current
// level L, boss levels marked, the boss-challenge button on the slot of a passed boss level,
// and the players-beaten percentage.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIText;

class LevelBarItem : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "LevelBarItem";

    engine::GameObject* bossBgImg = nullptr;   // the boss background
    engine::GameObject* normalImg = nullptr;   // the normal marker
    engine::GameObject* curImg = nullptr;      // the first highlight (current normal level)
    engine::GameObject* bossCurImg = nullptr;  // the boss highlights (current boss level)
    engine::Text* levelTxt = nullptr;
    int curLevel = -1;

    void SetLevel(int level);
    // `current` is the level being played, `passed` the highest reached.
    void DoRefresh(int current, int passed);
    void Load(engine::ComponentReader& reader) override;
};

class LevelBarControl : public engine::Component {
  public:
    // Where the boss button hangs from its boss badge (interface units).
    static constexpr engine::Vec2 kBossButtonOffset{0, -107};
    static constexpr float kBossTeachBelow = 62;  // the lesson arrow under the boss button
    static constexpr std::string_view kTypeName = "LevelBarControl";
    static constexpr int ShowNum = 4;
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr std::string_view kItemTemplate = "UI/UIPoolChild/LevelBarItem";

    std::array<int, ShowNum> levelPosList{};
    engine::GameObject* barItemPre = nullptr;  // the item template (inactive)
    engine::Transform* barItemsTran = nullptr;
    std::array<engine::Vec2, ShowNum> posList{};
    std::vector<LevelBarItem*> itemList;
    int oldLevel = -1;
    engine::Text* mapOverText = nullptr;
    engine::Transform* bossPos = nullptr;  // the boss-challenge button holder
    engine::Button* bossBtn = nullptr;
    UIText* boosBtnTxt = nullptr;
    engine::GameObject* bossTeachObj = nullptr;
    LevelBarItem* bossItem = nullptr;  // the item the button sits on

    void Init();
    void Refresh();
    void BossRefresh();
    void ShowBossChallengeBtn(bool canShow);
    void ClickBoss();
    void CheckOverPercent();

    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    LevelBarItem* CreateItem(int level);
    [[nodiscard]] LevelBarItem* ItemShowing(int level) const;
    void ParkBossButton();
    int shownPercent_ = -1;
};

// The page manager shows and hides the main page's child "BossChallengeBtn"; this component on
// that child forwards the change to the level bar, which applies the boss-button rules.
class BossChallengeSignal : public engine::Component {
  public:
    LevelBarControl* levelBar = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
