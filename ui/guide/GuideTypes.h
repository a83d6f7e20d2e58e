#pragma once
// The small records of the mask guide: how an element takes part in a lesson and the
// conditions a lesson waits for, read from the guide's template and the lesson table.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/Enums.h"
#include "platform/Json.h"

namespace game {

enum class TeachObjectType : int { UiElement = 0, SceneObject = 1 };
enum class RecieveTeach : int { PageRefresh = 0, GlobalMessage = 1, CheckWhenShown = 2 };
enum class DIR : int { UP = 0, LEFT = 1, DOWN = 2, RIGHT = 3 };
enum class TeachCondition : int {
    MaxLevel = 0,
    GetTechnologyTeach = 1,
    GameFailedTeach = 2,
    OneTowerHasUpgrade = 3
};
enum class TeachCompare : int { Equals = 0, Greater = 1, Less = 2 };
enum class GameMessageType : int { TeachStepChanged = 1 };

// One step an element takes part in.
struct RelativeTeachStep {
    TeachStep relativeStep = TeachStep::FirstBuy;
    RecieveTeach recieveType = RecieveTeach::CheckWhenShown;
    DIR arrowDir = DIR::DOWN;
    bool Optional = false;
    bool isSendTeachMes = false;
};

// An element's part in a lesson beside the step sequence: a press on the way in (or, with
// `back`, on the way back to the battle) of the side lesson named `lesson`.
struct TeachSideRole {
    std::string lesson;
    bool back = false;
    RelativeTeachStep entry;
    std::string teachStr;
};

// Conditions of one step (or of a one-off lesson); all of them must hold.
struct TeachConditionInfo {
    TeachStep relativeStep = TeachStep::NONE;
    std::string relativePageName;
    bool needJump2TeachStep = false;
    TeachStep jump2Step = TeachStep::NONE;
    std::vector<TeachCondition> _condition;
    std::vector<TeachCompare> _compare;
    std::vector<int> targetValue;

    [[nodiscard]] int conditionNum() const { return static_cast<int>(_condition.size()); }
    [[nodiscard]] bool ReachCondition(int index) const;
    [[nodiscard]] bool ReachAll() const;
    [[nodiscard]] static int GetContionValue(TeachCondition condition);
};

// Parsers of the template fields; a bad entry is logged (naming `where`) and skipped.
[[nodiscard]] std::vector<RelativeTeachStep> ParseTeachSteps(const platform::Json& list,
                                                             std::string_view where);
// The side-lesson part of a lesson table entry ("sideLesson", "back", "arrowDir", "Optional",
// "teachStr"); none when the entry has no "sideLesson".
[[nodiscard]] std::optional<TeachSideRole> ParseSideRole(const platform::Json& object,
                                                         std::string_view where);
[[nodiscard]] TeachConditionInfo ParseTeachCondition(const platform::Json& object, std::string_view where);
[[nodiscard]] bool ParseTeachStep(const platform::Json& value, TeachStep& out);

}  // namespace game
