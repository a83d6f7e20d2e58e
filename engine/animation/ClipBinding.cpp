/*
 * Turns a clip's textual paths into object pointers once, then poses the objects from those
 * pointers frame after frame. Binding a clip lays out targets and slots and, for a small clip,
 * copies its keys; the paths themselves are walked on the first full sample. A frame first tries
 * the copied keys, and when that is not possible it goes through the full pass, which checks the
 * recorded walk, resolves the paths again if it no longer matches, and then applies curves and
 * sprites. Resolving also decides whether later frames may take the short way, so a failed quick
 * check repairs itself within the same frame.
 */
#include "engine/animation/ClipBinding.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ClipSampling.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Log.h"

namespace engine {

using namespace clip_sampling;

// The quick curves keep their old contents: with `quick_` false and `quickCount_` 0 nothing reads
// them until they are filled again.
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

// `clip` must not be null. Only the layout is built here; targets have no object yet, so the next
// full sample fails Holds and resolves them.
void ClipBinding::Bind(const std::shared_ptr<const AnimationClip>& clip) {
    Clear();
    clip_ = clip;
    // Curves and tracks on the same path share one target.
    const auto targetFor = [this](const std::string& path, bool usesComponents) {
        size_t i = 0;
        while (i < targets_.size() && *targets_[i].path != path) ++i;
        // The path pointer leads into the clip's own string, which stays alive because `clip_`
        // shares ownership of the clip.
        if (i == targets_.size()) targets_.push_back(Target{.path = &path});
        // One curve or track that needs components is enough to have them tracked for the shared
        // target.
        targets_[i].usesComponents = targets_[i].usesComponents || usesComponents;
        return static_cast<std::uint32_t>(i);
    };
    // Slot order is what SampleAll indexes by: with 2 curves and 1 sprite track, slots 0 and 1 are
    // the curves and slot 2 is the track.
    for (const ClipCurve& curve : clip->curves) slots_.push_back({targetFor(curve.path, IsTint(curve)), 0});
    for (const SpriteTrack& track : clip->sprites) slots_.push_back({targetFor(track.path, true), 0});
    length_ = clip->length;
    wrapMode_ = clip->wrapMode;
    hasEvents_ = !clip->events.empty();
    const auto fits = [](const ClipCurve& c) { return !IsTint(c) && c.keys.size() <= kQuickKeys; };
    quickable_ = clip->sprites.empty() && clip->curves.size() <= kQuickCurves &&
                 std::all_of(clip->curves.begin(), clip->curves.end(), fits);
    if (!quickable_) return;
    quickCount_ = static_cast<std::uint8_t>(clip->curves.size());
    // With curves present this stays false until Resolve has found their targets.
    quick_ = quickCount_ == 0;  // nothing to look up
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        const ClipCurve& curve = clip->curves[i];
        QuickCurve& q = quickCurves_[i];
        // Drops the target and key hint left by the clip bound before.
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
    // Cleared first so that an early return below leaves the quick way off, even if some curves
    // were already filled in.
    quick_ = false;
    if (!quickable_) return;
    for (size_t i = 0; i < quickCount_; ++i) {
        const Target& t = targets_[slots_[i].target];
        if (!t.object || t.stepCount > 1) return;
        const int index = t.stepCount == 0 ? -1 : steps_[t.firstStep].index;
        // A single step with a negative index is "..", which the quick check cannot follow. So ""
        // and "Body" qualify, while ".." and "Body/Arm" do not.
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
        // A missing target fails the check, so its path is looked up again on each full sample
        // until the object appears.
        if (!t.object) return false;
        const Transform* at = &root.transform();
        for (std::uint32_t i = 0; i < t.stepCount; ++i) {
            const Step& s = steps_[t.firstStep + i];
            if (s.index < 0) {
                if (at->parent() != s.to) return false;
            } else {
                const std::vector<Transform*>& children = at->children();
                const auto index = static_cast<size_t>(s.index);
                // The recorded pointer is only compared here, and followed once it matches a
                // current child, so a destroyed child is not read.
                if (index >= children.size() || children[index] != s.to) return false;
            }
            at = s.to;
        }
        if (&at->gameObject() != t.object) return false;
        if (!t.usesComponents) continue;
        // Cached component pointers belong to one particular object; a new one at the same address
        // must have them taken afresh.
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
            // Empty parts and "." stay in place and record no step: "Body//Arm" walks like
            // "Body/Arm".
            if (name.empty() || name == ".") continue;
            if (name == "..") {
                at = at->parent();
                found = at != nullptr;
                if (found) steps_.push_back({at, -1});
                continue;
            }
            const std::vector<Transform*>& children = at->children();
            // Among children of the same name the first one wins.
            const auto child = std::find_if(children.begin(), children.end(), [&](const Transform* c) {
                return c->gameObject().name() == name;
            });
            found = child != children.end();
            if (!found) break;
            steps_.push_back({*child, static_cast<int>(child - children.begin())});
            at = *child;
        }
        t.stepCount = static_cast<std::uint32_t>(steps_.size()) - t.firstStep;
        // A missing target keeps its null object, which SampleAll tests before using the
        // components, so old ones may remain.
        if (!found) continue;
        t.object = &at->gameObject();
        t.id = t.object->id();
        if (t.usesComponents) TakeComponents(t);
    }
    // Must match the child list just walked: SampleQuick skips its index checks while this version
    // is unchanged.
    quickChildren_ = root.transform().childrenVersion();
    TakeQuickTargets();
}

// Collects all tint targets but only the first sprite renderer. The pointers are not owned and are
// good only while Holds passes.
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
    // SampleQuick makes its checks before applying anything, so a refusal leaves no half-made
    // pose.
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
        // The targets were found in place, so later frames can skip the list again.
        quickChildren_ = at.childrenVersion();
    }
    for (size_t i = 0; i < quickCount_; ++i) {
        QuickCurve& q = quickCurves_[i];
        size_t hint = q.hint;
        const std::array<float, 4> v = EvaluateKeys(q.keys.data(), q.keyCount, q.step, localTime, hint);
        q.hint = static_cast<std::uint32_t>(hint);
        ApplyTransform(*q.target, q.property, q.component, v);
    }
    return true;
}

void ClipBinding::Sample(const std::shared_ptr<const AnimationClip>& clip, GameObject& root,
                         float localTime) {
    Use(clip);
    Pose(clip, root, localTime);
}

void ClipBinding::SampleAt(const std::shared_ptr<const AnimationClip>& clip, GameObject& root, float time,
                           WrapMode mode) {
    // Must come first, since `length_` below is that of the bound clip. For a looping clip of
    // length 2 at time 5, the wrap gives 1 and leaves `cycle_` at 2; time 5.5 then gives 1.5
    // without a division.
    Use(clip);
    Pose(clip, root, WrapLocal(length_, time, mode, cycle_));
}

void ClipBinding::SampleAll(GameObject& root, float localTime) {
    if (!Holds(root)) Resolve(root);
    const AnimationClip* clip = clip_.get();
    const size_t curveCount = clip->curves.size();
    for (size_t i = 0; i < curveCount; ++i) {
        const ClipCurve& curve = clip->curves[i];
        Slot& slot = slots_[i];
        const Target& target = targets_[slot.target];
        if (!target.object) {
            // The flag is stored in the clip, so a missing path is logged once per curve, not once
            // per animated object.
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
        // An object without tint targets is passed over silently, unlike a missing sprite renderer
        // below.
        for (TintTarget* tint : target.tints) ApplyTint(*tint, curve, v);
    }
    for (size_t i = 0; i < clip->sprites.size(); ++i) {
        const SpriteTrack& track = clip->sprites[i];
        const Target& target = targets_[slots_[curveCount + i].target];
        SpriteRenderer* renderer = target.object ? target.renderer : nullptr;
        if (!renderer) {
            ReportMissing(track.reportedMissing, root, track.path.empty() ? "(sprite renderer)" : track.path);
            continue;
        }
        SetSprite(*renderer, SpriteAt(track, localTime).sprite);
    }
}

// Shares `cycle_` with SampleAt. It is only a first guess, so a jump in time or a change of mode
// costs a division at most and does not alter the result.
float ClipBinding::Wrap(float length, float time, WrapMode mode) {
    return WrapLocal(length, time, mode, cycle_);
}

}  // namespace engine
