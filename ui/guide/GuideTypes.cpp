/*
 * Turns the tutorial's JSON records into typed lesson steps, side roles and conditions, and tests
 * those conditions against the running game. The parsers start from a record with its default
 * values and overwrite a field only when the JSON value can be read. A condition is spread over
 * three parallel lists that share one index: ParseTeachCondition fills them together and
 * ReachCondition reads them back. No result is cached, so ReachAll reads the player, tower and
 * data singletons again on every call.
 */
#include "ui/guide/GuideTypes.h"

#include <array>

#include "platform/Log.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"

namespace game {

namespace {

// Reads an enum value given either as a name or as a number from 0 to N - 1. The index of the
// matching name is cast straight to E, so a table must list its names in the order of the enum's
// values. On failure `out` is left alone, which lets callers preset a default.
template <class E, std::size_t N>
bool ByName(const platform::Json& value, const std::array<std::string_view, N>& names, E& out) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        for (std::size_t i = 0; i < N; ++i)
            if (names[i] == s) {
                out = static_cast<E>(i);
                return true;
            }
        // A string is matched by name only; "2" is not tried as a number.
        return false;
    }
    int v = 0;
    if (!platform::JsonToInt(value, v) || v < 0 || static_cast<std::size_t>(v) >= N) return false;
    out = static_cast<E>(v);
    return true;
}

// The position in each table is the enum's value: "DOWN" at index 2 becomes DIR::DOWN. A new
// enumerator needs its name at the matching index.
constexpr std::array<std::string_view, 3> kRecieve{"PageRefresh", "GlobalMessage", "CheckWhenShown"};
constexpr std::array<std::string_view, 4> kDir{"UP", "LEFT", "DOWN", "RIGHT"};
constexpr std::array<std::string_view, 4> kCondition{"MaxLevel", "GetTechnologyTeach", "GameFailedTeach",
                                                     "OneTowerHasUpgrade"};
constexpr std::array<std::string_view, 3> kCompare{"Equals", "Greater", "Less"};

// Only a JSON true counts; a missing key, 1 or "true" reads as false.
bool Flag(const platform::Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

// Takes a step by name or by number. Names come from the enum's own entries, so there is no table
// here to keep in order; numbers must lie between 0 and Teach_End. `out` changes only on success.
bool ParseTeachStep(const platform::Json& value, TeachStep& out) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        for (const auto& e : EnumEntriesOf(TeachStep{}))
            if (e.name == s) {
                out = e.value;
                return true;
            }
        return false;
    }
    int v = 0;
    if (!platform::JsonToInt(value, v) || v < 0 || v > static_cast<int>(TeachStep::Teach_End)) return false;
    out = static_cast<TeachStep>(v);
    return true;
}

std::vector<RelativeTeachStep> ParseTeachSteps(const platform::Json& list, std::string_view where) {
    std::vector<RelativeTeachStep> out;
    if (!list.is_array()) return out;
    for (const platform::Json& o : list) {
        RelativeTeachStep s;
        auto step = o.is_object() ? o.find("relativeStep") : o.end();
        // The order of these tests matters: `step` may be dereferenced only once it is known to
        // point at an entry.
        if (!o.is_object() || step == o.end() || !ParseTeachStep(*step, s.relativeStep)) {
            platform::LogError(std::string(where) +
                               ": a lesson step without a valid relativeStep is skipped");
            continue;
        }
        // A missing key keeps the default silently, while an unreadable value keeps it and is
        // logged.
        if (auto it = o.find("recieveType"); it != o.end() && !ByName(*it, kRecieve, s.recieveType))
            platform::LogError(std::string(where) + ": unknown recieveType; CheckWhenShown is used");
        if (auto it = o.find("arrowDir"); it != o.end() && !ByName(*it, kDir, s.arrowDir))
            platform::LogError(std::string(where) + ": unknown arrowDir; DOWN is used");
        s.Optional = Flag(o, "Optional");
        s.isSendTeachMes = Flag(o, "isSendTeachMes");
        out.push_back(s);
    }
    return out;
}

// An empty result has two causes: no "sideLesson" key, which is normal and silent, or a name that
// is empty or not a string, which is logged.
std::optional<TeachSideRole> ParseSideRole(const platform::Json& o, std::string_view where) {
    const auto name = o.is_object() ? o.find("sideLesson") : o.end();
    if (name == o.end()) return std::nullopt;
    if (!name->is_string() || name->get<std::string>().empty()) {
        platform::LogError(std::string(where) + ": sideLesson names no lesson; the element is skipped");
        return std::nullopt;
    }
    TeachSideRole role;
    role.lesson = name->get<std::string>();
    role.back = Flag(o, "back");
    // Replaces the struct's default of FirstBuy, so a side role is not tied to that step of the
    // main sequence.
    role.entry.relativeStep = TeachStep::Teach_End;
    if (auto it = o.find("arrowDir"); it != o.end() && !ByName(*it, kDir, role.entry.arrowDir))
        platform::LogError(std::string(where) + ": unknown arrowDir; DOWN is used");
    role.entry.Optional = Flag(o, "Optional");
    if (auto it = o.find("teachStr"); it != o.end() && it->is_string())
        role.teachStr = it->get<std::string>();
    return role;
}

// Without a "_condition" array the lists stay empty, and ReachAll then holds at once. An
// unreadable step name is not logged; the field stays NONE.
TeachConditionInfo ParseTeachCondition(const platform::Json& o, std::string_view where) {
    TeachConditionInfo info;
    if (!o.is_object()) return info;
    if (auto it = o.find("relativeStep"); it != o.end()) (void)ParseTeachStep(*it, info.relativeStep);
    if (auto it = o.find("relativePageName"); it != o.end() && it->is_string())
        info.relativePageName = it->get<std::string>();
    info.needJump2TeachStep = Flag(o, "needJump2TeachStep");
    if (auto it = o.find("jump2Step"); it != o.end()) (void)ParseTeachStep(*it, info.jump2Step);
    const auto cond = o.find("_condition");
    const auto cmp = o.find("_compare");
    const auto val = o.find("targetValue");
    if (cond == o.end() || !cond->is_array()) return info;
    for (std::size_t i = 0; i < cond->size(); ++i) {
        TeachCondition c{};
        TeachCompare k = TeachCompare::Equals;
        int target = 0;
        // A missing or shorter "_compare" or "targetValue" list is no error: the condition falls
        // back to Equals and 0. For example, MaxLevel with Greater and 5 first holds at level 6.
        const bool ok =
            ByName((*cond)[i], kCondition, c) &&
            (cmp == o.end() || !cmp->is_array() || i >= cmp->size() || ByName((*cmp)[i], kCompare, k)) &&
            (val == o.end() || !val->is_array() || i >= val->size() ||
             platform::JsonToInt((*val)[i], target));
        if (!ok) {
            // A condition that cannot be read never holds, so its lesson stays hidden.
            platform::LogError(std::string(where) + ": condition " + std::to_string(i) + " cannot be read");
            c = TeachCondition::MaxLevel;
            k = TeachCompare::Less;
            target = 0;
        }
        // All three lists grow together, also for an unreadable condition, so later entries keep
        // their index.
        info._condition.push_back(c);
        info._compare.push_back(k);
        info.targetValue.push_back(target);
    }
    return info;
}

// Reduces each kind of condition to one int to compare with the target. If a singleton does not
// exist yet, the level counts as 1 and the other values as 0.
int TeachConditionInfo::GetContionValue(TeachCondition condition) {
    switch (condition) {
        case TeachCondition::MaxLevel: {
            const PlayerDataManage* player = PlayerDataManage::Instance();
            return player ? player->Level() : 1;
        }
        case TeachCondition::OneTowerHasUpgrade: {
            const TowerDataManage* towers = TowerDataManage::Instance();
            const DataManager* data = DataManager::Instance();
            // Gives 1 only while the main step is TowerUp and a tower qualifies, so a lesson tests
            // it with Equals 1.
            return towers && data && towers->CheckCanTeachTower() && data->CurStep == TeachStep::TowerUp ? 1
                                                                                                         : 0;
        }
        case TeachCondition::GameFailedTeach: {
            const DataManager* data = DataManager::Instance();
            return data ? static_cast<int>(data->gameFailedTeach) : 0;
        }
        case TeachCondition::GetTechnologyTeach: {
            const DataManager* data = DataManager::Instance();
            return data ? static_cast<int>(data->technolgyTeach) : 0;
        }
    }
    return 0;
}

// An index out of range never holds. The fallbacks for short lists match the parser's, for records
// filled in some other way.
bool TeachConditionInfo::ReachCondition(int index) const {
    if (index < 0 || index >= conditionNum()) return false;
    const auto i = static_cast<std::size_t>(index);
    const int value = GetContionValue(_condition[i]);
    const int target = i < targetValue.size() ? targetValue[i] : 0;
    switch (i < _compare.size() ? _compare[i] : TeachCompare::Equals) {
        case TeachCompare::Equals:
            return value == target;
        case TeachCompare::Greater:
            return value > target;
        case TeachCompare::Less:
            return value < target;
    }
    return false;
}

// Stops at the first condition that fails.
bool TeachConditionInfo::ReachAll() const {
    for (int i = 0; i < conditionNum(); ++i)
        if (!ReachCondition(i)) return false;
    return true;
}

}  // namespace game
