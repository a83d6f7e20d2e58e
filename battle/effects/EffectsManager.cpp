/*
 * Hands out pooled battle effects, places the two skill effects and shows the tower range circle.
 * Load copies the pool settings into specs_, and Awake turns each given entry into a live Pool, so
 * Load has to run first. Hit effects take a second route: RegistEffectToPool makes a pool under
 * the template's name, and GetEffectFromPool draws from it by that key. A pool that was not
 * configured stays null and its getter returns nullptr, so callers have to check the result.
 */
#include "battle/effects/EffectsManager.h"

#include <utility>

#include "battle/enemies/EnemyBase.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "platform/Log.h"

namespace game {

namespace {
// The pool fields of the template, in the order they are set up.
constexpr std::string_view kPoolKeys[] = {
    "freezeParticlePool", "paralysisParticlePool", "poisonParticlePool", "fireParticlePool",
    "thunderEffectPool",  "platformEmpty",         "platformRaycasted",  "platformCanMerge",
    "slowEffectPool",     "mergeEffectPool",
};
}  // namespace

// A pool field: {"defaultNum": n, "autoReturn": bool, "autoDelay": seconds}, with its template
// (a switched-off child holding a PoolObject) and parent in "<field>Template" and "<field>Parent".
void EffectsManager::ReadPool(engine::ComponentReader& reader, std::string_view key, PoolSpec& spec) {
    // A null field leaves spec.given false, and MakePool then returns no pool without logging
    // anything. Leaving a pool out of the data is therefore allowed, while a field of the wrong
    // type is reported.
    const platform::Json& field = reader.Json(key);
    if (field.is_null()) return;
    if (!field.is_object()) {
        reader.Error(key, "a pool is an object with \"template\"");
        return;
    }
    spec.given = true;
    engine::ComponentReader inner(field, reader.gameObject(), reader.file(),
                                  reader.type() + "." + std::string(key));
    // With these defaults even an empty object counts as a given pool: defaultNum 0, no automatic
    // return and a delay of 0. Its template is still required and is checked in MakePool.
    spec.defaultNum = inner.Int("defaultNum", 0);
    spec.autoReturn = inner.Bool("autoReturn", false);
    spec.autoDelay = inner.Float("autoDelay", 0);
}

void EffectsManager::Load(engine::ComponentReader& reader) {
    reader.ObjectRef("towerRange", towerRange);
    reader.TransformRef("towerHitEffectRoot", towerHitEffectRoot);
    reader.ComponentRef("fireSkillEffect", fireSkillEffect);
    reader.ComponentRef("thunderSkillEffect", thunderSkillEffect);
    for (std::string_view key : kPoolKeys) {
        // operator[] creates the entry even when the field is absent, so specs_ ends up with every
        // key of kPoolKeys. Entries of a std::map do not move, so references to
        // spec.templateObject and spec.parent stay valid while later keys are added.
        PoolSpec& spec = specs_[std::string(key)];
        ReadPool(reader, key, spec);
        if (!spec.given) continue;
        reader.ComponentRef(std::string(key) + "Template", spec.templateObject);
        reader.TransformRef(std::string(key) + "Parent", spec.parent);
    }
}

std::unique_ptr<Pool> EffectsManager::MakePool(const PoolSpec& spec, std::string_view key) {
    if (!spec.given) return nullptr;
    // A pool that was given but has no template is a data fault, so it is logged, unlike a pool
    // that was simply left out.
    if (!spec.templateObject) {
        platform::LogError(std::string("EffectsManager: pool ") + std::string(key) + " has no template");
        return nullptr;
    }
    // Templates stay switched off; only their copies play.
    spec.templateObject->gameObject().SetActive(false);
    // Without a parent of its own, a pool keeps its copies under the manager's transform.
    auto pool = std::make_unique<Pool>(spec.templateObject, spec.parent ? spec.parent : &transform(),
                                       spec.defaultNum, spec.autoReturn, spec.autoDelay);
    pool->Init();
    return pool;
}

void EffectsManager::Awake() {
    // A second Awake must not run the set-up again: it would replace every pool with a new one
    // while objects from the old pools may still be in use.
    if (initialised_) return;
    initialised_ = true;
    freezeParticlePool = MakePool(specs_["freezeParticlePool"], "freezeParticlePool");
    paralysisParticlePool = MakePool(specs_["paralysisParticlePool"], "paralysisParticlePool");
    poisonParticlePool = MakePool(specs_["poisonParticlePool"], "poisonParticlePool");
    fireParticlePool = MakePool(specs_["fireParticlePool"], "fireParticlePool");
    thunderEffectPool = MakePool(specs_["thunderEffectPool"], "thunderEffectPool");
    platformEmpty = MakePool(specs_["platformEmpty"], "platformEmpty");
    platformRaycasted = MakePool(specs_["platformRaycasted"], "platformRaycasted");
    platformCanMerge = MakePool(specs_["platformCanMerge"], "platformCanMerge");
    slowEffectPool = MakePool(specs_["slowEffectPool"], "slowEffectPool");
    mergeEffectPool = MakePool(specs_["mergeEffectPool"], "mergeEffectPool");
    if (towerRange) towerRange->SetActive(false);
    // This fallback has to be set before hit effects are registered, because RegistEffectToPool
    // hands the pointer to each new pool as its parent.
    if (!towerHitEffectRoot) towerHitEffectRoot = &transform();
}

std::string EffectsManager::RegistEffectToPool(PoolObject& effectTemplate, bool autoReturn, float autoDelay) {
    std::string key = effectTemplate.gameObject().name();
    // The name alone decides. A second template with the same name shares the first one's pool,
    // and its own autoReturn and autoDelay are ignored.
    if (!effectPool.contains(key))
        effectPool.emplace(
            key, std::make_unique<Pool>(&effectTemplate, towerHitEffectRoot, 1, autoReturn, autoDelay));
    return key;
}

PoolObject* EffectsManager::GetEffectFromPool(std::string_view key) {
    // The map's std::less<> comparator lets find take the string_view directly, without building a
    // std::string for each lookup.
    auto it = effectPool.find(key);
    if (it == effectPool.end()) {
        platform::LogError("EffectsManager: no hit-effect pool \"" + std::string(key) + "\" was registered");
        return nullptr;
    }
    return it->second->GetObject();
}

engine::GameObject* EffectsManager::GetTowerRange(float range) {
    if (!towerRange) return nullptr;
    // Only x and z grow, so the circle keeps its height: a range of 3 gives the scale {3, 1, 3}.
    // There is one shared circle, so a new call resizes the one already shown.
    towerRange->transform().SetLocalScale({range, 1, range});
    towerRange->SetActive(true);
    return towerRange;
}

void EffectsManager::HideTowerRange() {
    if (towerRange) towerRange->SetActive(false);
}

// The common path of the positioned getters; it turns a missing pool into nullptr so that none of
// them needs its own check.
PoolObject* EffectsManager::Take(const std::unique_ptr<Pool>& pool, engine::Vec3 position,
                                 engine::Quat rotation) {
    return pool ? pool->GetObject(position, rotation) : nullptr;
}

PoolObject* EffectsManager::GetFreezeNParticle(engine::Vec3 p, engine::Quat r) {
    return Take(freezeParticlePool, p, r);
}
PoolObject* EffectsManager::GetParalysisParticle(engine::Vec3 p, engine::Quat r) {
    return Take(paralysisParticlePool, p, r);
}
PoolObject* EffectsManager::GetPoisonParticle(engine::Vec3 p, engine::Quat r) {
    return Take(poisonParticlePool, p, r);
}
PoolObject* EffectsManager::GetFireParticle(engine::Vec3 p, engine::Quat r) {
    return Take(fireParticlePool, p, r);
}
PoolObject* EffectsManager::GetThunderParticle(engine::Vec3 p, engine::Quat r) {
    return Take(thunderEffectPool, p, r);
}
PoolObject* EffectsManager::GetPlatformEmpty(engine::Vec3 p, engine::Quat r) {
    return Take(platformEmpty, p, r);
}
PoolObject* EffectsManager::GetPlatformRaycasted(engine::Vec3 p, engine::Quat r) {
    return Take(platformRaycasted, p, r);
}
PoolObject* EffectsManager::GetPlatformCanMerge(engine::Vec3 p, engine::Quat r) {
    return Take(platformCanMerge, p, r);
}

// Takes no position, so placing the returned object is left to the caller.
PoolObject* EffectsManager::GetSlowEffect() {
    return slowEffectPool ? slowEffectPool->GetObject() : nullptr;
}

PoolObject* EffectsManager::GetMergeEffect(engine::Vec3 position) {
    return Take(mergeEffectPool, position, engine::Quat::Identity());
}

engine::Vec3 EffectsManager::SkillPoint() const {
    // Looked up by name on each call, so the point may appear or change between skills. Without
    // one the effect plays at the world origin.
    engine::GameObject* point = world().FindByName(kSkillPointName);
    return point ? point->transform().position() : engine::Vec3::Zero();
}

void EffectsManager::PlayAt(engine::ParticleSystem* effect, engine::Vec3 position) {
    if (!effect) return;
    // Moved before it is switched on, so it does not show for a moment at the place of its
    // previous use.
    effect->transform().SetPosition(position);
    effect->gameObject().SetActive(true);
    effect->Play();
}

void EffectsManager::ShowFireSkillEffect() {
    // On a random living enemy, or the skill point when none is alive.
    const EnemyGenerator* generator = EnemyGenerator::Existing();
    const EnemyBase* enemy = generator ? generator->RandomEnemy() : nullptr;
    // The position is read once, so the effect stays where the enemy stood and does not follow it.
    PlayAt(fireSkillEffect, enemy ? enemy->transform().position() : SkillPoint());
}

void EffectsManager::ShowThunderSkillEffect() {
    PlayAt(thunderSkillEffect, SkillPoint());
}

}  // namespace game
