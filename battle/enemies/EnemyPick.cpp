/*
 * Picks an enemy by geometry alone: each candidate's body is projected onto the camera ray, and
 * the nearest one within the pick radius wins.
 */
#include "battle/enemies/EnemyPick.h"

#include "battle/enemies/EnemyBase.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

EnemyBase* EnemyUnder(engine::World& world, engine::Vec2 screen) {
    const engine::Camera* cam = world.mainCamera();
    const EnemyGenerator* generator = EnemyGenerator::Existing();
    if (!cam || !generator) return nullptr;
    const engine::Ray ray = cam->ScreenPointToRay(screen);
    EnemyBase* best = nullptr;
    float bestAlong = 0;
    for (EnemyBase* enemy : generator->Enemies()) {
        // Inactive or destroyed entries can still sit in the generator's list, so they are passed
        // over before their state is read.
        if (!enemy || enemy->gameObject().IsDestroyed() || !enemy->gameObject().activeInHierarchy()) continue;
        if (enemy->State() != EnemyState::Move || !enemy->hp.GreaterThan0()) continue;
        const engine::Vec3 body =
            enemy->aimPoint ? enemy->aimPoint->position() : enemy->transform().position();
        const engine::Vec3 toBody = body - ray.origin;
        const float along = engine::Dot(toBody, ray.direction);
        // Zero or less puts the body level with the camera or behind it.
        if (along <= 0) continue;
        // Removing the part along the ray leaves the sideways offset, compared squared to avoid a
        // root: 0.5 off gives 0.25 against 0.36 and counts as a hit.
        if ((toBody - ray.direction * along).SqrLength() > kEnemyPickRadius * kEnemyPickRadius) continue;
        if (!best || along < bestAlong) {
            best = enemy;
            bestAlong = along;
        }
    }
    return best;
}

}  // namespace game
