#pragma once
// The tutorial's controller. It owns the mask guide (a dark overlay with a hole and an arrow
// over the element a lesson points at, input outside the hole blocked) and the board guides
// (a finger that shows the drag of the merge and placement lessons). The mask guide's step is
// stored under "teachStep" and never falls behind the main tutorial step.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "foundation/Singleton.h"
#include "ui/guide/GuideTypes.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class World;
}  // namespace engine

namespace game {

class HoleImage;
class Platform;
class TeachObject;

class GuideManager : public Singleton<GuideManager> {
  public:
    static constexpr std::string_view kTypeName = "GuideManager";
    static constexpr std::string_view kTeachStepKey = "teachStep";
    static constexpr std::string_view TEACH_SCORE = "TEACH_SCORE";
    // Seconds of one finger move, on real time.
    static constexpr float kFingerSeconds = 1.0f;
    static constexpr float kMaskAlpha = 0.72f;

    engine::RectTransform* maskRect = nullptr;
    engine::RectTransform* maskBG = nullptr;
    engine::Image* maskImage = nullptr;
    engine::RectTransform* anchor = nullptr;
    engine::RectTransform* arrowAnchor = nullptr;
    HoleImage* hole = nullptr;
    std::vector<engine::Text*> arrowTeachTxt;  // one per arrow direction
    std::vector<TeachConditionInfo> allConditions;
    TeachStep curStep = TeachStep::FirstBuy;
    const TeachConditionInfo* curTeachCondition = nullptr;
    TeachStep testStartTeachStep = TeachStep::FirstBuy;
    bool inMergeGuide = false;
    bool inBattleGuide = false;
    engine::GameObject* guideFinger = nullptr;
    // The lesson table: page, child path and the TeachObject fields of each element.
    platform::Json lessons = platform::Json::array();

    // The guide of the current world when it exists; never creates it.
    [[nodiscard]] static GuideManager* Existing();

    void DoMergeGuide(Platform& from, Platform& to);
    void MergeGuideHide();
    void MergeGuideEnd();
    void DoBattleGuide(Platform& from, Platform& to);
    void BattleGuideHide();
    void BattleGuideEnd();
    // Shows the finger again after a drop that did not finish the lesson.
    void ShowFingerAgain();

    void SetTeachStep(TeachStep step);
    [[nodiscard]] TeachStep GetTeachStep() const { return curStep; }
    void SaveTeachStep(TeachStep step);
    void SetThisToTeachMask(engine::RectTransform* rect, engine::Image* image, TeachObject& teachObject,
                            const RelativeTeachStep& step, std::string_view textKey);
    void SetThisToTeachMask(TeachObject& teachObject, const RelativeTeachStep& step);
    void SetTeachMaskDisable(const RelativeTeachStep& step, bool independent);
    void SetUIClickCallback(std::function<void()> action);
    // The step event the lessons listen to.
    void Register(const void* owner, std::function<void(TeachStep)> action);
    void Remove(const void* owner);
    void AddTeachObject(TeachObject& object);
    void RemoveTeachObject(TeachObject& object);

    // Side lessons (beside the step sequence): whether `role` of `at` is due now, and the notice
    // that it shows.
    [[nodiscard]] bool SideRoleDue(const TeachSideRole& role, const TeachObject& at) const;
    void SideLessonShown(const TeachSideRole& role);
    // The level tool's lesson has begun and not yet led the player back to the battle.
    [[nodiscard]] bool LevelToolLessonRunning() const { return levelToolRunning_; }

    [[nodiscard]] TeachObject* curTeachObject() const;
    [[nodiscard]] bool MaskShowing() const;
    // Screen points of the finger's drag, while a board guide is on.
    [[nodiscard]] engine::Vec2 FingerFrom() const { return fingerFrom_; }
    [[nodiscard]] engine::Vec2 FingerTo() const { return fingerTo_; }
    // Screen rectangle of the hole while the mask shows.
    [[nodiscard]] engine::Rect HoleRect() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void ReadStoredStep();
    // The finger moves from the tower on `from` to the cell `to`, followed every frame.
    void StartFinger(const Platform& from, const Platform& to);
    void HideFinger();
    void FollowTarget();
    void AttachLessons();
    // Catches the mask step up with the main step.
    void SyncWithMainStep();
    [[nodiscard]] engine::Vec2 BoardPoint(engine::ObjectId platform, float lift) const;
    // A board lesson in force whose towers are missing starts again from buying them.
    void CheckBoardLesson();
    std::vector<std::pair<const void*, std::function<void(TeachStep)>>> doTeach_;
    std::vector<std::pair<engine::ObjectId, TeachObject*>> teachObjects_;
    engine::ObjectId curTeachObject_ = 0;
    const RelativeTeachStep* curEntry_ = nullptr;
    engine::ObjectId fingerFromPlatform_ = 0;
    engine::ObjectId fingerToPlatform_ = 0;
    engine::Vec2 fingerFrom_{};
    engine::Vec2 fingerTo_{};
    float fingerTime_ = 0;
    bool fingerShown_ = false;
    std::size_t attachedPages_ = 0;
    bool levelToolRunning_ = false;
    std::vector<engine::ObjectId> attached_;  // per lesson, the element it was put on
};

// Registers the guide's components by their type names.
void RegisterGuideComponents(engine::ComponentRegistry& registry);
// Connects the board's tutorial entries to the guide (the finger lessons).
void InstallGuideHooks(engine::World& world);

}  // namespace game
