/*
 * Runs one enemy from Init() to its return to the pool. Init() copies a scene path into walk and
 * sets hit points and speed. Each Update() then frees ended effects, moves the body along the
 * current leg, publishes the position that searches read, and ticks the effects still running.
 * Damage arrives through OnHit(), directly or from an effect's interval, and ends in OnDead() at
 * zero. walk.state steers all of this: only Move walks, Hide waits for Reappear(), and Dead
 * ignores hits. ReturnToPool() strips effects, particles and tasks so that the next Init() starts
 * from a bare body.
 */
#include "battle/enemies/EnemyBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/CombatComponents.h"
#include "battle/board/PlatformMgr.h"
#include "battle/effects/EffectsManager.h"
#include "battle/towers/TowerDot.h"
#include "battle/waves/EnemyGenerator.h"
#include "battle/waves/Path.h"
#include "battle/waves/PathPoint.h"
#include "engine/animation/Animation.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Constant.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/tasks/ActivityDataManager.h"
#include "progression/technology/TechnologyDataManage.h"

namespace game {

namespace {

constexpr size_t DotIndex(DotType type) {
    return static_cast<size_t>(static_cast<int>(type));
}

// The bound 5 is the size of EnemyBase::dots, so a type that passes here can index that array
// without a further check.
bool ValidDot(DotType type) {
    return type != DotType::None && DotIndex(type) < 5;
}

// Does nothing when there is no board. One death can announce the same enemy more than once, from
// OnDead(), ReturnToPool() and OnDestroy(), so the receiver has to accept repeats.
void AnnounceGone(EnemyBase* enemy) {
    if (PlatformMgr* board = PlatformMgr::Existing()) board->EnemyDie(enemy);
}

}  // namespace

engine::Vec2 EnemyBase::HorizontalPosition() const {
    const engine::Vec3 p = transform().position();
    return {p.x, p.z};
}

// Writes the cached position and then passes it to the search owner under this enemy's slot. It is
// also called after changes of state alone, because the owner is handed the whole enemy and not
// just the point.
void EnemyBase::RefreshSearchPosition() {
    const engine::Vec3 p = transform().position();
    walk.searchPosition = {p.x, p.z};
    if (walk.searchOwner) walk.searchOwner->MovedInSearch(*this, walk.searchSlot, walk.searchPosition);
}

engine::Vec3 EnemyBase::AimPosition() const {
    return aimPoint ? aimPoint->position() : transform().position();
}

// Answers from the slots and not from walk.dotEvnts, so after DropDots() it returns null even
// while an effect is still ticking.
TowerDot* EnemyBase::GetRunningDot(DotType type) const {
    return ValidDot(type) ? dots[DotIndex(type)] : nullptr;
}

// An empty or unknown enum name leaves the field at its earlier value. The template's isBoss goes
// to templateBoss, since Init() overwrites isBoss from the record.
void EnemyBase::Load(engine::ComponentReader& reader) {
    const std::string type = reader.String("eType");
    if (!type.empty())
        if (auto value = ParseEnumName<EnemyType>(type, reader.file() + ": EnemyBase.eType")) eType = *value;
    const std::string pathKind = reader.String("pathType");
    if (!pathKind.empty())
        if (auto value = ParseEnumName<PathType>(pathKind, reader.file() + ": EnemyBase.pathType"))
            walk.pathType = *value;
    templateBoss = reader.Bool("isBoss", templateBoss);
    deadDelay = reader.Float("deadDelay", deadDelay);
    if (deadDelay < 0) {
        reader.Error("deadDelay", "a body cannot stay a negative time; using 0");
        deadDelay = 0;
    }
    bornClip = reader.String("bornClip", bornClip);
    deadClip = reader.String("deadClip", deadClip);
    reader.ComponentRef("animation", animation);
    reader.TransformRef("aimPoint", aimPoint);
    reader.ObjectRef("hpRender", hpRender);
    reader.ComponentRef("hpFill", hpFill);
    reader.ObjectRefList("skin", skin);
    reader.TransformRef("shadow", walk.shadow);
}

void EnemyBase::Awake() {
    gameObject().SetLayer(PhysicsLayer::ENEMY);
    if (!animation) animation = gameObject().GetComponentInChildren<engine::Animation>(true);
    // SetSkinVisible() dereferences each part without a check, so null entries must go here.
    std::erase(skin, nullptr);
    // Taken before SetHp() first shrinks the fill. Measured later, the full width would be that of
    // a partly empty bar.
    if (hpFill) hpFullWidth_ = hpFill->size.x;
}

// Normal levels use the player's level, coin levels add an offset from a table, and challenge
// levels use the day's level. Without the managers, or without a world, it falls back to level 1
// or to the normal type.
int EnemyBase::StrengthLevel() {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    const int playerLevel = checkpoints ? checkpoints->GetPlayerLevel() : 1;
    engine::World* world = CurrentWorld();
    const LEVEL_TYPE type = world ? combat_hooks::CurLevelType(*world) : LEVEL_TYPE::Normal;
    int level = playerLevel;
    if (type == LEVEL_TYPE::Coin) {
        // CurLevel counts from 1 and the table from 0: coin level 3 reads offsets[2]. Outside the
        // table the player's level stays as it is, which equals an offset of 0.
        const int index = (checkpoints ? checkpoints->CurLevel : 1) - 1;
        const auto& offsets = ActivityDataManager::coinLevelDifficulty;
        if (index >= 0 && index < static_cast<int>(offsets.size())) {
            level = playerLevel + offsets[static_cast<size_t>(index)];
        } else {
            platform::LogError("EnemyBase: coin level " + std::to_string(index + 1) +
                               " has no difficulty; using 0");
        }
        // An offset may be negative: player level 2 with an offset of -5 gives -3, which is raised
        // to 1.
        if (level <= 0) level = 1;
    } else if (type == LEVEL_TYPE::CHALLENGE) {
        const ActivityDataManager* activities = ActivityDataManager::Instance();
        level = activities ? activities->todayLevelForCard : 1;
        platform::LogDebug("todayLevelForCard" + std::to_string(level));
    }
    platform::LogDebug("levelID===" + std::to_string(level));
    return level;
}

// Multiplies the record's hit points by two powers of ten, one for the completed blocks of five
// levels and one for the place within the block, then takes off the reduction. At level 1 both
// exponents are 0, so the result is recordHp * (1 - reduction).
HugeFloat EnemyBase::CalculateHp(float recordHp, int level, float reduction) {
    // Single precision throughout, as the balance tables were computed.
    const auto l = static_cast<float>(level);
    // At level 7, ceil(7 / 5) is 2, so c is 5 / LOG_1P1_TO_10; 7 mod 5 is 2, so s is 1 /
    // LOG_1P14_TO_10.
    const float c = (std::ceil(l / 5.0f) - 1.0f) * 5.0f / Constant::LOG_1P1_TO_10;
    const float s = (std::fmod(l, 5.0f) - 1.0f) / Constant::LOG_1P14_TO_10;
    HugeFloat h = HugeFloat::Pow10(c);
    h.Multiply(HugeFloat::Pow10(s));
    // theDecimal is changed directly here and below, past HugeFloat's own arithmetic, so each
    // change needs its own Normalize().
    h.theDecimal *= recordHp;
    h.Normalize();
    h.theDecimal *= 1.0f - reduction;
    h.Normalize();
    return h;
}

// Prepares a new or reused copy, so whatever a previous life may have changed has to be set again
// here. Returns the enemy itself, so that OnDieCallback() can be chained.
EnemyBase& EnemyBase::Init(const EnemyData& record, int pathId) {
    // normalSpeed must be set before SetRunSpeed(1) below, which computes the walking speed from
    // it.
    walk.speed = normalSpeed = record.speed;
    isBoss = record.isBoss;
    freezeDefense = record.freezeDefense;
    lastDamageType = TowerDamageType::Normal;

    float reduction = 0;
    if (const TechnologyDataManage* tech = TechnologyDataManage::Instance(world()))
        reduction = tech->GetTechnology(isBoss ? Technology::BossHpReduce : Technology::MonsterHpReduce);
    hp = CalculateHp(record.hp, StrengthLevel(), reduction);
    maxhp = hp;

    SetRunSpeed(1);
    // Before the run clip starts, because it poses the body from the first frame of the death
    // clip.
    RestoreBody();
    if (animation && animation->GetState(RUN_ANI)) animation->Play(RUN_ANI);
    walk.state = EnemyState::Move;
    SetSkinVisible(true);
    if (hpRender) hpRender->SetActive(true);
    SetHp(1);

    walk.path.clear();
    // Forgets the point cached by PointAhead(). Otherwise a reused enemy whose next index matches
    // the cached one would walk toward a point of its former path.
    walk.aheadIndex = EnemyWalk::kNoPointAhead;
    walk.pathIndex = 0;
    walk.disToNextPoint = 0;
    if (Path* scenePath = combat_hooks::GetPath(world(), pathId)) {
        // The points are copied by value, so later changes to the scene path do not reach enemies
        // already walking it. Null points are left out, and the indices close up over them.
        for (const PathPoint* p : scenePath->pathPoints)
            if (p) walk.path.push_back({p->Position(), p->linkToNext, p->delay});
    }
    // One point makes no leg. Such an enemy is in state Move, but Update() also asks for two
    // points, so it never advances.
    if (walk.path.size() < 2) {
        platform::LogError("EnemyBase: scene path " + std::to_string(pathId) +
                           " has fewer than two points; " + gameObject().name() + " stands still");
        if (!walk.path.empty()) transform().SetPosition(walk.path.front().position);
        walk.mDirection = {};
    } else {
        PlaceOn(0);
        HeadFrom(0);
        // Faces the first leg at once; only later turns are blended over time in Update().
        transform().SetRotation(engine::Quat::LookRotation(walk.mDirection));
        // This distance is kept squared throughout, which saves the root: a next point 3 along x
        // and 4 along z away gives 25, not 5.
        walk.disToNextPoint = (walk.path[1].position - walk.path[0].position).SqrLength();
    }
    RefreshSearchPosition();
    PlaySound(bornClip);
    return *this;
}

// Replaces the earlier callback instead of adding to it. Init() does not clear it, so a reused
// enemy keeps the old one until this is called again.
EnemyBase& EnemyBase::OnDieCallback(std::function<void(EnemyBase*)> callback) {
    onDieCallback = std::move(callback);
    return *this;
}

void EnemyBase::PlaceOn(int point) {
    transform().SetPosition(walk.path[static_cast<size_t>(point)].position);
    KeepShadowDown();
}

// Keeps the shadow's x and z with the body but pins its height to 0.02, whatever the height of the
// path.
void EnemyBase::KeepShadowDown() {
    if (!walk.shadow) return;
    engine::Vec3 p = transform().position();
    p.y = 0.02f;
    walk.shadow->SetPosition(p);
}

// Sets direction and target facing for the leg that starts at this point. The last point starts no
// leg, so the old direction stays.
void EnemyBase::HeadFrom(int point) {
    const auto i = static_cast<size_t>(point);
    if (i + 1 >= walk.path.size()) return;
    walk.mDirection = (walk.path[i + 1].position - walk.path[i].position).Normalized();
    // Two points at the same place give no direction to face, so look_ keeps its old value. The
    // zero direction makes Update() count the next point as passed at once, so the enemy does not
    // get stuck.
    if (walk.mDirection.SqrLength() == 0) return;
    look_ = engine::Quat::LookRotation(walk.mDirection);
    walk.turning = true;
}

void EnemyBase::RestoreBody() {
    // A copy back from its pool still wears the end of its "dead" clip (squashed, faded out),
    // which the walk does not touch: the clip's first frame is the living pose. Rewound, so
    // the next death plays from its start.
    if (!animation) return;
    engine::AnimationState* dead = animation->GetState(DEAD_ANI);
    if (!dead || !dead->clip) return;
    dead->clip->Sample(gameObject(), 0);
    animation->Rewind(DEAD_ANI);
}

void EnemyBase::SetSkinVisible(bool on) {
    for (engine::GameObject* part : skin) part->SetActive(on);
}

void EnemyBase::PlaySound(const std::string& clip) {
    if (!clip.empty()) combat_hooks::PlaySound(world(), clip);
}

void EnemyBase::Update() {
    const float dt = world().time().deltaTime;
    // The effects tick after the walk: their timers are on their way meanwhile.
    if (!walk.dotEvnts.empty()) __builtin_prefetch(walk.dotEvnts.front());
    // Effects that ended during the last tick are freed here, when none of their own functions is
    // running.
    PruneDots();
    if (walk.state == EnemyState::Move && walk.path.size() >= 2 && dt > 0) {
        engine::Transform& t = transform();
        // One frame's step: speed 2 at a dt of 0.05 moves the body 0.1 along the leg.
        engine::Vec3 position = t.position() + walk.mDirection * (walk.speed * dt);
        const auto next = static_cast<size_t>(walk.pathIndex) + 1;
        bool passed = false;
        if (next < walk.path.size()) {
            // Passed when it lies at or behind along the leg: robust on sharp turns, where the
            // body's own facing still lags behind the new direction.
            const engine::Vec3 point = PointAhead(next);
            passed = engine::Dot(point - position, walk.mDirection) <= 0;
            // Snaps to the point and drops the overshoot, so the next leg starts exactly on the
            // path. At most one point is passed per frame, however long the frame.
            if (passed) position = point;
        }
        t.SetPosition(position);
        if (passed) OnNextPath(static_cast<int>(next));
        // Read again, because OnNextPath() may have advanced pathIndex, hidden the enemy or ended
        // its walk.
        const auto ahead = static_cast<size_t>(walk.pathIndex) + 1;
        if (walk.state == EnemyState::Move && ahead < walk.path.size())
            walk.disToNextPoint = (PointAhead(ahead) - t.position()).SqrLength();
        if (walk.turning) {
            // Blends by a share of what remains: a dt of 0.02 gives 0.3. The cap at 1 keeps a long
            // frame from turning past the target.
            const engine::Quat now = engine::Slerp(t.rotation(), look_, std::min(1.0f, dt * kTurnRate));
            t.SetRotation(now);
            // The absolute value is needed because a quaternion and its negative describe the same
            // rotation; near 1 means aligned, and the blending stops.
            const float d = std::fabs(now.x * look_.x + now.y * look_.y + now.z * look_.z + now.w * look_.w);
            if (d > 0.99999f) walk.turning = false;
        }
        // Only the enemy moves itself, so its shadow follows here rather than in a late pass
        // over every enemy, most of which have none.
        KeepShadowDown();
    }
    // After the walk and before the effects, so that anything an effect's tick sets off finds this
    // frame's position.
    RefreshSearchPosition();
    // Effects tick whatever the state, hidden or dead included.
    if (!walk.dotEvnts.empty()) TickDots(dt);
}

void EnemyBase::TickDots(float dt) {
    // A tick may end effects (its own or others): walk a copy, skipping the ones gone since.
    // One per type fits on the stack; the list is public, so a longer one takes the scratch.
    std::array<TowerDot*, 5> few;
    // Fixed before the loop: an effect added during a tick has its first tick in the next frame.
    const std::size_t n = walk.dotEvnts.size();
    TowerDot* const* ticking = few.data();
    if (n <= few.size()) {
        // By hand: a library copy of a handful of pointers costs more than the copy.
        TowerDot* const* from = walk.dotEvnts.data();
        for (std::size_t i = 0; i < few.size(); ++i)
            if (i < n) few[i] = from[i];
    } else {
        tickScratch_.assign(walk.dotEvnts.begin(), walk.dotEvnts.end());
        ticking = tickScratch_.data();
    }
    // While this is set, ReturnToPool() leaves ownedDots_ alone. A lethal poison tick gets there
    // from inside the effect's own OnUpdate(), and clearing the list would destroy the effect
    // while it runs.
    walk.ticking = true;
    for (std::size_t i = 0; i < n; ++i)
        if (std::find(walk.dotEvnts.begin(), walk.dotEvnts.end(), ticking[i]) != walk.dotEvnts.end())
            ticking[i]->OnUpdate(dt);
    walk.ticking = false;
}

// Called when the body has reached a point. A linked point starts the next leg, a gap hides the
// enemy, and the last point ends the walk. With five points, a gap at index 2 hides the enemy
// because 2 + 2 < 5; a gap at index 3 already counts as the end.
void EnemyBase::OnNextPath(int point) {
    const WalkPoint& p = walk.path[static_cast<size_t>(point)];
    const bool last = static_cast<size_t>(point) + 1 >= walk.path.size();
    // A gap at the very end has nothing to reappear at: it is the end.
    if (!p.linkToNext && static_cast<size_t>(point) + 2 < walk.path.size()) {
        // pathIndex still names the point before the gap here; Reappear() moves it on.
        DoHide(p.delay);
        return;
    }
    walk.pathIndex = point;
    if (!last && p.linkToNext) {
        HeadFrom(point);
        return;
    }
    ReachEnd();
}

// The enemy counts as dead without OnDead(): no callback, no reward, no return to the pool. State
// Dead stops both the walk and further hits.
void EnemyBase::ReachEnd() {
    walk.speed = 0;
    walk.state = EnemyState::Dead;
    walk.disToNextPoint = 0;
    RefreshSearchPosition();
    combat_hooks::LevelFail(world());
}

// Takes the enemy off the board for the delay. Effects keep ticking and OnHit() still works
// meanwhile, so it can die while hidden; OnDead() then cancels the pending Reappear().
void EnemyBase::DoHide(float delay) {
    SetSkinVisible(false);
    if (hpRender) hpRender->SetActive(false);
    walk.state = EnemyState::Hide;
    RefreshSearchPosition();
    AnnounceGone(this);
    CancelInvoke(hideTask_);
    hideTask_ = Invoke(delay, [this] { Reappear(); });
}

// Comes out at the point after the gap. For a gap at index 2, pathIndex goes from 1 to 2 and the
// body is placed on point 3. The next Update() finds that point passed at distance 0 and sets
// pathIndex to 3.
void EnemyBase::Reappear() {
    hideTask_ = 0;
    if (walk.state != EnemyState::Hide) return;
    SetSkinVisible(true);
    if (hpRender) hpRender->SetActive(true);
    walk.state = EnemyState::Move;
    ++walk.pathIndex;
    const int at = std::min(walk.pathIndex + 1, static_cast<int>(walk.path.size()) - 1);
    PlaceOn(at);
    HeadFrom(at);
    RefreshSearchPosition();
    if (walk.mDirection.SqrLength() > 0) transform().SetRotation(engine::Quat::LookRotation(walk.mDirection));
}

// Hits on a dead enemy are dropped, so OnDead() runs once per life on this route. The enemy may
// already be back in its pool when this returns.
void EnemyBase::OnHit(const HugeFloat& damage, TowerDamageType damageType, TOWER_TYPE tType, bool critical) {
    if (walk.state == EnemyState::Dead) return;
    lastDamageType = damageType;
    hp.Minus(damage);
    if (tType != TOWER_TYPE::None)
        combat_hooks::ShowDamage(world(), transform().position(), damage, tType, critical, gameObject().id());
    // With maxhp 200 and 50 left the bar gets 0.25. The test for a positive maximum avoids a
    // division by zero.
    SetHp(maxhp.GreaterThan0() ? (hp / maxhp).GetFloat() : 0.0f);
    if (hp.theDecimal <= 0) OnDead();
}

void EnemyBase::SetHp(float fraction) {
    hpPercent = fraction;
    if (!hpFill) return;
    // Only the drawn width is clamped to 0..1; hpPercent keeps the raw value, which falls below 0
    // when a hit exceeds the hit points left.
    const float shown = fraction <= 0 ? 0 : std::min(fraction, 1.0f);
    hpFill->size.x = hpFullWidth_ * shown;
}

// Ends the life in one of three ways: a frozen enemy vanishes, one killed by thunder is replaced
// by a particle, and any other plays its death clip and goes to the pool after deadDelay. Freeze
// is tested first, so a frozen enemy killed by thunder simply vanishes.
void EnemyBase::OnDead() {
    // Set before anything else, so that a hit caused by the calls below is ignored by OnHit().
    walk.state = EnemyState::Dead;
    RefreshSearchPosition();
    CancelAllInvokes();
    hideTask_ = 0;
    deadTask_ = 0;
    PlaySound(deadClip);
    if (hpRender) hpRender->SetActive(false);
    RemoveParticle(fireEffect);
    RemoveParticle(paralysisEffect);
    RemoveParticle(poisonEffect);
    RemoveParticle(freezeEffectN);

    // Read before ReturnToPool(), since the particle and the reward below need the place of death.
    const engine::Vec3 position = transform().position();
    const engine::Quat rotation = transform().rotation();
    if (GetRunningDot(DotType::Freeze)) {
        // Shattered: nothing is left to fall.
        ReturnToPool();
    } else if (lastDamageType == TowerDamageType::Thunder) {
        ReturnToPool();
        if (EffectsManager* effects = EffectsManager::Instance(world()))
            effects->GetThunderParticle(position, rotation);
    } else {
        if (animation && animation->GetState(DEAD_ANI)) animation->Play(DEAD_ANI);
        deadTask_ = Invoke(deadDelay, [this] {
            deadTask_ = 0;
            ReturnToPool();
        });
    }
    // Must follow the freeze test above, which reads these slots. A falling body's effects stay in
    // walk.dotEvnts and go on ticking, but their damage stops at OnHit().
    DropDots();
    ReturnSlowMarker();
    // Copy: the callback may replace it.
    if (auto callback = onDieCallback) callback(this);
    if (DataManager* data = DataManager::Instance(world())) data->EnemyDie(eType, isBoss, position);
    AnnounceGone(this);
}

void EnemyBase::ReturnToPool() {
    DropDots();
    ClearParticles();
    ReturnSlowMarker();
    walk.dotEvnts.clear();
    // During a tick the effects stay owned. With dotEvnts and the slots empty, PruneDots() frees
    // them in the next Update().
    if (!walk.ticking) {
        ownedDots_.clear();
        NoteOwnedDots();
    }
    CancelAllInvokes();
    hideTask_ = 0;
    deadTask_ = 0;
    walk.state = EnemyState::Dead;
    RefreshSearchPosition();
    AnnounceGone(this);
    // Last, so that the copy enters the pool already stripped of effects, particles and tasks.
    PoolObject::ReturnToPool();
}

void EnemyBase::OnDestroy() {
    // Torn down with its scene or world: nobody may keep pointing at it.
    walk.state = EnemyState::Dead;
    AnnounceGone(this);
    if (EnemyGenerator* generator = EnemyGenerator::Existing()) generator->Forget(this);
    PoolObject::OnDestroy();
}

// Works from normalSpeed and not from the current speed, so repeated calls do not add up: normal
// speed 2 with factor 0.5 gives 1 each time. The run clip gets the same factor, which keeps the
// steps in time with the walk.
void EnemyBase::SetRunSpeed(float factor) {
    runClipSpeed_ = factor;
    if (animation)
        if (engine::AnimationState* run = animation->GetState(RUN_ANI)) run->speed = factor;
    walk.speed = normalSpeed * factor;
}

// The speed after a freeze or paralysis ends: the slow effect's factor when one is still running,
// otherwise full speed.
void EnemyBase::RestoreSpeed() {
    const TowerDot* slow = GetRunningDot(DotType::Slow);
    SetRunSpeed(slow ? slow->UserDataFloat() : 1.0f);
}

// Takes ownership of the effect. A second effect of a running type is only merged into the first
// through OnCover() and destroyed on return, which keeps one effect per type.
void EnemyBase::OnGotDot(std::unique_ptr<TowerDot> dot) {
    if (!dot || walk.state == EnemyState::Dead || !ValidDot(dot->dType)) return;
    if (dot->dType == DotType::Freeze || dot->dType == DotType::Paralysis)
        dot->duration *= 1.0f - freezeDefense;
    const size_t index = DotIndex(dot->dType);
    if (TowerDot* running = dots[index]) {
        running->OnCover(*dot);
        return;
    }
    TowerDot* raw = dot.get();
    ownedDots_.push_back(std::move(dot));
    NoteOwnedDots();
    // Slot, list and end hook are all in place before the handler runs, so a handler that calls
    // GetRunningDot() already sees this effect.
    dots[index] = raw;
    walk.dotEvnts.push_back(raw);
    raw->OnFinally([this](TowerDot& d) { OnDotTimeLasted(d); });
    switch (raw->dType) {
        case DotType::Slow:
            OnSlow(*raw);
            break;
        case DotType::Freeze:
            OnFreeze(*raw);
            break;
        case DotType::Paralysis:
            OnParalysis(*raw);
            break;
        case DotType::Poison:
            OnPoison(*raw);
            break;
        case DotType::Fire:
            OnFire(*raw);
            break;
        case DotType::None:
            break;
    }
}

void EnemyBase::OnSlow(TowerDot& dot) {
    dot.OnDuration([this](TowerDot& d) { OnSlowDuration(d); });
    // A freeze sets its own speed, so a slow that arrives meanwhile leaves it alone;
    // RestoreSpeed() applies the slow when the freeze ends.
    if (!GetRunningDot(DotType::Freeze)) SetRunSpeed(dot.UserDataFloat());
    if (slowEffect) return;
    EffectsManager* effects = EffectsManager::Instance(world());
    slowEffect = effects ? effects->GetSlowEffect() : nullptr;
    if (!slowEffect) return;
    slowEffect->transform().SetParent(aimPoint ? aimPoint : &transform(), false);
    slowEffect->transform().SetLocalPosition(engine::Vec3::Zero());
    slowEffect->transform().SetLocalRotation(engine::Quat::Identity());
}

void EnemyBase::OnSlowDuration(TowerDot&) {
    if (!GetRunningDot(DotType::Freeze)) SetRunSpeed(1);
    ReturnSlowMarker();
}

void EnemyBase::OnFreeze(TowerDot& dot) {
    dot.OnDuration([this](TowerDot& d) { OnFreezeDuration(d); });
    // An enemy without hit points gets no ice and keeps its speed.
    if (hp.theDecimal <= 0) return;
    if (!freezeEffectN)
        if (EffectsManager* effects = EffectsManager::Instance(world())) {
            freezeEffectN = effects->GetFreezeNParticle(transform().position() + engine::Vec3::Up(),
                                                        engine::Quat::Euler(90, 0, 0));
            if (freezeEffectN) freezeEffectN->transform().SetParent(&transform(), true);
        }
    SetRunSpeed(dot.UserDataFloat());
}

void EnemyBase::OnFreezeDuration(TowerDot&) {
    RemoveParticle(freezeEffectN);
    RestoreSpeed();
}

void EnemyBase::OnParalysis(TowerDot& dot) {
    dot.OnDuration([this](TowerDot& d) { OnParalysisDuration(d); });
    if (hp.theDecimal > 0 && !paralysisEffect)
        if (EffectsManager* effects = EffectsManager::Instance(world())) {
            paralysisEffect = effects->GetParalysisParticle(transform().position(), transform().rotation());
            if (paralysisEffect) paralysisEffect->transform().SetParent(&transform(), true);
        }
    // Factor 0 stops the walk and also holds the run clip on its current frame.
    SetRunSpeed(0);
}

void EnemyBase::OnParalysisDuration(TowerDot&) {
    RemoveParticle(paralysisEffect);
    RestoreSpeed();
}

void EnemyBase::OnPoison(TowerDot& dot) {
    dot.OnInterval([this](TowerDot& d) { OnPoisonInterval(d); });
    if (poisonEffect) return;
    if (EffectsManager* effects = EffectsManager::Instance(world())) {
        poisonEffect = effects->GetPoisonParticle(transform().position() + engine::Vec3{0, 0.5f, 0},
                                                  transform().rotation());
        if (poisonEffect) poisonEffect->transform().SetParent(&transform(), true);
    }
}

void EnemyBase::OnFire(TowerDot& dot) {
    dot.OnInterval([this](TowerDot& d) { OnPoisonInterval(d); });
    if (fireEffect) return;
    if (EffectsManager* effects = EffectsManager::Instance(world())) {
        fireEffect = effects->GetFireParticle(transform().position() + engine::Vec3{0, 0.5f, 0},
                                              transform().rotation());
        if (fireEffect) fireEffect->transform().SetParent(&transform(), true);
    }
}

// Shared by poison and fire. userdata3 is the chance of a critical tick: 0.2 makes about one in
// five critical. The critical amount is used when there is one, otherwise the plain amount.
void EnemyBase::OnPoisonInterval(TowerDot& dot) {
    const bool critical = world().random().RandomFloat(0, 1) < dot.userdata3;
    const std::shared_ptr<const HugeFloat>& amount = critical && dot.userdata2 ? dot.userdata2 : dot.userData;
    if (!amount) return;
    const HugeFloat damage = *amount;  // the hit may end the effect that holds it
    // Type Normal replaces lastDamageType, so an enemy killed by a tick after a thunder hit falls
    // like any other.
    OnHit(damage, TowerDamageType::Normal, dot.tType, critical);
}

// Only unlinks the effect, because the call comes from the effect itself; PruneDots() frees it
// later. The slot is cleared only if it still holds this effect, since a newer one may have taken
// it after DropDots().
void EnemyBase::OnDotTimeLasted(TowerDot& dot) {
    std::erase(walk.dotEvnts, &dot);
    if (ValidDot(dot.dType) && dots[DotIndex(dot.dType)] == &dot) dots[DotIndex(dot.dType)] = nullptr;
}

void EnemyBase::DropDots() {
    dots.fill(nullptr);
}

// Frees the effects found neither in the tick list nor in a slot. With three owned and two
// running, the counts differ and the search runs; in most frames the comparison alone is enough.
void EnemyBase::PruneDots() {
    // Every running effect is owned: as many owned as running means none has ended.
    if (walk.ownedCount <= walk.dotEvnts.size()) return;
    std::erase_if(ownedDots_, [this](const std::unique_ptr<TowerDot>& d) {
        return std::find(walk.dotEvnts.begin(), walk.dotEvnts.end(), d.get()) == walk.dotEvnts.end() &&
               std::find(dots.begin(), dots.end(), d.get()) == dots.end();
    });
    NoteOwnedDots();
}

// Takes the field by reference and nulls it, so a second call does nothing and the next effect can
// fetch a new particle.
void EnemyBase::RemoveParticle(PoolObject*& particle) {
    // Back to its pool rather than destroyed, so the next effect reuses it.
    if (particle && !particle->gameObject().IsDestroyed()) particle->ReturnToPool();
    particle = nullptr;
}

void EnemyBase::ClearParticles() {
    RemoveParticle(fireEffect);
    RemoveParticle(paralysisEffect);
    RemoveParticle(poisonEffect);
    RemoveParticle(freezeEffectN);
}

void EnemyBase::ReturnSlowMarker() {
    RemoveParticle(slowEffect);
}

}  // namespace game
