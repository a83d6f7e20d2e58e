/*
 * Turns a frame's platform events into pollable pointer and key state and into pointer hooks on
 * components. ProcessEvents clears the old edges, then applies events in order, so a press or
 * release reaches its handlers before later events are read; drags follow after the whole batch. A
 * press picks its target through the UI raycaster or, when no graphic is hit, a physics ray, and
 * the pointer keeps that target until release. The polling methods read the same state, with
 * pointer 0 as the mouse.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "platform/Log.h"

namespace engine {

namespace {

struct PointerState {
    bool held = false;
    bool downEdge = false;
    bool upEdge = false;
    bool pressedThisFrame = false;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 lastSent;
    // Held as an id and looked up again through Live, since the object may be gone by the next
    // drag or release.
    ObjectId target = 0;  // 0: the press reached nothing
    // Kept from the press so that Release looks for the click in the same place, interface or
    // world.
    bool targetIsUi = false;
};

using PointerHook = void (Component::*)(const PointerEvent&);

}  // namespace

struct Input::Impl {
    explicit Impl(World& w) : world(w) {}

    World& world;
    // An entry appears with a pointer's first event and stays. Map nodes do not move, so the
    // reference ProcessEvents passes to Press and Release remains valid.
    std::map<int, PointerState> pointers;
    std::set<Key> keysHeld;
    std::set<Key> keysDown;
    std::string typed;
    UiRaycaster uiRaycaster;

    // The object while it can still take input: alive, not dying, active.
    [[nodiscard]] GameObject* Live(ObjectId id) const {
        if (id == 0) return nullptr;
        GameObject* go = world.Find(id);
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return nullptr;
        return go;
    }

    // Without a raycaster, or when it throws a standard exception, the point counts as free of UI
    // and a press goes on to the world.
    [[nodiscard]] GameObject* UiHit(Vec2 position) const {
        if (!uiRaycaster) return nullptr;
        try {
            return uiRaycaster(position);
        } catch (const std::exception& e) {
            platform::LogError(std::string("Input: UI raycast failed: ") + e.what());
        }
        return nullptr;
    }

    // Nearest object from the hit graphic upwards that takes pointer events.
    [[nodiscard]] static GameObject* HandlerOf(GameObject* hit) {
        // A null hit falls through to nullptr, so Release can pass UiHit's result unchecked. A hit
        // label whose parent listens yields the parent.
        for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
            GameObject& go = t->gameObject();
            for (const auto& c : go.components())
                if (c->isActiveAndEnabled() && c->WantsPointerEvents()) return &go;
        }
        return nullptr;
    }

    [[nodiscard]] GameObject* WorldHit(Vec2 position) const {
        const Camera* cam = world.mainCamera();
        if (!cam) return nullptr;
        RaycastHit hit;
        // Depth between the clip planes, say 1000 - 0.5 = 999.5. The floor of 0 avoids a negative
        // length, which Physics would refuse.
        const float reach = std::max(0.0f, cam->farClip - cam->nearClip);
        if (!world.physics().Raycast(cam->ScreenPointToRay(position), hit, reach)) return nullptr;
        return hit.gameObject();
    }

    // A handler may deactivate or destroy the object, or add components: walk a snapshot and
    // stop once the object can no longer take input.
    void Deliver(GameObject& target, PointerHook hook, const PointerEvent& ev) {
        const ObjectId id = target.id();
        std::vector<Component*> snapshot;
        snapshot.reserve(target.components().size());
        for (const auto& c : target.components()) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            if (!Live(id)) return;
            if (!c->isActiveAndEnabled()) continue;
            try {
                (c->*hook)(ev);
            } catch (const std::exception& e) {
                platform::LogError("Input: pointer handler of " + target.name() + " failed: " + e.what());
            } catch (...) {
                platform::LogError("Input: pointer handler of " + target.name() + " failed");
            }
        }
    }

    // Also moves lastSent, so call it once per step: with lastSent (10, 10) and position (14, 10)
    // the delta is (4, 0), and a second call would give (0, 0).
    static PointerEvent MakeEvent(int id, PointerState& p) {
        PointerEvent ev;
        ev.position = p.position;
        ev.delta = p.position - p.lastSent;
        ev.pressPosition = p.pressPosition;
        ev.pointerId = id;
        p.lastSent = p.position;
        return ev;
    }

    void Press(int id, PointerState& p) {
        GameObject* target = nullptr;
        p.targetIsUi = false;
        if (GameObject* ui = UiHit(p.position)) {
            // A graphic under the pointer blocks the world even when nothing above it listens.
            p.targetIsUi = true;
            target = HandlerOf(ui);
        } else {
            target = WorldHit(p.position);
        }
        // Stored before the hook runs, so pressedObject() already answers inside OnPointerDown.
        p.target = target ? target->id() : 0;
        if (target) Deliver(*target, &Component::OnPointerDown, MakeEvent(id, p));
    }

    void Drag(int id, PointerState& p) {
        GameObject* target = Live(p.target);
        if (!target) {
            // Forgetting the target ends the press for good: an object reactivated later gets no
            // further drag, up or click from it.
            p.target = 0;
            return;
        }
        Deliver(*target, &Component::OnPointerDrag, MakeEvent(id, p));
    }

    void Release(int id, PointerState& p) {
        const ObjectId targetId = p.target;
        const bool wasUi = p.targetIsUi;
        p.target = 0;
        GameObject* target = Live(targetId);
        if (!target) return;
        const PointerEvent ev = MakeEvent(id, p);
        Deliver(*target, &Component::OnPointerUp, ev);
        target = Live(targetId);
        if (!target) return;
        // A click needs the release to land on the object that took the press. UI hits are
        // compared after HandlerOf, so pressing one child of a control and releasing on another
        // still clicks. After a world press only the collider ray counts, whatever graphic lies
        // above.
        GameObject* under = wasUi ? HandlerOf(UiHit(p.position)) : WorldHit(p.position);
        if (under == target) Deliver(*target, &Component::OnPointerClick, ev);
    }

    void ClearEdges() {
        for (auto& [id, p] : pointers) p.downEdge = p.upEdge = p.pressedThisFrame = false;
        keysDown.clear();
        typed.clear();
    }

    [[nodiscard]] const PointerState* Pointer0() const {
        const auto it = pointers.find(0);
        return it == pointers.end() ? nullptr : &it->second;
    }
};

Input::Input(World& world) : impl_(std::make_unique<Impl>(world)) {}
Input::~Input() = default;

void Input::ProcessEvents(const std::vector<PlatformEvent>& events) {
    // Edges belong to one frame even if the loop forgot EndFrame.
    impl_->ClearEdges();
    for (const PlatformEvent& ev : events) {
        switch (ev.kind) {
            case PlatformEventKind::PointerDown: {
                PointerState& p = impl_->pointers[ev.pointerId];
                p.position = ev.position;
                if (p.held) break;  // a repeated press of a held pointer is only a move
                p.held = p.downEdge = p.pressedThisFrame = true;
                p.pressPosition = p.lastSent = ev.position;
                impl_->Press(ev.pointerId, p);
                break;
            }
            case PlatformEventKind::PointerMove:
                // No hook is sent here; several moves in one batch collapse into the next event's
                // delta.
                impl_->pointers[ev.pointerId].position = ev.position;
                break;
            case PlatformEventKind::PointerUp: {
                PointerState& p = impl_->pointers[ev.pointerId];
                p.position = ev.position;
                if (!p.held) break;
                // Dropped before the hooks, so pressedObject() is already null in OnPointerUp.
                // downEdge stays set: a press and release in one batch shows both edges.
                p.held = false;
                p.upEdge = true;
                impl_->Release(ev.pointerId, p);
                break;
            }
            case PlatformEventKind::KeyDown:
                // insert tells whether the key was new, so repeats of a held key add no down edge.
                // A tap within one batch still shows in GetKeyDown, though GetKey is false.
                if (impl_->keysHeld.insert(ev.key).second) impl_->keysDown.insert(ev.key);
                break;
            case PlatformEventKind::KeyUp:
                impl_->keysHeld.erase(ev.key);
                break;
            case PlatformEventKind::TextInput:
                impl_->typed += ev.text;
                break;
            default:
                break;  // application events belong to the world
        }
    }
    // Drags start the frame after the press, once per frame, with the latest position.
    for (auto& [id, p] : impl_->pointers)
        if (p.held && !p.pressedThisFrame && p.target != 0) impl_->Drag(id, p);
}

void Input::EndFrame() {
    impl_->ClearEdges();
}

Vec2 Input::mousePosition() const {
    const PointerState* p = impl_->Pointer0();
    return p ? p->position : Vec2{};
}

bool Input::GetMouseButton(int button) const {
    const PointerState* p = impl_->Pointer0();
    return button == 0 && p && p->held;
}

bool Input::GetMouseButtonDown(int button) const {
    const PointerState* p = impl_->Pointer0();
    return button == 0 && p && p->downEdge;
}

bool Input::GetMouseButtonUp(int button) const {
    const PointerState* p = impl_->Pointer0();
    return button == 0 && p && p->upEdge;
}

bool Input::GetKey(Key key) const {
    return impl_->keysHeld.contains(key);
}
bool Input::GetKeyDown(Key key) const {
    return impl_->keysDown.contains(key);
}
// Refers to the live buffer, which the next clearing of edges empties; copy the text to keep it
// longer.
const std::string& Input::typedText() const {
    return impl_->typed;
}

void Input::SetUiRaycaster(UiRaycaster raycaster) {
    impl_->uiRaycaster = std::move(raycaster);
}

// True for any graphic the raycaster returns, whether or not something listens.
bool Input::IsPointerOverUI() const {
    return impl_->UiHit(mousePosition()) != nullptr;
}

GameObject* Input::pressedObject() const {
    const PointerState* p = impl_->Pointer0();
    return p && p->held ? impl_->Live(p->target) : nullptr;
}

}  // namespace engine
