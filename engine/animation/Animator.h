#pragma once
// Animator: a state machine over clips with parameters and transitions, advanced in Update
// on game time unless `unscaledTime`.

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;  // ints and bools are kept as floats (0 / 1)
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of `from` before the transition may fire
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: a state that only waits
    float speed = 1;
    std::string speedParameter;  // float parameter multiplying the speed; empty: none
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // unbounded like the running time: > 1 after the end of a clip
    float length = 0;
    float speed = 1;            // the state's own speed
    float speedMultiplier = 1;  // value of its speed parameter
    bool loop = false;
    [[nodiscard]] bool IsName(std::string_view n) const { return name == n; }
};

// A one-layer state machine over clips. Transitions are immediate (CrossFade plays at once).
class Animator final : public Component {
  public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    float speed = 1;
    bool unscaledTime = false;

    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    void AddState(AnimatorState state);
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const;
    [[nodiscard]] bool HasState(std::string_view name) const;

    // Enters the state at `normalizedTime`; with kKeepTime a state already current keeps
    // its time and another starts at 0. The layer is ignored (one layer).
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void CrossFade(std::string_view stateName, float /*duration*/, int layer = -1,
                   float normalizedTime = kKeepTime) {
        Play(stateName, layer, normalizedTime);
    }
    [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;

    void OnEnable() override;
    void Update() override;
    void Load(ComponentReader& reader) override;

  private:
    [[nodiscard]] const AnimatorState* FindState(std::string_view name) const;
    [[nodiscard]] const AnimatorParameter* Param(std::string_view name) const;
    AnimatorParameter* Param(std::string_view name);
    [[nodiscard]] float SpeedMultiplier(const AnimatorState& s) const;
    [[nodiscard]] bool Passes(const AnimatorTransition& t) const;
    void TakeTransition();
    void Warn(std::string_view what) const;

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, AnimatorParameter, std::less<>> parameters_;
    std::string defaultState_;
    int current_ = -1;
    float time_ = 0;  // seconds in the current state, unwrapped
    ClipBinding binding_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
