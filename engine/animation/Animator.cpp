/*
 * Runs a state machine whose states play clips and whose transitions depend on named parameters.
 * Each Update takes at most one transition, moves time_ on, samples the current state's clip
 * through binding_ and fires the events passed. current_ is an index into states_, or -1 until a
 * state is chosen, and time_ is the unwrapped running time in that state in seconds. Parameters of
 * every type are stored as floats, and setters do not check the type.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Log.h"

namespace engine {

// An existing parameter of that name is overwritten, including its present value.
void Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    parameters_[std::move(name)] = {type, defaultValue};
}

// Replacing in place keeps the indices of the other states, so current_ stays right. Adding can
// move the states in memory, which is why the current one is kept as an index and not as a
// pointer.
void Animator::AddState(AnimatorState state) {
    for (AnimatorState& s : states_) {
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    }
    states_.push_back(std::move(state));
}

// Order matters: the first transition that passes is taken. The target is not checked here; Play
// warns if it does not exist.
void Animator::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
}

// Each different text is logged once, so a wrong name used every frame does not flood the log.
void Animator::Warn(std::string_view what) const {
    if (warned_.insert(std::string(what)).second)
        platform::LogWarning("Animator on " + gameObject().name() + ": " + std::string(what));
}

// Setters do nothing on the null this returns, and getters answer 0 or false.
const AnimatorParameter* Animator::Param(std::string_view name) const {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        Warn("parameter \"" + std::string(name) + "\" does not exist");
        return nullptr;
    }
    return &it->second;
}

AnimatorParameter* Animator::Param(std::string_view name) {
    return const_cast<AnimatorParameter*>(static_cast<const Animator*>(this)->Param(name));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Param(name)) p->value = value;
}

// A float holds whole numbers exactly up to 16777216 either way from 0; larger ones may be
// rounded.
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Param(name)) p->value = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Param(name)) p->value = value ? 1.0f : 0.0f;
}

// Stays set until a transition with a condition on it is taken, or until ResetTrigger.
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Param(name)) p->value = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Param(name)) p->value = 0;
}

float Animator::GetFloat(std::string_view name) const {
    const AnimatorParameter* p = Param(name);
    return p ? p->value : 0;
}

// Rounds to the nearest whole number, so 2.6 gives 3 and -2.5 gives -3.
int Animator::GetInteger(std::string_view name) const {
    const AnimatorParameter* p = Param(name);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorParameter* p = Param(name);
    return p && p->value != 0;
}

// Asks the map directly, so unlike Param it can probe for a name without a warning.
bool Animator::HasParameter(std::string_view name) const {
    return parameters_.contains(name);
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) != nullptr;
}

// The pointer is good only until states_ changes.
const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// A state that names a missing parameter gets 0 from GetFloat, so its time stands still.
float Animator::SpeedMultiplier(const AnimatorState& s) const {
    return s.speedParameter.empty() ? 1.0f : GetFloat(s.speedParameter);
}

// A finite normalizedTime sets the position: 0.5 in a 2 second clip gives 1 second, and a state
// without a clip gets 0. With a value that is not finite, playing the current state again lets it
// run on, while a different state starts at 0. An unknown name changes nothing. The layer is
// ignored.
void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
    const AnimatorState* s = FindState(stateName);
    if (!s) {
        Warn("no state \"" + std::string(stateName) + "\"");
        return;
    }
    const int index = static_cast<int>(s - states_.data());
    const float length = s->clip ? s->clip->length : 0;
    if (std::isfinite(normalizedTime))
        time_ = normalizedTime * length;
    else if (index != current_)
        time_ = 0;
    current_ = index;
}

// Before a state has been chosen this describes the one OnEnable would pick, at time 0, without
// entering it. normalizedTime is not wrapped: 3 seconds into a 2 second clip reads 1.5. `speed` is
// the state's own and leaves out the component's.
AnimatorStateInfo Animator::GetCurrentStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    int index = current_;
    if (index < 0 && !states_.empty()) {
        const AnimatorState* d = FindState(defaultState_);
        index = d ? static_cast<int>(d - states_.data()) : 0;
    }
    if (index < 0) return info;
    const AnimatorState& s = states_[static_cast<size_t>(index)];
    info.name = s.name;
    info.length = s.clip ? s.clip->length : 0;
    info.normalizedTime = info.length > 0 && index == current_ ? time_ / info.length : 0;
    info.speed = s.speed;
    info.speedMultiplier = SpeedMultiplier(s);
    info.loop = s.clip && s.clip->loops();
    return info;
}

// current_ must be a valid index. An empty `from` matches any state except the target itself,
// which would otherwise be restarted frame after frame; a transition that names its source may
// lead back to it.
bool Animator::Passes(const AnimatorTransition& t) const {
    const AnimatorState& cur = states_[static_cast<size_t>(current_)];
    if (t.from.empty() ? t.to == cur.name : t.from != cur.name) return false;
    if (t.hasExitTime) {
        const float length = cur.clip ? cur.clip->length : 0;
        // Counted in clip lengths since entry, so an exitTime of 0.75 on a 2 second clip passes
        // from 1.5 seconds on, in later loops too. A state without a clip counts as played
        // through.
        const float nt = length > 0 ? time_ / length : 1.0f;
        if (nt < t.exitTime) return false;
    }
    // All conditions must hold, and having none passes. A missing parameter fails the transition
    // whatever the mode, even IfNot. Equals and NotEqual compare floats exactly, so they suit
    // whole numbers better than computed fractions.
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter* p = Param(c.parameter);
        if (!p) return false;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = p->value != 0;
                break;
            case ConditionMode::IfNot:
                ok = p->value == 0;
                break;
            case ConditionMode::Greater:
                ok = p->value > c.threshold;
                break;
            case ConditionMode::Less:
                ok = p->value < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = p->value == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = p->value != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Stops after the first match, so a chain from one state through a second to a third needs two
// updates. Only parameters of type Trigger are reset; a Bool tested by the same transition keeps
// its value. The new state starts at 0, even if it is the current one.
void Animator::TakeTransition() {
    for (const AnimatorTransition& t : transitions_) {
        if (!Passes(t)) continue;
        // Triggers are used up by the transition that read them.
        for (const AnimatorCondition& c : t.conditions) {
            auto it = parameters_.find(c.parameter);
            if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger)
                it->second.value = 0;
        }
        const std::string to = t.to;
        Play(to, -1, 0);
        return;
    }
}

// Starts over in the default state, or in the first when that name is unknown, so a state chosen
// before enabling is not kept.
void Animator::OnEnable() {
    current_ = -1;
    time_ = 0;
    if (states_.empty()) return;
    const AnimatorState* d = FindState(defaultState_);
    current_ = d ? static_cast<int>(d - states_.data()) : 0;
}

void Animator::Update() {
    if (states_.empty()) return;
    if (current_ < 0) OnEnable();
    // Comes before the time step, so exit times are judged by the time reached last frame and a
    // newly entered state already gets this frame's step. The reference to the current state must
    // be taken afterwards.
    TakeTransition();
    const AnimatorState& s = states_[static_cast<size_t>(current_)];
    const Time& clock = world().time();
    const float dt = unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    const float from = time_;
    // The factors multiply: a dt of 0.1 with speed 2, state speed 1.5 and multiplier 1 adds 0.3
    // seconds. Time also runs in a state without a clip.
    time_ += dt * speed * s.speed * SpeedMultiplier(s);
    if (!s.clip) return;
    const AnimationClip* clip = s.clip.get();  // held by the binding through the handlers
    // Copied because a handler may call Play and change time_, or add states and leave `s`
    // dangling, while FireEvents is still going through this step.
    const float to = time_;
    binding_.Use(s.clip);
    const WrapMode mode = binding_.wrapMode();
    binding_.SampleAt(s.clip, gameObject(), to, mode);
    if (binding_.hasEvents()) clip->FireEvents(gameObject(), from, to, mode);
}

// The order counts: states look up their clips in the library, and transitions check their targets
// against the states. The library itself goes away at the end, and the states keep the clips they
// use alive.
void Animator::Load(ComponentReader& reader) {
    const std::string owner = reader.file() + ": Animator on " + gameObject().name();
    const auto library = ParseClipLibrary(reader.Json("clips"), owner);

    const platform::Json& params = reader.Json("parameters");
    if (params.is_array()) {
        for (const auto& p : params) {
            const std::string name = p.is_object() ? platform::JsonGetString(p, "name") : std::string();
            const std::string type =
                p.is_object() ? platform::JsonGetString(p, "type", "Float") : std::string();
            if (name.empty()) {
                reader.Error("parameters", "a parameter needs a name");
                continue;
            }
            AnimatorParameterType t = AnimatorParameterType::Float;
            if (type == "Int")
                t = AnimatorParameterType::Int;
            else if (type == "Bool")
                t = AnimatorParameterType::Bool;
            else if (type == "Trigger")
                t = AnimatorParameterType::Trigger;
            else if (type != "Float")
                reader.Error("parameters", "\"" + name + "\": unknown type \"" + type + "\", using Float");
            float value = 0;
            // A default may be a number or a bool, with true stored as 1.
            if (p.contains("default")) {
                bool b = false;
                if (!platform::JsonToFloat(p["default"], value) && platform::JsonToBool(p["default"], b))
                    value = b ? 1 : 0;
            }
            AddParameter(name, t, value);
        }
    } else if (!params.is_null()) {
        reader.Error("parameters", "not a list");
    }

    const platform::Json& states = reader.Json("states");
    if (states.is_array()) {
        for (const auto& s : states) {
            AnimatorState state;
            state.name = s.is_object() ? platform::JsonGetString(s, "name") : std::string();
            if (state.name.empty()) {
                reader.Error("states", "a state needs a name");
                continue;
            }
            // The clip: inline, by name in "clips", or the clip named like the state.
            state.clip =
                ClipFrom(s.contains("clip") ? s["clip"] : platform::Json(state.name), library, owner);
            // Only a clip asked for by "clip" is an error when missing. A state that merely finds
            // no clip of its own name is a valid state without one.
            if (!state.clip && s.contains("clip"))
                reader.Error("states",
                             "state \"" + state.name + "\": no clip " + platform::DumpJson(s["clip"]));
            state.speed = platform::JsonGetFloat(s, "speed", 1);
            state.speedParameter = platform::JsonGetString(s, "speedParameter");
            AddState(std::move(state));
        }
    } else if (!states.is_null()) {
        reader.Error("states", "not a list");
    }

    const platform::Json& transitions = reader.Json("transitions");
    if (transitions.is_array()) {
        for (const auto& t : transitions) {
            AnimatorTransition tr;
            if (!t.is_object()) continue;
            tr.from = platform::JsonGetString(t, "from");
            // Passes reads the empty name as any state, so a state actually called "Any" cannot be
            // named as a source here.
            if (tr.from == "Any") tr.from.clear();
            tr.to = platform::JsonGetString(t, "to");
            if (!HasState(tr.to)) {
                reader.Error("transitions", "no target state \"" + tr.to + "\"");
                continue;
            }
            if (const platform::Json* conds = platform::JsonGetArray(t, "conditions")) {
                for (const auto& c : *conds) {
                    AnimatorCondition cond;
                    cond.parameter = platform::JsonGetString(c, "parameter");
                    const std::string mode = platform::JsonGetString(c, "mode", "If");
                    if (mode == "If")
                        cond.mode = ConditionMode::If;
                    else if (mode == "IfNot")
                        cond.mode = ConditionMode::IfNot;
                    else if (mode == "Greater")
                        cond.mode = ConditionMode::Greater;
                    else if (mode == "Less")
                        cond.mode = ConditionMode::Less;
                    else if (mode == "Equals")
                        cond.mode = ConditionMode::Equals;
                    else if (mode == "NotEqual")
                        cond.mode = ConditionMode::NotEqual;
                    else {
                        reader.Error("transitions", "unknown condition mode \"" + mode + "\"");
                        continue;
                    }
                    cond.threshold = platform::JsonGetFloat(c, "threshold", 0);
                    tr.conditions.push_back(std::move(cond));
                }
            }
            // Without conditions or an exitTime the transition would pass at once, so it waits for
            // the default of 1, one full length of the clip. With conditions and no exitTime it
            // can fire at any moment.
            tr.hasExitTime = t.contains("exitTime") || tr.conditions.empty();
            tr.exitTime = platform::JsonGetFloat(t, "exitTime", 1);
            AddTransition(std::move(tr));
        }
    } else if (!transitions.is_null()) {
        reader.Error("transitions", "not a list");
    }

    // The name is not checked here, as OnEnable falls back to the first state.
    defaultState_ = reader.String("defaultState", defaultState_);
    speed = reader.Float("speed", speed);
    unscaledTime = reader.Bool("unscaledTime", unscaledTime);
}

}  // namespace engine
