#pragma once
// Pointer and key state of the current frame, and delivery of pointer hooks: interface
// controls first (through the installed UI raycaster), then colliders under the camera ray.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Backend.h"

namespace engine {

class World;
class GameObject;

struct PointerEvent {
    Vec2 position;       // screen space
    Vec2 delta;          // since the last event of this press
    Vec2 pressPosition;  // where the press began
    int pointerId = 0;
};

class Input {
  public:
    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Frame step 1: applies the frame's events, then delivers down / drag (every frame while
    // held) / up / click hooks.
    void ProcessEvents(const std::vector<PlatformEvent>& events);
    // Clears the per-frame edges (down, up, key presses, typed text).
    void EndFrame();

    [[nodiscard]] Vec2 mousePosition() const;
    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    [[nodiscard]] bool GetKey(Key key) const;
    [[nodiscard]] bool GetKeyDown(Key key) const;
    [[nodiscard]] const std::string& typedText() const;

    // Returns the top-most interface object under a screen point that is a raycast target,
    // or nullptr. Installed by the interface layer.
    using UiRaycaster = std::function<GameObject*(Vec2)>;
    void SetUiRaycaster(UiRaycaster raycaster);
    [[nodiscard]] bool IsPointerOverUI() const;
    // The object that received the current press, or nullptr.
    [[nodiscard]] GameObject* pressedObject() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
