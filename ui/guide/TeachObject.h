#pragma once
// An element a lesson points at. In the step sequence it highlights when the guide is at one
// of its steps; as a one-off lesson it highlights once, when its conditions hold, and is done
// for good when pressed (its store key becomes 1). Pressing the highlighted element (or, in an
// optional lesson, tapping anywhere) finishes the lesson.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "ui/guide/GlobalMessage.h"
#include "ui/guide/GuideTypes.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class TeachObject : public engine::Component, public IMessageHandler {
  public:
    static constexpr std::string_view kTypeName = "TeachObject";

    TeachObjectType _type = TeachObjectType::UiElement;
    std::vector<RelativeTeachStep> relativeStep;
    engine::RectTransform* targetRecttransform = nullptr;  // this object's when not set
    engine::Image* targetMaskImage = nullptr;
    bool isIndependent = false;
    std::string independentRecorderKey;
    TeachConditionInfo independentCondition;
    std::string teachStr = "CLICK_AWAY";
    bool isControlGame = false;
    // When set, the lesson shows only while one of these hints of its page is shown.
    std::vector<engine::GameObject*> shownWith;
    // Parts in lessons beside the step sequence, asked before the steps (a deque: the lesson in
    // force points into it while more parts may be added).
    std::deque<TeachSideRole> sideRoles;

    // A page refresh at step `s`: highlights when an entry for `s` waits for page refreshes.
    bool CheckTeachValid(TeachStep s);
    void HandleMessage(GameMessageType type) override;
    // Highlights now when any entry of this element is due; true when it did.
    bool TryTeach();
    void SetThisToTeachMask();
    void OnTeachBtnClicked();

    [[nodiscard]] bool IsTeaching() const { return entry_ != nullptr; }
    [[nodiscard]] const RelativeTeachStep* CurEntry() const { return entry_; }
    // The side lesson in force on this element, if that is what it teaches.
    [[nodiscard]] const TeachSideRole* CurSideRole() const { return sideRole_; }
    [[nodiscard]] int independentState() const { return independentState_; }
    [[nodiscard]] engine::RectTransform* Target() const;
    // The element can be pressed now: shown, enabled and on the page in front (and, with
    // `withHints`, one of its `shownWith` hints shown).
    [[nodiscard]] bool Reachable(bool withHints = true) const;
    // Reachable for the lesson in force: side lessons do not wait for the page's hints.
    [[nodiscard]] bool LessonReachable() const { return Reachable(sideRole_ == nullptr); }
    // The guide dropped the highlight before the lesson was done (its page went away).
    void ForgetLesson() {
        entry_ = nullptr;
        sideRole_ = nullptr;
    }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    // The entry for the guide's step, when the guide and the main tutorial are both there.
    [[nodiscard]] const RelativeTeachStep* DueEntry(RecieveTeach kind, bool anyKind) const;
    void Highlight(const RelativeTeachStep& entry);
    void BindPress();
    bool TrySideRoles();
    const RelativeTeachStep* entry_ = nullptr;
    const TeachSideRole* sideRole_ = nullptr;
    RelativeTeachStep independentEntry_;
    int independentState_ = 0;
    int normalLayer_ = 0;
    bool registered_ = false;
    engine::UiEvent<>::ListenerId pressListener_ = 0;
};

}  // namespace game
