/*
 * Drives a tower's clips and turret from one place. Each non-looping action plays a clip and
 * starts the single timer; when it runs out, the tower returns to idle and the one pending
 * callback runs. Separately, an aim (a node or a fixed point) is stored by the setters and
 * followed in LateUpdate. Setting an aim drops the lock, and CanShoot stays false for a turning
 * turret until it has swung onto the aim again, at which point the shoot controller is told.
 */
#include "battle/towers/ActionController.h"
#include "battle/effects/GameAudioManager.h"

#include <cmath>

#include "battle/CombatComponents.h"
#include "battle/board/PlatformMgr.h"
#include "battle/towers/ShootController.h"
#include "battle/towers/Tower.h"
#include "engine/animation/Animation.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

namespace {

// The cross product's side of the axis gives the sign. With axis (0,1,0), turning from (0,0,1) to
// (1,0,0) gives +90 and to (-1,0,0) gives -90.
float SignedAngle(engine::Vec3 from, engine::Vec3 to, engine::Vec3 axis) {
    const float unsignedAngle = engine::Angle(from, to);
    return engine::Dot(engine::Cross(from, to), axis) < 0 ? -unsignedAngle : unsignedAngle;
}

float ClipLength(const engine::Animation* animation, std::string_view clip) {
    return animation ? animation->GetClipLength(clip) : 0;
}

}  // namespace

void ActionController::Load(engine::ComponentReader& reader) {
    rotateH = reader.Bool("rotateH", rotateH);
    reader.TransformRef("rotateTrans", rotateTrans);
    rotateV = reader.Bool("rotateV", rotateV);
    reader.TransformRef("aimTrans", aimTrans);
    angleFix = reader.Float("angleFix", angleFix);
    reader.ComponentRef("animation", animation);
    shootActionLoop = reader.Bool("shootActionLoop", shootActionLoop);
    angleSpeed = reader.Float("angleSpeed", angleSpeed);
}

// A turning flag without its node is switched off here, which is why LateUpdate uses rotateTrans
// and aimTrans without a null check. Without an animation the clip lengths stay 0, and BornLength
// and MergeLength fall back to their defaults.
void ActionController::Awake() {
    if (!animation) animation = gameObject().GetComponentInChildren<engine::Animation>(true);
    if (!tower) tower = gameObject().GetComponent<Tower>();
    if (rotateH && !rotateTrans) rotateH = false;
    if (rotateV && !aimTrans) rotateV = false;
    curAni = std::string(IDLE);
    bornLength = ClipLength(animation, BORN);
    shootLength = ClipLength(animation, SHOOT);
    mergeLength = ClipLength(animation, MERGE);
}

// ----- aim -----

void ActionController::SetTarget(engine::Transform* aimPoint) {
    canShoot = false;
    lockedH = false;
    // The same live node needs no new bookkeeping, but the lock has already been dropped above, so
    // the turret must reach it again. The id lookup matters: if the object behind an equal pointer
    // is gone, the id is taken anew.
    if (!aimFixed_ && aimPoint == aimNode_ && (!aimPoint || world().Find(aimId_))) return;
    aimFixed_ = false;
    aimNode_ = aimPoint;
    aimId_ = aimPoint ? aimPoint->gameObject().id() : 0;
    // A looping shoot clip has no timer to end it, so losing the target must return it to idle.
    if (!aimPoint && shootActionLoop) DoIdle();
}

void ActionController::SetTargetPoint(engine::Vec3 point) {
    canShoot = false;
    lockedH = false;
    aimNode_ = nullptr;
    aimId_ = 0;
    aimFixed_ = true;
    aimFixedPoint_ = point;
}

bool ActionController::AimPosition(engine::Vec3& out) const {
    if (aimFixed_) {
        out = aimFixedPoint_;
        return true;
    }
    if (!aimNode_) return false;
    // The object is looked up by id first, so aimNode_ is not followed after its owner is gone.
    const engine::GameObject* go = world().Find(aimId_);
    if (!go || go->IsDestroyed()) return false;
    out = aimNode_->position();
    return true;
}

bool ActionController::HasAim() const {
    engine::Vec3 unused;
    return AimPosition(unused);
}

// ----- actions -----

void ActionController::Play(std::string_view clip, float speed, bool loop, float startTime) {
    // Recorded even when the clip is missing, because IsPlayAni and the end of the timer then go
    // by curAni alone.
    curAni = std::string(clip);
    curSpeed_ = speed;
    if (!animation) return;
    engine::AnimationState* state = animation->GetState(clip);
    if (!state) return;
    state->speed = speed;
    state->wrapMode = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
    if (startTime >= 0) state->time = startTime;
    animation->Play(clip);
}

void ActionController::StartTimer(float length) {
    // One timer serves all actions, so a new action replaces the wait of the one before.
    CancelInvoke(timer_);
    timer_ = Invoke(length, [this] {
        // Cleared before the callback, which may start another action and store a new timer id
        // here.
        timer_ = 0;
        OnActionCallback();
    });
}

void ActionController::DoIdle() {
    Play(IDLE, 1, true, -1);
}

void ActionController::DoBorn() {
    PlayBoardSound("born");
    Play(BORN, 1, false, 0);
    StartTimer(BornLength());
}

void ActionController::DoShoot(float attackInterval) {
    if (shootActionLoop && curAni == SHOOT) return;
    // Stretches the clip over the interval: a 0.5 s clip with a 1 s interval plays at speed 0.5.
    // The timer then ends at 0.98 s, shortly before the next shot is due.
    const float speed = attackInterval > 0 && shootLength > 0 ? shootLength / attackInterval : 1;
    Play(SHOOT, speed, shootActionLoop, 0);
    if (!shootActionLoop) StartTimer(attackInterval * 0.98f);
}

void ActionController::DoMerge() {
    PlayBoardSound("merge");
    Play(MERGE, 1, false, 0);
    StartTimer(MergeLength());
}

// Plays the merge clip backwards from its end. The speed of -1 also tells OnActionCallback not to
// go idle, so the tower keeps the pose it ends in.
void ActionController::MergeStart() {
    Play(MERGE, -1, false, MergeLength());
    StartTimer(MergeLength());
}

void ActionController::OnActionCallback() {
    if (curAni != IDLE && curSpeed_ != -1) DoIdle();
    if (!onActionOver) return;
    // Moved out and cleared before the call, so the callback can register a follow-up without it
    // being wiped afterwards.
    std::function<void()> action = std::move(onActionOver);
    onActionOver = nullptr;
    action();
}

void ActionController::SetActionCallback(std::function<void()> action) {
    onActionOver = std::move(action);
}

void ActionController::CancelAction() {
    CancelInvoke(timer_);
    timer_ = 0;
    onActionOver = nullptr;
}

void ActionController::PlayBoardSound(std::string_view clip) {
    game::PlayBoardSound(world(), clip);
}

bool ActionController::IsPlayAni(std::string_view clipName) const {
    if (animation && animation->GetState(clipName)) return animation->IsPlaying(clipName);
    return curAni == clipName;
}

// ----- turning -----

void ActionController::Reset() {
    angleH = 0;
    angleV = 0;
    canShoot = false;
    lockedH = false;
    ApplyRotations();
}

void ActionController::ApplyRotations() {
    if (rotateTrans) rotateTrans->SetLocalRotation(engine::Quat::AngleAxis(angleH, engine::Vec3::Up()));
    if (aimTrans)
        aimTrans->SetLocalRotation(engine::Quat::AngleAxis(angleV + angleFix, engine::Vec3::Right()));
}

void ActionController::LateUpdate() {
    const float dt = world().time().deltaTime;
    engine::Vec3 aim;
    const bool hasAim = AimPosition(aim);
    if (rotateH) {
        if (hasAim) {
            _h = aim - rotateTrans->position();
            _h.y = 0;
            float angle = SignedAngle(transform().forward(), _h, engine::Vec3::Up());
            // Takes the short way across the half turn: at angleH 170 with an aim at -170, the
            // goal becomes 190, a turn of 20 degrees instead of 340.
            if (angle < 0 && std::fabs(angleH - angle) > 180) angle += 360;
            // Once locked, the turret follows its target without a speed limit until an aim is set
            // again.
            if (lockedH) {
                angleH = angle;
            } else if (angleSpeed * dt >= std::fabs(angleH - angle)) {
                angleH = angle;
                canShoot = true;
                lockedH = true;
                if (tower && tower->shootController) tower->shootController->OnRotateLocked();
            } else {
                angleH -= angleSpeed * dt * (angleH - angle >= 0 ? 1.0f : -1.0f);
            }
        }
        rotateTrans->SetLocalRotation(engine::Quat::AngleAxis(angleH, engine::Vec3::Up()));
    }
    if (rotateV) {
        if (hasAim) _v = aim - aimTrans->position();
        const float angle = engine::Angle({_v.x, 0, _v.z}, _v);
        // A higher target needs a negative pitch: 3 up and 3 away gives -45. The Lerp closes a
        // share of the gap per frame, 0.2 of it at 0.02 s.
        const float goal = (_v.y > 0 ? -1.0f : (_v.y < 0 ? 1.0f : 0.0f)) * angle;
        angleV = engine::Lerp(angleV, goal, engine::Clamp01(dt * 10));
        aimTrans->SetLocalRotation(engine::Quat::AngleAxis(angleV + angleFix, engine::Vec3::Right()));
    }
    if (tower) tower->RefreshFirePosition();
}

}  // namespace game
