/*
 * Builds interface objects in a test world and turns gestures into platform events. A scene starts
 * with AddCanvas, hangs rects under the canvas transform with AddRect, and is stepped before the
 * first gesture. Each gesture queues its event and then steps the world, so its effect can be
 * checked once the call returns.
 */
#pragma once
// A headless world with helpers to build interface objects and press at screen points.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

using test_support::kFrame;

struct UiWorld : test_support::TestWorld {
    explicit UiWorld(engine::RenderBackend* renderer = nullptr)
        : TestWorld({.dataDir = "", .renderer = renderer}) {}

    engine::Canvas& AddCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject& go = world->CreateObject(name);
        go.AddComponent<engine::RectTransform>();
        auto& canvas = go.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }

    // A rect under `parent` anchored at the parent's lower-left, its lower-left corner at x, y.
    engine::RectTransform& AddRect(const std::string& name, engine::Transform& parent, engine::Rect r) {
        engine::GameObject& go = engine::CreateUiObject(*world, name, &parent);
        auto* rt = go.GetComponent<engine::RectTransform>();
        // With both anchors on the parent's corner, the size delta is the size itself, and with
        // the pivot at the lower left too, the anchored position is simply r.x, r.y. An empty r
        // gives a zero-sized rect for callers that set their own anchors afterwards.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.w, r.h});
        rt->SetAnchoredPosition({r.x, r.y});
        return *rt;
    }

    // Only queues the event; the caller has to step.
    void Push(engine::PlatformEventKind kind, engine::Vec2 at) {
        engine::PlatformEvent ev;
        ev.kind = kind;
        ev.position = at;
        world->PushEvent(ev);
    }
    void Press(engine::Vec2 at) {
        Push(engine::PlatformEventKind::PointerDown, at);
        Step();
    }
    void Release(engine::Vec2 at) {
        Push(engine::PlatformEventKind::PointerUp, at);
        Step();
    }
    void Tap(engine::Vec2 at) {
        Press(at);
        Release(at);
    }
    // Between Press and Release this acts as a drag.
    void MoveTo(engine::Vec2 at) {
        Push(engine::PlatformEventKind::PointerMove, at);
        Step();
    }
    void Type(const std::string& text) {
        engine::PlatformEvent ev;
        ev.kind = engine::PlatformEventKind::TextInput;
        ev.text = text;
        world->PushEvent(ev);
        Step();
    }
    // Down and up go into separate steps, so a frame sees the key held. The up event is a copy of
    // the down event, which keeps both on the same key.
    void Key(engine::Key key) {
        engine::PlatformEvent down;
        down.kind = engine::PlatformEventKind::KeyDown;
        down.key = key;
        world->PushEvent(down);
        engine::PlatformEvent up = down;
        up.kind = engine::PlatformEventKind::KeyUp;
        Step();
        world->PushEvent(up);
        Step();
    }
};

}  // namespace ui_test
