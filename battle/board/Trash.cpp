/*
 * Drives the lid animation of the board's trash and gives access to the current world's instance
 * through a per-world slot. Open and Close ignore a repeated call, then play the same clip
 * forwards or backwards from where it stands.
 */
#include "battle/board/Trash.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/config/Constant.h"

namespace game {

namespace {
struct TrashSlot {
    Trash* instance = nullptr;
};
}  // namespace

Trash* Trash::Instance() {
    engine::World* world = CurrentWorld();
    return world ? world->Slot<TrashSlot>().instance : nullptr;
}

void Trash::Load(engine::ComponentReader& reader) {
    reader.ComponentRef("animator", animator);
}

void Trash::Awake() {
    world().Slot<TrashSlot>().instance = this;
    gameObject().SetLayer(PhysicsLayer::TRASH);
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void Trash::OnDestroy() {
    TrashSlot& slot = world().Slot<TrashSlot>();
    if (slot.instance == this) slot.instance = nullptr;
}

void Trash::Open() {
    if (state_ == TrashState::OPEN) return;
    state_ = TrashState::OPEN;
    inTrash_ = true;
    Restart(1);
}

void Trash::Close() {
    if (state_ == TrashState::CLOSE) return;
    state_ = TrashState::CLOSE;
    inTrash_ = false;
    Restart(-1);
}

void Trash::Restart(float playSpeed) {
    if (!animator) return;
    animator->SetFloat(kSpeedParameter, playSpeed);
    // Resuming at the current point lets a half-open lid turn around without a jump. The clamp
    // keeps the start inside the clip: a reading of 1.6 becomes 1.0, so playing backwards begins
    // at the clip's end.
    const float t = std::clamp(animator->GetCurrentStateInfo(0).normalizedTime, 0.0f, 1.0f);
    animator->Play(kClip, -1, t);
}

}  // namespace game
