#include "battle/enemies/EnemyPick.h"

#include "battle/enemies/EnemyBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/config/Constant.h"

namespace game {

EnemyBase* EnemyUnder(engine::World& world, engine::Vec2 screen) {
    const engine::Camera* cam = world.mainCamera();
    if (!cam) return nullptr;
    engine::RaycastHit hit;
    constexpr float kRayLength = 10000;
    if (!world.physics().SphereCast(cam->ScreenPointToRay(screen), kEnemyPickRadius, hit, kRayLength,
                                    engine::LayerMask(PhysicsLayer::ENEMY)) ||
        !hit.gameObject())
        return nullptr;
    EnemyBase* enemy = hit.gameObject()->GetComponentInParent<EnemyBase>();
    if (!enemy || enemy->gameObject().IsDestroyed() || !enemy->gameObject().activeInHierarchy())
        return nullptr;
    return enemy->hp.GreaterThan0() && enemy->State() != EnemyState::Dead ? enemy : nullptr;
}

}  // namespace game
