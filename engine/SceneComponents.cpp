/*
 * Ties the non-UI component types, from camera and colliders to renderers, animation and audio, to
 * the names they are registered under. Each string equals its class name. RegisterEngineComponents
 * calls this before the UI set, and a new scene component needs a line here.
 */
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/SpriteRenderer.h"

namespace engine {

void RegisterSceneComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<ShapeRenderer>("ShapeRenderer");
    registry.Register<Animation>("Animation");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<AudioSource>("AudioSource");
}

}  // namespace engine
