/*
 * Registers the camera, collider, renderer, animation, particle and audio components with a
 * ComponentRegistry, each under a text name.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// The name is passed separately from the class, so renaming a C++ class leaves its registered name
// unchanged. Changing a string instead changes the name under which the type is registered.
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
