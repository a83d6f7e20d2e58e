/*
 * Adds a configured wait to particle start delays; Load has to run before the first OnEnable,
 * because a delayTime read later never reaches the systems.
 */
#include "foundation/Delay.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void Delay::OnEnable() {
    if (isInit) return;
    isInit = true;
    for (engine::ParticleSystem* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        system->startDelay += delayTime;
}

void Delay::Load(engine::ComponentReader& reader) {
    delayTime = reader.Float("delayTime", delayTime);
}

}  // namespace game
