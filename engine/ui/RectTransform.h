#pragma once
// Layout rectangle of an interface object inside its parent's rectangle: anchors, pivot,
// anchored position and size delta, in canvas units. The rectangle drives the object's
// Transform: its local x, y is kept at the pivot relative to the parent's pivot, so the
// Transform's world x, y of an interface object is its pivot on the screen and tweens that
// move the Transform move the rectangle with it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Canvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
  public:
    [[nodiscard]] Vec2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vec2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vec2 pivot() const { return pivot_; }
    [[nodiscard]] Vec2 anchoredPosition() const;
    [[nodiscard]] Vec2 sizeDelta() const { return sizeDelta_; }
    // Lower-left and upper-right corners relative to the anchor corners.
    [[nodiscard]] Vec2 offsetMin() const;
    [[nodiscard]] Vec2 offsetMax() const;

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Size along one axis whatever the anchors (Unity's SetSizeWithCurrentAnchors).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors on the parent's corners with no offsets: fills the parent.
    void Stretch();

    // Rectangle in local units relative to the pivot (x, y is its lower-left corner).
    [[nodiscard]] Rect rect() const;
    [[nodiscard]] Vec2 size() const {
        const Rect r = rect();
        return {r.w, r.h};
    }
    // Screen rectangle, through the parents and the Transform's scale (about the pivot).
    [[nodiscard]] Rect GetWorldRect() const;

    // Forces recomputation on the next query (structure changed behind the cache's back).
    void Invalidate() {
        ++revision_;
        parentCached_ = false;
    }
    // Tells the RectTransforms of the children to look up their parent again.
    static void InvalidateChildren(const Transform& parent);

    void Awake() override;
    void OnDestroy() override;
    void Load(ComponentReader& reader) override;

  private:
    void SetAnchoredPositionField(Vec2 v) {
        anchoredPosition_ = v;
        written_ = false;
        explicitPosition_ = true;
        ++revision_;
    }
    struct ParentFrame {
        Rect rect;  // parent's local rect, relative to its pivot
        const void* key = nullptr;
        unsigned stamp = 0;
    };
    [[nodiscard]] ParentFrame ParentInfo() const;
    void Refresh() const;
    // Setters first take over any move made to the Transform since the last sync.
    void Adopt() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    unsigned revision_ = 1;

    // What the parent is: looked up again when the parent Transform changes or when a
    // RectTransform or canvas comes or goes there.
    mutable bool parentCached_ = false;
    mutable const Transform* parentTransform_ = nullptr;
    mutable const RectTransform* parentRect_ = nullptr;
    mutable Canvas* parentRoot_ = nullptr;

    // Cache of the last computation; valid while every key matches.
    mutable bool cacheValid_ = false;
    mutable unsigned cacheRevision_ = 0;
    mutable std::uint64_t cacheVersion_ = 0;
    mutable const void* cacheParentKey_ = nullptr;
    mutable unsigned cacheParentStamp_ = 0;
    mutable Rect local_;
    mutable Rect world_;
    mutable Vec2 anchorRef_;
    mutable unsigned stamp_ = 0;  // bumped when local_ changes; children key on it
    // Local x, y last written into the Transform; a different value there means it was moved.
    // Before the first write the Transform's place wins unless an anchored position was given.
    mutable bool written_ = false;
    bool explicitPosition_ = false;
    mutable Vec2 lastWritten_;
};

// The object's RectTransform, added when missing.
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace engine
