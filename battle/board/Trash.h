#pragma once
// The trash can a dragged tower is sold into. Its lid is an animator with the one clip "open",
// played forwards to open and backwards to close from wherever the lid stands.

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

enum class TrashState : int { OPEN = 0, CLOSE = 1 };

class Trash final : public engine::Component {
  public:
    static constexpr const char* kClip = "open";
    static constexpr const char* kSpeedParameter = "PlaySpeed";

    // The can of the current world; nullptr when no scene has one.
    [[nodiscard]] static Trash* Instance();

    engine::Animator* animator = nullptr;  // this object's or a child's when unset

    [[nodiscard]] bool InTrash() const { return inTrash_; }
    [[nodiscard]] TrashState State() const { return state_; }

    void Open();
    void Close();

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    void Restart(float playSpeed);
    bool inTrash_ = false;
    TrashState state_ = TrashState::CLOSE;
};

}  // namespace game
