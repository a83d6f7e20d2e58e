/*
 * Draws a lightning line for each shot and deals the damage in the same call. ShootOnce places the
 * line, starts the image sequence and hits; Update then only drives the images. FrameAnimation
 * knows nothing of the line and reports through two callbacks, which Init binds to the renderer.
 */
#include "battle/projectiles/ElectronicBullet.h"

#include "battle/towers/Tower.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

namespace game {

void FrameAnimation::Play(double now) {
    index = 0;
    if (onAnimationInterval && !allTextures.empty()) onAnimationInterval(allTextures.front());
    startTime = now;
}

void FrameAnimation::DoLogic(float dt) {
    counter -= dt;
    if (counter > 0) return;
    // The interval restarts in full, dropping any overshoot, so one call moves on by one image at
    // most and a long frame skips none.
    counter = frameInterval;
    ++index;
    // With three images, Play shows image 0, two steps show 1 and 2, and the third step reaches
    // index 3 and ends. Later steps would report the end again, so the owner must stop calling.
    if (index < static_cast<int>(allTextures.size())) {
        if (onAnimationInterval) onAnimationInterval(allTextures[static_cast<size_t>(index)]);
    } else if (onAnimationEnd) {
        onAnimationEnd();
    }
}

void ElectronicBullet::Load(engine::ComponentReader& reader) {
    TowerBullet::Load(reader);
    reader.ComponentRef("lineRenderer", lineRenderer);
    frameAnimation.frameInterval = reader.Float("frameInterval", frameAnimation.frameInterval);
    frameAnimation.allTextures = reader.StringList("allTextures");
}

TowerBullet& ElectronicBullet::Init(Tower& owner) {
    // The callbacks capture `this` and need binding only once, while the base Init below runs
    // every time to take the current owner.
    if (!isInit) {
        isInit = true;
        frameAnimation.onAnimationInterval = [this](const std::string& image) {
            if (lineRenderer) lineRenderer->texture = image;
        };
        frameAnimation.onAnimationEnd = [this] {
            if (lineRenderer) lineRenderer->gameObject().SetActive(false);
            startAnimation = false;
        };
        if (lineRenderer) lineRenderer->gameObject().SetActive(false);
    }
    return TowerBullet::Init(owner);
}

void ElectronicBullet::ShootOnce() {
    engine::Vec3 aim;
    if (!TargetAim(aim)) return;
    PlayShootAudio();
    PutHitEffect(aim);
    if (lineRenderer && tower) {
        lineRenderer->SetPositionCount(2);
        lineRenderer->SetPosition(0, tower->FirePosition());
        lineRenderer->SetPosition(1, aim);
        // Switched on after both ends are set, so the previous shot's line does not show. The ends
        // then stay put even if the target moves.
        lineRenderer->gameObject().SetActive(true);
    }
    frameAnimation.Play(world().time().time);
    startAnimation = true;
    DoHitTarget();
}

void ElectronicBullet::Update() {
    if (startAnimation) frameAnimation.DoLogic(world().time().deltaTime);
}

}  // namespace game
