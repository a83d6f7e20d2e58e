/*
 * Turns JSON clip descriptions into AnimationClip objects, poses objects from them and sends their
 * events. FromJson has the three list parsers fill the clip, each sorting by time and raising a
 * shared last time that becomes the length when none is given. After that the clip is shared as
 * const, apart from the reportedMissing flags. Sample wants a time already wrapped into the clip,
 * as LocalTime gives, while FireEvents wants the running time, because it has to count the rounds
 * passed.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ClipSampling.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Log.h"

namespace engine {

using namespace clip_sampling;

namespace {

constexpr int kMaxEventCycles = 64;  // a huge step over a tiny loop fires at most this many rounds

// Splits at the first dot: "localPosition.y" gives LocalPosition with component 1, "color" gives
// Color with -1. A component the property lacks fails, as in "localScale.w", where 3 is not below
// 3 dims. Both outputs may have been written even when this returns false.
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
    const int dims = property == ClipProperty::Color ? 4 : (property == ClipProperty::Alpha ? 1 : 3);
    return component < dims;
}

// A key value: a number, or an array of numbers.
bool ParseValue(const platform::Json& v, std::array<float, 4>& out) {
    // Numbers not given stay 0, so [1, 2] becomes {1, 2, 0, 0} and a plain 5 becomes {5, 0, 0, 0}.
    // On failure `out` may be partly filled, and the caller drops the key.
    out = {};
    if (v.is_number()) return platform::JsonToFloat(v, out[0]);
    if (!v.is_array() || v.empty() || v.size() > 4) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (!platform::JsonToFloat(v[i], out[i])) return false;
    return true;
}

std::string Owner(std::string_view owner, const std::string& clip) {
    return std::string(owner) + " clip \"" + clip + "\"";
}

// A bad key costs only that key and a bad curve only that curve; the rest of the clip still loads.
// `lastTime` is only ever raised, so it carries the latest time over from one list parser to the
// next.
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
                if (!k.is_object() || !platform::JsonToFloat(k.value("time", platform::Json()), key.time) ||
                    !k.contains("value") || !ParseValue(k["value"], key.value)) {
                    platform::LogError(where + ": bad key on \"" + prop + "\"");
                    continue;
                }
                curve.keys.push_back(key);
            }
        }
        // Keys may be listed in any order, but the search in Evaluate relies on ascending time.
        // The stable sort keeps keys with equal times in their listed order.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
        // A curve left without keys is dropped, so each curve added here has at least one key to
        // evaluate.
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
        // As with curves, an empty track is dropped, so SpriteAt has a key to return for the
        // tracks loaded here.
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
        lastTime = std::max(lastTime, ev.time);
        clip.events.push_back(std::move(ev));
    }
    // FireEvents walks this list front to back, or back to front when playing backwards, so the
    // sort decides the order in which handlers run. Events at the same time keep their listed
    // order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

}  // namespace

// An inline description makes a new clip on each call, while a name returns the library's own
// clip, which its users then share. With duplicate names the first one wins. Nothing is logged for
// an unknown name; that is left to the caller.
std::shared_ptr<const AnimationClip> ClipFrom(const platform::Json& value,
                                              const std::vector<std::shared_ptr<AnimationClip>>& library,
                                              std::string_view owner) {
    if (value.is_object()) return AnimationClip::FromJson(value, owner);
    std::string name;
    if (!platform::JsonToString(value, name)) return nullptr;
    for (const auto& c : library)
        if (c->name == name) return c;
    return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> ParseClipLibrary(const platform::Json& list,
                                                             std::string_view owner) {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    // Null stands for a list that was not given, which is no error.
    if (list.is_null()) return clips;
    if (!list.is_array()) {
        platform::LogError(std::string(owner) + ": \"clips\" is not a list");
        return clips;
    }
    for (const auto& c : list)
        if (auto clip = AnimationClip::FromJson(c, owner)) clips.push_back(std::move(clip));
    return clips;
}

// `out` is left alone on failure, so FromJson keeps the clip's Once default after an unknown name.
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

std::array<float, 4> ClipCurve::Evaluate(float time) const {
    size_t hint = 0;
    return Evaluate(time, hint);
}

std::array<float, 4> ClipCurve::Evaluate(float time, size_t& hint) const {
    return EvaluateKeys(keys.data(), keys.size(), step, time, hint);
}

// The name is read first, because the messages about later parts quote it. Problems with the
// clip's own fields are gathered in `error` and logged together, and the clip is still returned.
// The lists must be read before the length: keys up to 0.5 and an event at 0.8 give a default
// length of 0.8.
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
    // Written as a negated comparison so that NaN is caught too. A given length may be shorter or
    // longer than the last key.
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

// A missing target skips its curve and the others still apply. The reportedMissing flag sits on
// the clip, so objects sharing the clip share it as well. A tint goes to every component of the
// target that is a TintTarget, not just the first.
void AnimationClip::Sample(GameObject& root, float localTime) const {
    for (const ClipCurve& curve : curves) {
        GameObject* target = Target(root, curve.path);
        if (!target) {
            ReportMissing(curve.reportedMissing, root, curve.path);
            continue;
        }
        // Searches from the first key each time, since a shared clip has no place to keep a hint
        // for one player.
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
        // Covers both a missing object and an object without a renderer.
        if (!renderer) {
            ReportMissing(track.reportedMissing, root, track.path.empty() ? "(sprite renderer)" : track.path);
            continue;
        }
        SetSprite(*renderer, SpriteAt(track, localTime).sprite);
    }
}

// The start of a step counts and its end does not, so steps that follow each other do not send an
// event twice: one at 0.5 is skipped by 0.4 to 0.5 and sent by 0.5 to 0.6. A step that goes
// nowhere sends nothing, which keeps a clamped clip quiet at its end.
void AnimationClip::FireEvents(GameObject& root, float from, float to, WrapMode mode) const {
    if (events.empty() || from == to) return;
    const bool forward = to > from;
    // The clip is not changed by handlers, so each event can be sent as soon as it is found.
    if (mode == WrapMode::Once || mode == WrapMode::ClampForever || length <= 0) {
        // The second half of each test makes up for the open end at a clip edge, where no later
        // step would follow. With length 1, a step from 0.9 to 1 sends an event at 1, and also one
        // at 1.2, which a clamped time would not reach. Clips of length 0 come here as well, as
        // they have no period to divide by.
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
    // That is 32 events for a loop but 16 for ping-pong, where each event may need two marks.
    constexpr size_t kInline = 32;  // marks of ordinary clips fit here; more go to the heap
    std::array<Mark, kInline> inlineMarks;
    std::vector<Mark> heapMarks;
    const size_t count = mode == WrapMode::PingPong ? 2 * events.size() : events.size();
    if (count > kInline) heapMarks.resize(count);
    Mark* marks = count > kInline ? heapMarks.data() : inlineMarks.data();
    size_t size = 0;
    for (const ClipEvent& e : events) {
        // For ping-pong with length 1, events at 0.25 and 0.5 give marks 0.25, 1.75, 0.5, 1.5,
        // which sort to 0.25, 0.5, 1.5, 1.75. An event at 0 or at the length sits on a turning
        // point, passed once per period, so it gets no second mark.
        marks[size++] = {e.time, &e};
        if (mode == WrapMode::PingPong && e.time > 0 && e.time < length)
            marks[size++] = {period - e.time, &e};
    }
    // Stable insertion sort: the marks come nearly in order, and ties keep the event order.
    for (size_t i = 1; i < size; ++i) {
        const Mark m = marks[i];
        size_t j = i;
        for (; j > 0 && m.first < marks[j - 1].first; --j) marks[j] = marks[j - 1];
        marks[j] = m;
    }
    const float lo = std::min(from, to);
    const float hi = std::max(from, to);
    // Floor, not truncation, because backward play takes the running time below 0: with period 1,
    // a step from 0.1 to -0.2 covers rounds -1 and 0, and an event at 0.9 is passed at -0.1.
    auto first = static_cast<long long>(std::floor(lo / period));
    const auto last = static_cast<long long>(std::floor(hi / period));
    // The cap drops the lowest rounds and keeps those up to `last`.
    first = std::max(first, last - kMaxEventCycles);
    if (forward) {
        // With length 1, a step from 0.9 to 2.1 covers rounds 0 to 2; an event at 0 falls at 0, 1
        // and 2 and is sent for the last two.
        for (long long k = first; k <= last; ++k) {
            for (size_t i = 0; i < size; ++i) {
                const float at = static_cast<float>(k) * period + marks[i].first;
                if (at >= from && at < to) root.SendMessage(marks[i].second->function, marks[i].second->arg);
            }
        }
    } else {
        // Rounds and marks both run downwards, so handlers see events in the order they are
        // passed. The test before the decrement lets the unsigned index stop at 0 without
        // wrapping.
        for (long long k = last; k >= first; --k) {
            for (size_t i = size; i-- > 0;) {
                const float at = static_cast<float>(k) * period + marks[i].first;
                if (at <= from && at > to) root.SendMessage(marks[i].second->function, marks[i].second->arg);
            }
        }
    }
}

}  // namespace engine
