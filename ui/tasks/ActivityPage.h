#pragma once
// The event list: one entry per activity with its plays left today, its level requirement and
// a start button that enters the activity's special level. The versus event has no level
// that can be won yet, so it is shown as not available rather than offered.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class Image;
class Transform;
class World;
}  // namespace engine

namespace game {

class UIText;
struct ActivityAttr;

// How a special level ends; the store's reward pop-up fills `showCoinReward` once wired.
struct ActivityFlowHooks {
    // Shows the diamonds a finished coin run earned; pays them and returns to the normal
    // level. Empty: paid at once and back to the normal level.
    std::function<void(int diamonds)> showCoinReward;

    static ActivityFlowHooks& Of(engine::World& world);
};

// The end of a special level (and of a lost normal one): fills the main page's reward step.
void InstallActivityFlow(engine::World& world);
// What that step does now, by the level type in force.
void FinishSpecialLevel(engine::World& world);

class ActivityPageChild : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "ActivityPageChild";
    ActivityAttr* mActivityAttr = nullptr;
    engine::Button* startBtn = nullptr;
    UIText* titleText = nullptr;
    UIText* decText = nullptr;
    UIText* countText = nullptr;
    UIText* lockText = nullptr;
    engine::Transform* iconsTransform = nullptr;

    void Init(ActivityAttr& attr);
    // What the entry shows, from the activity and the level in force.
    void Refresh();
    void StartClick();
    // The activity has a level that can be won.
    [[nodiscard]] bool Playable() const;

    void OnEnable() override;
    void OnDisable() override;
    void Load(engine::ComponentReader& reader) override;
};

class ActivityPage : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "ActivityPage";
    std::string activityPageChild = "UI/UIPoolChild/ActivityPageChild";
    engine::Transform* childRect = nullptr;
    engine::Button* closeBtn = nullptr;
    std::vector<ActivityPageChild*> children;

    void DOInit() override;
    void Refresh() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
