/*
 * Plays keyframed clips on game objects: JSON is parsed into clips of curves, sprite tracks and
 * events, and two components drive them. Animation advances named states that are playing, while
 * Animator runs a state machine whose parameters and transitions choose the current state. Each
 * frame the component moves its running time, has a ClipBinding wrap it to clip time and write the
 * pose, and then sends the events the step passed. A ClipBinding caches resolved targets and key
 * positions between frames, checks them before use, and resolves them again when the hierarchy or
 * components have changed.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentReader.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "platform/Log.h"

namespace engine {

namespace {

constexpr int kMaxEventCycles = 64;  // a huge step over a tiny loop fires at most this many rounds

// fmod keeps the sign of its first operand, so a negative remainder is moved up by one period:
// -0.5 with m = 2 gives 1.5. Needs m > 0.
float PositiveMod(float v, float m) {
    const float r = std::fmod(v, m);
    return r < 0 ? r + m : r;
}

// Splits "localPosition.y" at the first dot into a property and a component index, here 1; without
// a dot the component is -1, meaning the whole value. The letters xyzw and rgba are
// interchangeable. The outputs may already be written when this returns false, so callers must
// drop the curve then.
bool ParseProperty(std::string_view text, ClipProperty& property, int& component) {
    std::string_view base = text;
    component = -1;
    if (const size_t dot = text.find('.'); dot != std::string_view::npos) {
        base = text.substr(0, dot);
        const std::string_view c = text.substr(dot + 1);
        if (c == "x" || c == "r")
            component = 0;
        else if (c == "y" || c == "g")
            component = 1;
        else if (c == "z" || c == "b")
            component = 2;
        else if (c == "w" || c == "a")
            component = 3;
        else
            return false;
    }
    if (base == "localPosition")
        property = ClipProperty::LocalPosition;
    else if (base == "localScale")
        property = ClipProperty::LocalScale;
    else if (base == "localEulerAngles")
        property = ClipProperty::LocalEulerAngles;
    else if (base == "color")
        property = ClipProperty::Color;
    else if (base == "alpha")
        property = ClipProperty::Alpha;
    else
        return false;
    // The component has to exist in the property: "color.a" is 3 < 4 and passes, "localScale.w" is
    // 3 < 3 and fails. A component of -1 passes for all of them.
    const int dims = property == ClipProperty::Color ? 4 : (property == ClipProperty::Alpha ? 1 : 3);
    return component < dims;
}

// A key value: a number, or an array of numbers.
bool ParseValue(const platform::Json& v, std::array<float, 4>& out) {
    // Clearing first means components that are not given read as 0: a plain number fills only the
    // first slot, and a colour written as three numbers gets alpha 0.
    out = {};
    if (v.is_number()) return platform::JsonToFloat(v, out[0]);
    if (!v.is_array() || v.empty() || v.size() > 4) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (!platform::JsonToFloat(v[i], out[i])) return false;
    return true;
}

GameObject* Target(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// The flag lives in the clip's curve or track, not in the object, so a missing child is logged
// once per curve even though the clip is sampled every frame and may be shared by several objects.
void ReportMissing(bool& reported, const GameObject& root, const std::string& path) {
    if (reported) return;
    reported = true;
    platform::LogError("Animation on " + root.name() + ": no child \"" + path + "\" to animate");
}

// Reads the current tint first, so that a curve on one channel leaves the other three as they are.
// Single-channel curves carry their number in value[0], whichever channel they drive.
void ApplyTint(TintTarget& tint, const ClipCurve& curve, const std::array<float, 4>& value) {
    Color col = tint.GetTint();
    if (curve.property == ClipProperty::Alpha) {
        col.a = value[0];
    } else if (curve.component < 0) {
        col = {value[0], value[1], value[2], value[3]};
    } else {
        float* parts[4] = {&col.r, &col.g, &col.b, &col.a};
        *parts[curve.component] = value[0];
    }
    tint.SetTint(col);
}

bool IsTint(const ClipCurve& curve) {
    return curve.property == ClipProperty::Color || curve.property == ClipProperty::Alpha;
}

// Works on a copy and returns it, for setters that take a whole vector. Any component other than 0
// or 1 lands in z; ParseProperty lets only 0 to 2 through for transform properties.
Vec3 WithComponent(Vec3 v, float value, int component) {
    (component == 0 ? v.x : component == 1 ? v.y : v.z) = value;
    return v;
}

// Transform curves; tints go through the caller, which knows the object's tint targets. A
// whole value is set without reading the old one.
[[gnu::always_inline]] inline void ApplyTransform(Transform& t, ClipProperty property, int component,
                                                  const std::array<float, 4>& v) {
    const Vec3 whole{v[0], v[1], v[2]};
    switch (property) {
        case ClipProperty::LocalPosition:
            t.SetLocalPosition(component < 0 ? whole : WithComponent(t.localPosition(), v[0], component));
            break;
        case ClipProperty::LocalScale:
            t.SetLocalScale(component < 0 ? whole : WithComponent(t.localScale(), v[0], component));
            break;
        case ClipProperty::LocalEulerAngles:
            t.SetLocalEulerAngles(component < 0 ? whole
                                                : WithComponent(t.localEulerAngles(), v[0], component));
            break;
        // Tints do not belong to the transform; callers sort them out with IsTint before they get
        // here.
        case ClipProperty::Color:
        case ClipProperty::Alpha:
            break;
    }
}

[[gnu::always_inline]] inline std::array<float, 4> Blend(const ClipKey& a, const ClipKey& b, float time,
                                                         bool step) {
    // A stepped curve holds the earlier key until the next one is reached.
    if (step) return a.value;
    const float span = b.time - a.time;
    // The fraction of the way from a to b: keys at 1 and 3 with time 1.5 give 0.5 / 2 = 0.25, so
    // values 10 and 20 blend to 12.5. A zero span counts as having arrived at b, which avoids a
    // division by zero.
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    std::array<float, 4> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = Lerp(a.value[i], b.value[i], f);
    return out;
}

// True when keys i and i + 1 enclose the time, the earlier end included. Needs n >= 1, since n - 1
// is unsigned and would wrap at 0. An index past the end gives false, so an outdated hint can be
// passed in.
bool Between(const ClipKey* keys, size_t n, size_t i, float time) {
    return i < n - 1 && keys[i].time <= time && time < keys[i + 1].time;
}

// The pair for `time` when it is not the pair `hint`: the next one, or found by halving.
[[gnu::noinline]] size_t FindPair(const ClipKey* keys, size_t n, float time, size_t hint) {
    // Playing forward normally moves on by one pair, so the neighbour is tried before the binary
    // search.
    if (Between(keys, n, hint + 1, time)) return hint + 1;
    const ClipKey* next =
        std::upper_bound(keys, keys + n, time, [](float t, const ClipKey& k) { return t < k.time; });
    // upper_bound finds the first key later than the time, and the one before it starts the pair.
    // With keys at 0, 1, 1, 2 and time 1 it finds index 3, so the pair starts at 2: of two keys at
    // the same time the later one wins. EvaluateKeys has already dealt with times at or outside
    // the end keys, so the subtraction does not go below 0.
    return static_cast<size_t>(next - keys) - 1;
}

// The value of `keys` (ascending) at `time`, starting the search at the pair `hint`.
[[gnu::always_inline]] inline std::array<float, 4> EvaluateKeys(const ClipKey* keys, size_t n, bool step,
                                                                float time, size_t& hint) {
    if (n == 0) return {};
    if (!(time > keys[0].time)) return keys[0].value;  // NaN too
    // Times outside the keys hold the end values. These two returns also cover a curve with a
    // single key, and they leave the hint as it was.
    if (time >= keys[n - 1].time) return keys[n - 1].value;
    // keys[i] is the last key at or before `time`; keys[i + 1] exists since time < the last.
    size_t i = hint;
    // The hint only decides where the search starts. It is tested against the time before it is
    // used, so a wrong one costs a search and does not change the result.
    if (!Between(keys, n, i, time)) i = FindPair(keys, n, time, i);
    hint = i;
    return Blend(keys[i], keys[i + 1], time, step);
}

// The last key at or before `time` (the first when none is).
const SpriteKey& SpriteAt(const SpriteTrack& track, float time) {
    // The track must have at least one key; ParseSprites drops tracks without any. Of keys at the
    // same time the last one wins, as for curves.
    const SpriteKey* current = &track.keys.front();
    for (const SpriteKey& k : track.keys)
        if (k.time <= time) current = &k;
    return *current;
}

void SetSprite(SpriteRenderer& renderer, const std::string& sprite) {
    // Most frames hold the same sprite; skip the string copy then.
    if (renderer.sprite != sprite) renderer.sprite = sprite;
}

// time - n * period for the whole n that lands in [0, period), trying the round `cycle` of
// the last call and its neighbours before dividing. Doubles hold the product and the
// difference exactly, so this equals PositiveMod (fmod is exact too); rounds past 2^24
// fall back to fmod, where a float has no fraction of the period left anyway.
[[gnu::noinline]] float WrapTimeFar(float time, float period, double& cycle) {
    const double t = time;
    const double p = period;
    double n = cycle;
    double r = t - n * p;
    // Tries the next or the previous round: with time 5.5, period 2 and cycle 1 the remainder is
    // 3.5, so n becomes 2 and the result is 1.5.
    if (r >= p)
        r = t - ++n * p;
    else if (r < 0)
        r = t - --n * p;
    // Written as a negation so that NaN also takes this branch.
    if (!(r >= 0 && r < p)) {
        n = std::floor(t / p);
        // The negated test also catches infinity and NaN, which no round number could represent.
        // The remembered round is reset, so the next call starts from the first round again.
        if (!(std::fabs(n) < 16777216.0)) {
            cycle = 0;
            return PositiveMod(time, period);
        }
        // The rounded quotient t / p can fall just across a whole number, which puts floor one
        // round off; the remainder shows it and one step corrects it.
        r = t - n * p;
        if (r < 0)
            r = t - --n * p;
        else if (r >= p)
            r = t - ++n * p;
    }
    cycle = n;
    return static_cast<float>(r);
}

// WrapTimeFar with the common cases inline: the first round, and the round of the last call.
[[gnu::always_inline]] inline float WrapTime(float time, float period, double& cycle) {
    // The first round needs no arithmetic. Setting the cycle to 0 keeps the remembered round in
    // line with the time after a rewind.
    if (time >= 0 && time < period) {
        cycle = 0;
        return time;
    }
    // Only one whole round gives a remainder in [0, period), so passing the test proves the
    // remembered round right, even if it was left by another clip with another period.
    const double r = static_cast<double>(time) - cycle * static_cast<double>(period);
    if (r >= 0 && r < period) return static_cast<float>(r);
    return WrapTimeFar(time, period, cycle);
}

// Clip time for a running time, as AnimationClip::LocalTime; `cycle` as for WrapTime.
[[gnu::always_inline]] inline float WrapLocal(float length, float time, WrapMode mode, double& cycle) {
    // A clip without length has just one pose, and a period of 0 could not be divided by.
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop:
            return WrapTime(time, length, cycle);
        case WrapMode::PingPong: {
            // There and back is one period of twice the length, and `cycle` counts those. With
            // length 2, time 3 gives m = 3, past the turn, so the clip is read at 4 - 3 = 1.
            const float m = WrapTime(time, 2 * length, cycle);
            return m > length ? 2 * length - m : m;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    // Both modes look the same here and hold the pose at either end. They differ in
    // Animation::Advance, where Once also stops the state.
    return std::clamp(time, 0.0f, length);
}

std::string Owner(std::string_view owner, const std::string& clip) {
    return std::string(owner) + " clip \"" + clip + "\"";
}

// Reads the curves that are usable and logs the others, so one bad entry does not lose the clip.
// `lastTime` is only ever raised; FromJson passes the same variable through the curves, sprites
// and events and uses it as the default length.
void ParseCurves(const platform::Json& list, AnimationClip& clip, std::string_view owner, float& lastTime) {
    for (const auto& c : list) {
        const std::string where = Owner(owner, clip.name);
        if (!c.is_object()) {
            platform::LogError(where + ": a curve is not an object");
            continue;
        }
        ClipCurve curve;
        curve.path = platform::JsonGetString(c, "path");
        const std::string prop = platform::JsonGetString(c, "property");
        if (!ParseProperty(prop, curve.property, curve.component)) {
            platform::LogError(where + ": unknown property \"" + prop + "\"");
            continue;
        }
        curve.step = platform::JsonGetBool(c, "step", false);
        if (const platform::Json* keys = platform::JsonGetArray(c, "keys")) {
            for (const auto& k : *keys) {
                ClipKey key;
                // The order of the tests matters: value() of a nlohmann json throws when it is not
                // an object, and the const operator[] needs the key to exist.
                if (!k.is_object() || !platform::JsonToFloat(k.value("time", platform::Json()), key.time) ||
                    !k.contains("value") || !ParseValue(k["value"], key.value)) {
                    platform::LogError(where + ": bad key on \"" + prop + "\"");
                    continue;
                }
                curve.keys.push_back(key);
            }
        }
        // Evaluation needs ascending times. The sort is stable so that two keys at the same time
        // keep their written order, which makes an instant jump from the first to the second.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
        // Curves left without keys are dropped, so each curve stored here has at least one.
        if (curve.keys.empty()) continue;
        lastTime = std::max(lastTime, curve.keys.back().time);
        clip.curves.push_back(std::move(curve));
    }
}

void ParseSprites(const platform::Json& list, AnimationClip& clip, std::string_view owner, float& lastTime) {
    for (const auto& s : list) {
        const std::string where = Owner(owner, clip.name);
        const platform::Json* keys = s.is_object() ? platform::JsonGetArray(s, "keys") : nullptr;
        if (!keys) {
            platform::LogError(where + ": a sprite track needs \"keys\"");
            continue;
        }
        // Same rules as for curves: bad keys are skipped, the rest sorted stably, and a track left
        // empty is dropped because SpriteAt reads the first key unconditionally.
        SpriteTrack track;
        track.path = platform::JsonGetString(s, "path");
        for (const auto& k : *keys) {
            SpriteKey key;
            if (!k.is_object() || !platform::JsonToFloat(k.value("time", platform::Json()), key.time) ||
                !platform::JsonToString(k.value("sprite", platform::Json()), key.sprite)) {
                platform::LogError(where + ": bad sprite key");
                continue;
            }
            track.keys.push_back(std::move(key));
        }
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
        if (track.keys.empty()) continue;
        lastTime = std::max(lastTime, track.keys.back().time);
        clip.sprites.push_back(std::move(track));
    }
}

void ParseEvents(const platform::Json& list, AnimationClip& clip, std::string_view owner, float& lastTime) {
    for (const auto& e : list) {
        ClipEvent ev;
        if (!e.is_object() || !platform::JsonToFloat(e.value("time", platform::Json()), ev.time) ||
            !platform::JsonToString(e.value("function", platform::Json()), ev.function) ||
            ev.function.empty()) {
            platform::LogError(Owner(owner, clip.name) + ": an event needs \"time\" and \"function\"");
            continue;
        }
        ev.arg = platform::JsonGetString(e, "arg");
        // An event later than the last key stretches a clip that gives no length of its own, so
        // playback still reaches it.
        lastTime = std::max(lastTime, ev.time);
        clip.events.push_back(std::move(ev));
    }
    // FireEvents walks this list in order for clips that do not repeat; events at the same time
    // keep their written order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

// A clip description, or the name of a clip in `library`.
std::shared_ptr<const AnimationClip> ClipFrom(const platform::Json& value,
                                              const std::vector<std::shared_ptr<AnimationClip>>& library,
                                              std::string_view owner) {
    // An inline description makes a new clip for this one state, whereas a name shares the
    // library's clip. A name that is not found returns null without logging, because the caller
    // knows whether that is an error.
    if (value.is_object()) return AnimationClip::FromJson(value, owner);
    std::string name;
    if (!platform::JsonToString(value, name)) return nullptr;
    for (const auto& c : library)
        if (c->name == name) return c;
    return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> ParseLibrary(const platform::Json& list, std::string_view owner) {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    // Null stands for a list that was not given, which is allowed; anything else that is not an
    // array is reported.
    if (list.is_null()) return clips;
    if (!list.is_array()) {
        platform::LogError(std::string(owner) + ": \"clips\" is not a list");
        return clips;
    }
    for (const auto& c : list)
        if (auto clip = AnimationClip::FromJson(c, owner)) clips.push_back(std::move(clip));
    return clips;
}

}  // namespace

// Matching is exact, including case. `out` is untouched on failure, which lets FromJson keep the
// clip's default mode when the text is unknown.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    if (text == "Once")
        out = WrapMode::Once;
    else if (text == "Loop")
        out = WrapMode::Loop;
    else if (text == "PingPong")
        out = WrapMode::PingPong;
    else if (text == "ClampForever")
        out = WrapMode::ClampForever;
    else
        return false;
    return true;
}

// Starts from a throwaway hint, for callers that keep nothing between frames. The other overload
// remembers the pair found, which makes steady playback cheap.
std::array<float, 4> ClipCurve::Evaluate(float time) const {
    size_t hint = 0;
    return Evaluate(time, hint);
}

std::array<float, 4> ClipCurve::Evaluate(float time, size_t& hint) const {
    return EvaluateKeys(keys.data(), keys.size(), step, time, hint);
}

// Only a value that is not an object gives null. Other faults are gathered in `error`, logged
// together at the end, and the clip is returned with what could be read.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const platform::Json& json, std::string_view owner) {
    if (!json.is_object()) {
        platform::LogError(std::string(owner) + ": a clip is not an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    std::string error;
    clip->name = platform::JsonGetString(json, "name", {}, &error);
    const std::string wrap = platform::JsonGetString(json, "wrapMode", "Once", &error);
    if (!ParseWrapMode(wrap, clip->wrapMode)) error += "unknown wrapMode \"" + wrap + "\"\n";
    float lastTime = 0;
    if (const platform::Json* curves = platform::JsonGetArray(json, "curves", &error))
        ParseCurves(*curves, *clip, owner, lastTime);
    if (const platform::Json* sprites = platform::JsonGetArray(json, "sprites", &error))
        ParseSprites(*sprites, *clip, owner, lastTime);
    if (const platform::Json* events = platform::JsonGetArray(json, "events", &error))
        ParseEvents(*events, *clip, owner, lastTime);
    // Without a length the clip lasts until its last key.
    clip->length = platform::JsonGetFloat(json, "length", lastTime, &error);
    // The negation also rejects NaN. `lastTime` starts at 0 and only grows, so it is a valid
    // replacement.
    if (!(clip->length >= 0)) {
        error += "negative length\n";
        clip->length = lastTime;
    }
    if (!error.empty()) platform::LogError(Owner(owner, clip->name) + ": " + error);
    return clip;
}

float AnimationClip::LocalTime(float time, WrapMode mode) const {
    double cycle = 0;  // no earlier round to start from
    return WrapLocal(length, time, mode, cycle);
}

// Poses the object straight from the clip, with each path and component looked up on every call.
// ClipBinding::SampleAll does the same work from cached targets, so a change to how curves are
// applied has to be made in both.
void AnimationClip::Sample(GameObject& root, float localTime) const {
    for (const ClipCurve& curve : curves) {
        GameObject* target = Target(root, curve.path);
        if (!target) {
            ReportMissing(curve.reportedMissing, root, curve.path);
            continue;
        }
        const std::array<float, 4> v = curve.Evaluate(localTime);
        if (!IsTint(curve)) {
            ApplyTransform(target->transform(), curve.property, curve.component, v);
            continue;
        }
        for (const auto& c : target->components())
            if (auto* tint = dynamic_cast<TintTarget*>(c.get())) ApplyTint(*tint, curve, v);
    }
    for (const SpriteTrack& track : sprites) {
        GameObject* target = Target(root, track.path);
        SpriteRenderer* renderer = target ? target->GetComponent<SpriteRenderer>() : nullptr;
        // A missing child and a child without a SpriteRenderer are handled alike. An empty path
        // means the root itself, which exists, so the message then names the renderer.
        if (!renderer) {
            ReportMissing(track.reportedMissing, root, track.path.empty() ? "(sprite renderer)" : track.path);
            continue;
        }
        SetSprite(*renderer, SpriteAt(track, localTime).sprite);
    }
}

// Sends the events between two running times, in the order playback meets them. A forward step
// covers [from, to) and a backward one (to, from], so neighbouring steps do not both claim the
// instant they share. Handlers run inside this call and may replace the clip in its component, so
// the caller must keep the clip alive until it returns.
void AnimationClip::FireEvents(GameObject& root, float from, float to, WrapMode mode) const {
    if (events.empty() || from == to) return;
    const bool forward = to > from;
    // The clip is not changed by handlers, so each event can be sent as soon as it is found.
    if (mode == WrapMode::Once || mode == WrapMode::ClampForever || length <= 0) {
        // The open end would miss an event placed exactly where playback stops, so reaching the
        // end counts as passing it. With length 2 and an event at 2, a step from 1.9 to 2 fails
        // e.time < to but passes the second test. Backwards the same holds at 0.
        const auto passed = [&](const ClipEvent& e) {
            return forward ? (e.time >= from && (e.time < to || (e.time >= length && to >= length)))
                           : (e.time <= from && (e.time > to || (e.time <= 0 && to <= 0)));
        };
        if (forward) {
            for (const ClipEvent& e : events)
                if (passed(e)) root.SendMessage(e.function, e.arg);
        } else {
            for (auto e = events.rbegin(); e != events.rend(); ++e)
                if (passed(*e)) root.SendMessage(e->function, e->arg);
        }
        return;
    }
    // One period holds each event once (a loop) or there and back (ping-pong).
    const float period = mode == WrapMode::PingPong ? 2 * length : length;
    using Mark = std::pair<float, const ClipEvent*>;
    constexpr size_t kInline = 32;  // marks of ordinary clips fit here; more go to the heap
    std::array<Mark, kInline> inlineMarks;
    std::vector<Mark> heapMarks;
    const size_t count = mode == WrapMode::PingPong ? 2 * events.size() : events.size();
    if (count > kInline) heapMarks.resize(count);
    Mark* marks = count > kInline ? heapMarks.data() : inlineMarks.data();
    size_t size = 0;
    for (const ClipEvent& e : events) {
        // A ping-pong period meets an event twice: with length 2, an event at 0.5 gives marks at
        // 0.5 and 3.5. Events at 0 or at the turn are met once per period and get one mark.
        marks[size++] = {e.time, &e};
        if (mode == WrapMode::PingPong && e.time > 0 && e.time < length)
            marks[size++] = {period - e.time, &e};
    }
    // Stable insertion sort: the marks come nearly in order, and ties keep the event order.
    for (size_t i = 1; i < size; ++i) {
        const Mark m = marks[i];
        size_t j = i;
        // The strict comparison stops at equal times, which is what keeps ties in event order.
        // Ping-pong marks 0.5, 3.5, 1.5, 2.5 become 0.5, 1.5, 2.5, 3.5.
        for (; j > 0 && m.first < marks[j - 1].first; --j) marks[j] = marks[j - 1];
        marks[j] = m;
    }
    const float lo = std::min(from, to);
    const float hi = std::max(from, to);
    // The rounds the step touches. A loop of length 2 going from 1.5 to 4.5 touches rounds 0 to 2;
    // an event at 1 then falls at 1, 3 and 5, and only 3 lies within the step.
    auto first = static_cast<long long>(std::floor(lo / period));
    const auto last = static_cast<long long>(std::floor(hi / period));
    // After a very long step the lowest rounds are left out, so a tiny loop cannot send a flood of
    // messages in one frame.
    first = std::max(first, last - kMaxEventCycles);
    if (forward) {
        for (long long k = first; k <= last; ++k) {
            for (size_t i = 0; i < size; ++i) {
                const float at = static_cast<float>(k) * period + marks[i].first;
                if (at >= from && at < to) root.SendMessage(marks[i].second->function, marks[i].second->arg);
            }
        }
    } else {
        for (long long k = last; k >= first; --k) {
            // Counts down with the test before the decrement, since an unsigned index cannot go
            // below 0. Rounds and marks both run in reverse to match backward playback.
            for (size_t i = size; i-- > 0;) {
                const float at = static_cast<float>(k) * period + marks[i].first;
                if (at <= from && at > to) root.SendMessage(marks[i].second->function, marks[i].second->arg);
            }
        }
    }
}

void ClipBinding::Clear() {
    clip_.reset();
    cycle_ = 0;
    length_ = 0;
    wrapMode_ = WrapMode::Once;
    hasEvents_ = false;
    quickable_ = false;
    quick_ = false;
    quickCount_ = 0;
    targets_.clear();
    slots_.clear();
    steps_.clear();
}

// Prepares the lists for a clip without looking at any object; targets are found by Resolve on the
// first sample. Slots hold the curves first and then the sprite tracks, an order that
// TakeQuickTargets and SampleAll index by. The clip must not be null.
void ClipBinding::Bind(const std::shared_ptr<const AnimationClip>& clip) {
    Clear();
    // Targets keep pointers to path strings inside the clip, so holding the clip here is what
    // keeps those valid.
    clip_ = clip;
    // Curves and tracks on the same path share one target.
    const auto targetFor = [this](const std::string& path, bool usesComponents) {
        size_t i = 0;
        while (i < targets_.size() && *targets_[i].path != path) ++i;
        if (i == targets_.size()) targets_.push_back(Target{.path = &path});
        // Set if any user of the path needs components. Holds skips comparing components for
        // targets that only have their transform moved.
        targets_[i].usesComponents = targets_[i].usesComponents || usesComponents;
        return static_cast<std::uint32_t>(i);
    };
    for (const ClipCurve& curve : clip->curves) slots_.push_back({targetFor(curve.path, IsTint(curve)), 0});
    for (const SpriteTrack& track : clip->sprites) slots_.push_back({targetFor(track.path, true), 0});
    length_ = clip->length;
    wrapMode_ = clip->wrapMode;
    hasEvents_ = !clip->events.empty();
    const auto fits = [](const ClipCurve& c) { return !IsTint(c) && c.keys.size() <= kQuickKeys; };
    // The quick path handles a few short transform curves, whose keys are copied into the binding.
    // Sprites, tints, more curves or longer ones go through SampleAll.
    quickable_ = clip->sprites.empty() && clip->curves.size() <= kQuickCurves &&
                 std::all_of(clip->curves.begin(), clip->curves.end(), fits);
    if (!quickable_) return;
    quickCount_ = static_cast<std::uint8_t>(clip->curves.size());
    // With curves present this stays false until TakeQuickTargets has seen resolved targets, so
    // the first sample goes through SampleAll.
    quick_ = quickCount_ == 0;  // nothing to look up
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        const ClipCurve& curve = clip->curves[i];
        QuickCurve& q = quickCurves_[i];
        q = QuickCurve{};
        q.property = curve.property;
        q.component = static_cast<std::int8_t>(curve.component);
        q.step = curve.step;
        q.keyCount = static_cast<std::uint8_t>(curve.keys.size());
        std::copy(curve.keys.begin(), curve.keys.end(), q.keys.begin());
    }
}

// The quick check sees a target on the object itself or one step below it; a clip whose
// targets are all like that and all found samples quickly.
void ClipBinding::TakeQuickTargets() {
    // Cleared first, so each early return below leaves the binding on the full path.
    quick_ = false;
    if (!quickable_) return;
    for (size_t i = 0; i < quickCount_; ++i) {
        const Target& t = targets_[slots_[i].target];
        if (!t.object || t.stepCount > 1) return;
        const int index = t.stepCount == 0 ? -1 : steps_[t.firstStep].index;
        // A single step with a negative index is "..", a move to the parent. SampleQuick only
        // compares against the root and its children, so it could not check that.
        if (t.stepCount == 1 && index < 0) return;
        quickCurves_[i].target = &t.object->transform();
        quickCurves_[i].index = t.stepCount == 0 ? kSelf : static_cast<std::uint32_t>(index);
    }
    quick_ = true;
}

// Every path still takes the steps it took when resolved, and the objects that lend their
// components still have the same ones.
bool ClipBinding::Holds(const GameObject& root) const {
    for (const Target& t : targets_) {
        // A target that was not found makes this false every time, so the child is searched for
        // again on each sample and picked up once it exists.
        if (!t.object) return false;
        const Transform* at = &root.transform();
        for (std::uint32_t i = 0; i < t.stepCount; ++i) {
            const Step& s = steps_[t.firstStep + i];
            if (s.index < 0) {
                if (at->parent() != s.to) return false;
            } else {
                const std::vector<Transform*>& children = at->children();
                const auto index = static_cast<size_t>(s.index);
                if (index >= children.size() || children[index] != s.to) return false;
            }
            at = s.to;
        }
        if (&at->gameObject() != t.object) return false;
        if (!t.usesComponents) continue;
        // TakeComponents cached raw component pointers, so the object's id and its whole component
        // list must still match before they are used.
        if (t.object->id() != t.id) return false;
        const auto& components = t.object->components();
        if (components.size() != t.components.size()) return false;
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i].get() != t.components[i]) return false;
    }
    return true;
}

// The walk Transform::Find takes, recording each step.
void ClipBinding::Resolve(GameObject& root) {
    steps_.clear();
    for (Target& t : targets_) {
        t.object = nullptr;
        t.firstStep = static_cast<std::uint32_t>(steps_.size());
        t.stepCount = 0;
        const Transform* at = &root.transform();
        const std::string& path = *t.path;
        size_t begin = 0;
        bool found = true;
        while (found && begin < path.size()) {
            const size_t slash = path.find('/', begin);
            const size_t end = slash == std::string::npos ? path.size() : slash;
            const std::string_view name = std::string_view(path).substr(begin, end - begin);
            begin = slash == std::string::npos ? path.size() : slash + 1;
            // Doubled slashes and "." stay where they are and record no step.
            if (name.empty() || name == ".") continue;
            if (name == "..") {
                at = at->parent();
                found = at != nullptr;
                if (found) steps_.push_back({at, -1});
                continue;
            }
            const std::vector<Transform*>& children = at->children();
            const auto child = std::find_if(children.begin(), children.end(), [&](const Transform* c) {
                return c->gameObject().name() == name;
            });
            found = child != children.end();
            if (!found) break;
            steps_.push_back({*child, static_cast<int>(child - children.begin())});
            at = *child;
        }
        t.stepCount = static_cast<std::uint32_t>(steps_.size()) - t.firstStep;
        // The object stays null for a path that was not found. Its partial steps are harmless,
        // since Holds and TakeQuickTargets test the object first.
        if (!found) continue;
        t.object = &at->gameObject();
        t.id = t.object->id();
        if (t.usesComponents) TakeComponents(t);
    }
    // Remembered so that SampleQuick can skip looking through the children while this number stays
    // the same.
    quickChildren_ = root.transform().childrenVersion();
    TakeQuickTargets();
}

// Caches each component's address for comparison in Holds, the tint targets, and the first
// SpriteRenderer, which saves a dynamic_cast per component on every frame.
void ClipBinding::TakeComponents(Target& t) {
    t.components.clear();
    t.tints.clear();
    t.renderer = nullptr;
    for (const auto& c : t.object->components()) {
        t.components.push_back(c.get());
        if (auto* tint = dynamic_cast<TintTarget*>(c.get())) t.tints.push_back(tint);
        if (!t.renderer) t.renderer = dynamic_cast<SpriteRenderer*>(c.get());
    }
}

[[gnu::always_inline]] inline void ClipBinding::Pose(const std::shared_ptr<const AnimationClip>& clip,
                                                     GameObject& root, float localTime) {
    // A false result means a target has moved. SampleAll then finds the same through Holds,
    // resolves again, and decides anew whether the quick path applies.
    if (quick_ && SampleQuick(root, localTime)) return;
    // A clip changed after it was bound (against the advice) is bound afresh here at least.
    if (slots_.size() != clip->curves.size() + clip->sprites.size()) Bind(clip);
    SampleAll(root, localTime);
}

// The checks of Holds for targets on the root or one step below it, then the curves as
// SampleAll applies them.
[[gnu::always_inline]] inline bool ClipBinding::SampleQuick(GameObject& root, float localTime) {
    const Transform& at = root.transform();
    for (size_t i = 0; i < quickCount_; ++i)
        if (quickCurves_[i].index == kSelf && quickCurves_[i].target != &at) return false;
    // Children unchanged since the last look: each target is still at its index, known
    // without reading the list. Changed (an effect parented here, say): looked at once.
    if (at.childrenVersion() != quickChildren_) {
        const std::vector<Transform*>& children = at.children();
        for (size_t i = 0; i < quickCount_; ++i) {
            const QuickCurve& q = quickCurves_[i];
            if (q.index != kSelf && (q.index >= children.size() || children[q.index] != q.target))
                return false;
        }
        quickChildren_ = at.childrenVersion();
    }
    for (size_t i = 0; i < quickCount_; ++i) {
        QuickCurve& q = quickCurves_[i];
        size_t hint = q.hint;
        const std::array<float, 4> v = EvaluateKeys(q.keys.data(), q.keyCount, q.step, localTime, hint);
        // Each curve keeps its own hint, because curves have different keys and so different pairs
        // at the same time.
        q.hint = static_cast<std::uint32_t>(hint);
        ApplyTransform(*q.target, q.property, q.component, v);
    }
    return true;
}

// Takes a time already within the clip, while SampleAt takes a running time and wraps it.
void ClipBinding::Sample(const std::shared_ptr<const AnimationClip>& clip, GameObject& root,
                         float localTime) {
    Use(clip);
    Pose(clip, root, localTime);
}

void ClipBinding::SampleAt(const std::shared_ptr<const AnimationClip>& clip, GameObject& root, float time,
                           WrapMode mode) {
    Use(clip);
    // The mode comes from the caller and may differ from the clip's own, since an Animation state
    // has its own wrap mode. The round is remembered in `cycle_` for the next frame.
    Pose(clip, root, WrapLocal(length_, time, mode, cycle_));
}

void ClipBinding::SampleAll(GameObject& root, float localTime) {
    // Has to come before any target is read, since the cached pointers below may be outdated until
    // it has run.
    if (!Holds(root)) Resolve(root);
    const AnimationClip* clip = clip_.get();
    const size_t curveCount = clip->curves.size();
    for (size_t i = 0; i < curveCount; ++i) {
        const ClipCurve& curve = clip->curves[i];
        Slot& slot = slots_[i];
        const Target& target = targets_[slot.target];
        if (!target.object) {
            ReportMissing(curve.reportedMissing, root, curve.path);
            continue;
        }
        size_t key = slot.key;
        const std::array<float, 4> v = curve.Evaluate(localTime, key);
        slot.key = static_cast<std::uint32_t>(key);
        if (!IsTint(curve)) {
            ApplyTransform(target.object->transform(), curve.property, curve.component, v);
            continue;
        }
        for (TintTarget* tint : target.tints) ApplyTint(*tint, curve, v);
    }
    for (size_t i = 0; i < clip->sprites.size(); ++i) {
        const SpriteTrack& track = clip->sprites[i];
        // Sprite slots follow the curve slots, as Bind laid them out.
        const Target& target = targets_[slots_[curveCount + i].target];
        SpriteRenderer* renderer = target.object ? target.renderer : nullptr;
        if (!renderer) {
            ReportMissing(track.reportedMissing, root, track.path.empty() ? "(sprite renderer)" : track.path);
            continue;
        }
        SetSprite(*renderer, SpriteAt(track, localTime).sprite);
    }
}

float ClipBinding::Wrap(float length, float time, WrapMode mode) {
    return WrapLocal(length, time, mode, cycle_);
}

// A null clip is ignored. An empty name means the clip's own name, and an existing state of that
// name is replaced at its index, so the order of the states stays the same.
void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name;
    AnimationState state;
    state.name = name;
    // Copied into the state so that one component can change its mode without altering a clip
    // others share. It must be read before the clip is moved from on the next line.
    state.wrapMode = clip->wrapMode;
    state.clip = std::move(clip);
    if (AnimationState* same = GetState(name)) {
        *same = std::move(state);
        return;
    }
    if (stateCount_ < kInlineStates) {
        inlineStates_[stateCount_] = std::move(state);
        // A set bit means the state might be playing and Update should look. It may be set
        // needlessly, but it must not be missing for a state that plays, or that state would stand
        // still.
        mayPlay_ |= 1u << stateCount_;
    } else {
        moreStates_.push_back(std::move(state));
    }
    ++stateCount_;
}

// Stops and rewinds the other states, but does not reset the time of the one asked for: playing a
// running clip again does not restart it. Call Rewind first for that. GetState also sets the bit
// that makes Update notice the state.
bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) {
        // insert reports whether the name is new, so each unknown name is logged once.
        if (warned_.insert(std::string(name)).second)
            platform::LogWarning("Animation on " + gameObject().name() + ": no clip \"" + std::string(name) +
                                 "\"");
        return false;
    }
    for (size_t i = 0; i < stateCount_; ++i) {
        AnimationState& s = StateAt(i);
        if (&s == target || !s.playing) continue;
        s.playing = false;
        s.time = 0;
    }
    target->playing = true;
    return true;
}

// Falls back to the first state added when no default clip is set.
bool Animation::Play() {
    if (!defaultClip.empty()) return Play(defaultClip);
    if (stateCount_ == 0) return false;
    return Play(StateAt(0).name);
}

// Changes only the states; the object keeps the pose that was last written to it.
void Animation::Stop() {
    for (size_t i = 0; i < stateCount_; ++i) {
        AnimationState& s = StateAt(i);
        s.playing = false;
        s.time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->playing = false;
        s->time = 0;
    }
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->playing;
}

bool Animation::isPlaying() const {
    for (size_t i = 0; i < stateCount_; ++i)
        if (state(i).playing) return true;
    return false;
}

AnimationState* Animation::GetState(std::string_view name) {
    // Goes through the const overload so that the search is written once; the cast is fine because
    // this object is not const here.
    auto* s = const_cast<AnimationState*>(static_cast<const Animation*>(this)->GetState(name));
    // The caller may set it playing.
    for (size_t i = 0; i < kInlineStates; ++i)
        if (s == &inlineStates_[i]) mayPlay_ |= 1u << i;
    return s;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    for (size_t i = 0; i < stateCount_; ++i)
        if (state(i).name == name) return &state(i);
    return nullptr;
}

float Animation::GetClipLength(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s ? s->length() : 0;
}

void Animation::OnEnable() {
    if (playAutomatically && stateCount_ > 0) Play();
}

// Moves one state by a frame, poses the object, then sends events, so handlers see the new pose.
// The time is stored unwrapped: for loops it keeps growing and the binding wraps it.
[[gnu::always_inline]] inline void Animation::Advance(AnimationState& s, ClipBinding& binding, float dt) {
    binding.Use(s.clip);
    const WrapMode mode = s.wrapMode;
    const float length = binding.length();
    const float from = s.time;
    float to = from + dt * s.speed;
    bool ended = false;
    // The end depends on the direction. With length 2, time 1.95 and a step of 0.1 the time
    // becomes 2, not 2.05, so the last pose is shown exactly. A negative speed ends at 0, so a
    // state still at time 0 ends on its first step; set its time to the length first.
    if (mode == WrapMode::Once && (s.speed >= 0 ? to >= length : to <= 0)) {
        to = s.speed >= 0 ? length : 0;
        ended = true;
    } else if (mode == WrapMode::ClampForever) {
        to = std::clamp(to, 0.0f, length);
    }
    s.time = to;
    // The state is finished before the handlers run, so one that plays the clip again is not
    // overruled. The last pose is still sampled, from `to` and not from the reset time.
    if (ended) {
        s.playing = false;
        s.time = 0;
    }
    // The binding holds the clip from here on, so it outlives an event handler replacing
    // this state; nothing of `s` is used after the handlers start.
    const AnimationClip* clip = s.clip.get();
    binding.SampleAt(s.clip, gameObject(), to, mode);
    if (binding.hasEvents()) clip->FireEvents(gameObject(), from, to, mode);
}

void Animation::Update() {
    const Time& time = world().time();
    const float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    static_assert(kInlineStates <= 32);
    // By index: an event handler may add clips or play others.
    for (size_t i = 0; i < kInlineStates; ++i) {
        if (!(mayPlay_ & (1u << i))) continue;
        AnimationState& s = inlineStates_[i];
        if (s.playing && s.clip)
            Advance(s, inlineBindings_[i], dt);
        else
            mayPlay_ &= ~(1u << i);
    }
    // States past the inline ones have no bit and are looked at every frame. The count is read
    // again each time round, since a handler can add clips.
    for (size_t i = kInlineStates; i < stateCount_; ++i) {
        AnimationState& s = StateAt(i);
        if (s.playing && s.clip) Advance(s, BindingAt(i), dt);
    }
}

// Bindings use the same index as states. Those past the inline ones are created when first needed,
// enough for all current states at once.
ClipBinding& Animation::BindingAt(size_t index) {
    if (index < kInlineStates) return inlineBindings_[index];
    const size_t more = index - kInlineStates;
    if (moreBindings_.size() <= more) moreBindings_.resize(stateCount_ - kInlineStates);
    return moreBindings_[more];
}

void Animation::Load(ComponentReader& reader) {
    const std::string owner = reader.file() + ": Animation on " + gameObject().name();
    for (auto& clip : ParseLibrary(reader.Json("clips"), owner)) {
        // States are found by name, so a clip without one could not be played.
        if (clip->name.empty()) {
            reader.Error("clips", "a clip without a name is skipped");
            continue;
        }
        AddClip(std::move(clip));
    }
    playAutomatically = reader.Bool("playAutomatically", playAutomatically);
    defaultClip = reader.String("clip", defaultClip);
    unscaledTime = reader.Bool("unscaledTime", unscaledTime);
    // Cleared so that Play() falls back to the first state instead of failing on a name that does
    // not exist.
    if (!defaultClip.empty() && !GetState(defaultClip)) {
        reader.Error("clip", "no clip named \"" + defaultClip + "\"");
        defaultClip.clear();
    }
}

// Each type is stored as a float, with 0 and 1 for booleans and triggers; the type matters in
// TakeTransition, which resets triggers. Adding a name again replaces the parameter.
void Animator::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    parameters_[std::move(name)] = {type, defaultValue};
}

// A state with a known name is replaced in place, so `current_`, which is an index, still means
// the same state.
void Animator::AddState(AnimatorState state) {
    for (AnimatorState& s : states_) {
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    }
    states_.push_back(std::move(state));
}

// The order of adding is the priority: TakeTransition takes the first one that passes.
void Animator::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
}

void Animator::Warn(std::string_view what) const {
    // Each text is logged once, because a wrong name is often asked for every frame.
    if (warned_.insert(std::string(what)).second)
        platform::LogWarning("Animator on " + gameObject().name() + ": " + std::string(what));
}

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

void Animator::SetInteger(std::string_view name, int value) {
    // A float holds whole numbers exactly up to 2^24; larger ones may be rounded.
    if (auto* p = Param(name)) p->value = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Param(name)) p->value = value ? 1.0f : 0.0f;
}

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

int Animator::GetInteger(std::string_view name) const {
    const AnimatorParameter* p = Param(name);
    // Rounds to the nearest integer, halves away from zero, so 2.5 from SetFloat reads as 3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorParameter* p = Param(name);
    return p && p->value != 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return parameters_.contains(name);
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) != nullptr;
}

// The pointer leads into `states_`, and callers turn it into an index by subtracting data(). Do
// not keep it across AddState, which can move the storage.
const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

float Animator::SpeedMultiplier(const AnimatorState& s) const {
    // A speed parameter that does not exist reads as 0 after a warning, so the state stands still.
    return s.speedParameter.empty() ? 1.0f : GetFloat(s.speedParameter);
}

void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
    const AnimatorState* s = FindState(stateName);
    if (!s) {
        Warn("no state \"" + std::string(stateName) + "\"");
        return;
    }
    const int index = static_cast<int>(s - states_.data());
    const float length = s->clip ? s->clip->length : 0;
    // A finite value is a fraction of the clip: 0.5 with length 2 starts at time 1. A value that
    // is not finite means no start time was asked for, so the current state carries on and another
    // one starts at 0.
    if (std::isfinite(normalizedTime))
        time_ = normalizedTime * length;
    else if (index != current_)
        time_ = 0;
    current_ = index;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    int index = current_;
    // Nothing is current before OnEnable or Update has picked a state, so this reports the one
    // that OnEnable would choose.
    if (index < 0 && !states_.empty()) {
        const AnimatorState* d = FindState(defaultState_);
        index = d ? static_cast<int>(d - states_.data()) : 0;
    }
    if (index < 0) return info;
    const AnimatorState& s = states_[static_cast<size_t>(index)];
    info.name = s.name;
    info.length = s.clip ? s.clip->length : 0;
    // Counts whole rounds as well, since the time is not wrapped: time 5 with length 2 gives 2.5.
    info.normalizedTime = info.length > 0 && index == current_ ? time_ / info.length : 0;
    info.speed = s.speed;
    info.speedMultiplier = SpeedMultiplier(s);
    info.loop = s.clip && s.clip->loops();
    return info;
}

// Needs `current_` to be a valid index; Update makes sure of it. The state, the exit time and each
// condition must all agree.
bool Animator::Passes(const AnimatorTransition& t) const {
    const AnimatorState& cur = states_[static_cast<size_t>(current_)];
    // An empty `from` matches any state except the target itself; otherwise a condition that stays
    // true would restart the target every frame.
    if (t.from.empty() ? t.to == cur.name : t.from != cur.name) return false;
    if (t.hasExitTime) {
        const float length = cur.clip ? cur.clip->length : 0;
        // A state without a clip counts as played through once, so an exit time of up to 1 passes
        // at once.
        const float nt = length > 0 ? time_ / length : 1.0f;
        if (nt < t.exitTime) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter* p = Param(c.parameter);
        // A condition on a missing parameter blocks the transition.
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
                // An exact comparison, which suits values stored from integers and booleans.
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

// Takes at most one transition per call, so a chain of states needs one frame for each step.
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
        // The 0 is finite, so the target starts from its beginning even when it is the current
        // state.
        Play(to, -1, 0);
        return;
    }
}

// Goes back to the default state, or to the first one if that name is not found. Parameters keep
// their values.
void Animator::OnEnable() {
    current_ = -1;
    time_ = 0;
    if (states_.empty()) return;
    const AnimatorState* d = FindState(defaultState_);
    current_ = d ? static_cast<int>(d - states_.data()) : 0;
}

void Animator::Update() {
    if (states_.empty()) return;
    // Covers states that were added after the component was enabled.
    if (current_ < 0) OnEnable();
    // Runs before the time moves on, so a newly entered state already advances in this frame, and
    // exit times are judged by the time the last frame reached.
    TakeTransition();
    const AnimatorState& s = states_[static_cast<size_t>(current_)];
    const Time& clock = world().time();
    const float dt = unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    const float from = time_;
    // The time passes the clip's length even for modes that hold the last pose, so the normalized
    // time can exceed 1. A state without a clip still counts time.
    time_ += dt * speed * s.speed * SpeedMultiplier(s);
    if (!s.clip) return;
    const AnimationClip* clip = s.clip.get();  // held by the binding through the handlers
    // A copy is needed because a handler may call Play, which changes `time_`.
    const float to = time_;
    binding_.Use(s.clip);
    const WrapMode mode = binding_.wrapMode();
    binding_.SampleAt(s.clip, gameObject(), to, mode);
    if (binding_.hasEvents()) clip->FireEvents(gameObject(), from, to, mode);
}

void Animator::Load(ComponentReader& reader) {
    const std::string owner = reader.file() + ": Animator on " + gameObject().name();
    // Read first because states name their clips from this library. States in turn come before
    // transitions, which are checked against them.
    const auto library = ParseLibrary(reader.Json("clips"), owner);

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
            if (p.contains("default")) {
                bool b = false;
                // Numbers are tried first, then true and false, which become 1 and 0.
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
            // Only a clip that was asked for is reported; a state without "clip" may have none and
            // just hold time.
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
            // "Any" and a missing "from" are both stored as empty, which Passes reads as any
            // state.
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
            // A transition without conditions would otherwise pass on the first update, so it
            // waits for the exit time, by default 1, the end of the clip's first round.
            tr.hasExitTime = t.contains("exitTime") || tr.conditions.empty();
            tr.exitTime = platform::JsonGetFloat(t, "exitTime", 1);
            AddTransition(std::move(tr));
        }
    } else if (!transitions.is_null()) {
        reader.Error("transitions", "not a list");
    }

    // The name is not checked here; OnEnable uses the first state when it is unknown.
    defaultState_ = reader.String("defaultState", defaultState_);
    speed = reader.Float("speed", speed);
    unscaledTime = reader.Bool("unscaledTime", unscaledTime);
}

}  // namespace engine
