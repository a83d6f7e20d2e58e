#pragma once
// Sampling helpers shared by AnimationClip and ClipBinding: key lookup, time wrapping and
// applying a value to a transform, tint or sprite. Inline: every frame samples through them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Log.h"

namespace engine::clip_sampling {

inline float PositiveMod(float v, float m) {
    const float r = std::fmod(v, m);
    return r < 0 ? r + m : r;
}

inline GameObject* Target(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

inline void ReportMissing(bool& reported, const GameObject& root, const std::string& path) {
    if (reported) return;
    reported = true;
    platform::LogError("Animation on " + root.name() + ": no child \"" + path + "\" to animate");
}

inline void ApplyTint(TintTarget& tint, const ClipCurve& curve, const std::array<float, 4>& value) {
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

inline bool IsTint(const ClipCurve& curve) {
    return curve.property == ClipProperty::Color || curve.property == ClipProperty::Alpha;
}

inline Vec3 WithComponent(Vec3 v, float value, int component) {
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
        case ClipProperty::Color:
        case ClipProperty::Alpha:
            break;
    }
}

[[gnu::always_inline]] inline std::array<float, 4> Blend(const ClipKey& a, const ClipKey& b, float time,
                                                         bool step) {
    if (step) return a.value;
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    std::array<float, 4> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = Lerp(a.value[i], b.value[i], f);
    return out;
}

inline bool Between(const ClipKey* keys, size_t n, size_t i, float time) {
    return i < n - 1 && keys[i].time <= time && time < keys[i + 1].time;
}

// The pair for `time` when it is not the pair `hint`: the next one, or found by halving.
[[gnu::noinline]] inline size_t FindPair(const ClipKey* keys, size_t n, float time, size_t hint) {
    if (Between(keys, n, hint + 1, time)) return hint + 1;
    const ClipKey* next =
        std::upper_bound(keys, keys + n, time, [](float t, const ClipKey& k) { return t < k.time; });
    return static_cast<size_t>(next - keys) - 1;
}

// The value of `keys` (ascending) at `time`, starting the search at the pair `hint`.
[[gnu::always_inline]] inline std::array<float, 4> EvaluateKeys(const ClipKey* keys, size_t n, bool step,
                                                                float time, size_t& hint) {
    if (n == 0) return {};
    if (!(time > keys[0].time)) return keys[0].value;  // NaN too
    if (time >= keys[n - 1].time) return keys[n - 1].value;
    // keys[i] is the last key at or before `time`; keys[i + 1] exists since time < the last.
    size_t i = hint;
    if (!Between(keys, n, i, time)) i = FindPair(keys, n, time, i);
    hint = i;
    return Blend(keys[i], keys[i + 1], time, step);
}

// The last key at or before `time` (the first when none is).
inline const SpriteKey& SpriteAt(const SpriteTrack& track, float time) {
    const SpriteKey* current = &track.keys.front();
    for (const SpriteKey& k : track.keys)
        if (k.time <= time) current = &k;
    return *current;
}

inline void SetSprite(SpriteRenderer& renderer, const std::string& sprite) {
    // Most frames hold the same sprite; skip the string copy then.
    if (renderer.sprite != sprite) renderer.sprite = sprite;
}

// time - n * period for the whole n that lands in [0, period), trying the round `cycle` of
// the last call and its neighbours before dividing. Doubles hold the product and the
// difference exactly, so this equals PositiveMod (fmod is exact too); rounds past 2^24
// fall back to fmod, where a float has no fraction of the period left anyway.
[[gnu::noinline]] inline float WrapTimeFar(float time, float period, double& cycle) {
    const double t = time;
    const double p = period;
    double n = cycle;
    double r = t - n * p;
    if (r >= p)
        r = t - ++n * p;
    else if (r < 0)
        r = t - --n * p;
    if (!(r >= 0 && r < p)) {
        n = std::floor(t / p);
        if (!(std::fabs(n) < 16777216.0)) {
            cycle = 0;
            return PositiveMod(time, period);
        }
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
    if (time >= 0 && time < period) {
        cycle = 0;
        return time;
    }
    const double r = static_cast<double>(time) - cycle * static_cast<double>(period);
    if (r >= 0 && r < period) return static_cast<float>(r);
    return WrapTimeFar(time, period, cycle);
}

// Clip time for a running time, as AnimationClip::LocalTime; `cycle` as for WrapTime.
[[gnu::always_inline]] inline float WrapLocal(float length, float time, WrapMode mode, double& cycle) {
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop:
            return WrapTime(time, length, cycle);
        case WrapMode::PingPong: {
            const float m = WrapTime(time, 2 * length, cycle);
            return m > length ? 2 * length - m : m;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.0f, length);
}

}  // namespace engine::clip_sampling
