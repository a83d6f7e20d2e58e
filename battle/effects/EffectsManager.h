#pragma once
// The shared battle effects: pools of status particles, lightning, board markers and merge
// flashes, the hit-effect pools registered by projectiles, the range circle of a dragged
// tower and the two skill pictures. Its pools, templates and objects come from its resource
// template.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "foundation/Pool.h"
#include "foundation/Singleton.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class EffectsManager final : public Singleton<EffectsManager> {
  public:
    static constexpr std::string_view kTypeName = "EffectsManager";
    static constexpr std::string_view kSkillPointName = "SkillPoint";

    engine::GameObject* towerRange = nullptr;
    std::unique_ptr<Pool> freezeParticlePool;
    std::unique_ptr<Pool> paralysisParticlePool;
    std::unique_ptr<Pool> poisonParticlePool;
    std::unique_ptr<Pool> fireParticlePool;
    std::unique_ptr<Pool> thunderEffectPool;
    std::unique_ptr<Pool> slowEffectPool;
    std::unique_ptr<Pool> platformEmpty;
    std::unique_ptr<Pool> platformRaycasted;
    std::unique_ptr<Pool> platformCanMerge;
    std::unique_ptr<Pool> mergeEffectPool;
    engine::Transform* towerHitEffectRoot = nullptr;
    engine::ParticleSystem* fireSkillEffect = nullptr;
    engine::ParticleSystem* thunderSkillEffect = nullptr;
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> effectPool;

    // The pool key (the template's name); a new name gets a pool under towerHitEffectRoot
    // that makes its copies on demand.
    std::string RegistEffectToPool(PoolObject& effectTemplate, bool autoReturn, float autoDelay);
    // nullptr (logged) for a key that was never registered.
    PoolObject* GetEffectFromPool(std::string_view key);

    // The range circle scaled to `range`, switched on.
    engine::GameObject* GetTowerRange(float range);
    void HideTowerRange();

    PoolObject* GetFreezeNParticle(engine::Vec3 position, engine::Quat rotation);
    PoolObject* GetParalysisParticle(engine::Vec3 position, engine::Quat rotation);
    PoolObject* GetPoisonParticle(engine::Vec3 position, engine::Quat rotation);
    PoolObject* GetFireParticle(engine::Vec3 position, engine::Quat rotation);
    PoolObject* GetThunderParticle(engine::Vec3 position, engine::Quat rotation);
    PoolObject* GetPlatformEmpty(engine::Vec3 position, engine::Quat rotation);
    PoolObject* GetPlatformRaycasted(engine::Vec3 position, engine::Quat rotation);
    PoolObject* GetPlatformCanMerge(engine::Vec3 position, engine::Quat rotation);
    PoolObject* GetSlowEffect();
    PoolObject* GetMergeEffect(engine::Vec3 position);

    void ShowFireSkillEffect();
    void ShowThunderSkillEffect();

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;

  private:
    struct PoolSpec {
        PoolObject* templateObject = nullptr;
        engine::Transform* parent = nullptr;
        int defaultNum = 0;
        bool autoReturn = false;
        float autoDelay = 0;
        bool given = false;
    };
    void ReadPool(engine::ComponentReader& reader, std::string_view key, PoolSpec& spec);
    std::unique_ptr<Pool> MakePool(const PoolSpec& spec, std::string_view key);
    [[nodiscard]] static PoolObject* Take(const std::unique_ptr<Pool>& pool, engine::Vec3 position,
                                          engine::Quat rotation);
    [[nodiscard]] engine::Vec3 SkillPoint() const;
    void PlayAt(engine::ParticleSystem* effect, engine::Vec3 position);

    std::map<std::string, PoolSpec, std::less<>> specs_;
    bool initialised_ = false;
};

}  // namespace game
