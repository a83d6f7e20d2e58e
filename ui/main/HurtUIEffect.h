#pragma once
// A floating damage number over an enemy: the normal look coloured by the tower type, or the
// critical look. It rises and fades for fadeTime seconds of game time (it waits while the
// battle is paused), then switches itself off for reuse. Hits on the same enemy in quick
// succession add to one number instead of piling up; the number never rises into the top bar.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/HugeFloat.h"
#include "foundation/config/Enums.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

namespace game {

class HurtUIEffect : public engine::Component {
  public:
    static constexpr std::string_view kTypeName = "HurtUIEffect";

    float fadeTime = 1.5f;
    float _time = 0;
    engine::GameObject* critObj = nullptr;
    engine::GameObject* normalObj = nullptr;
    std::vector<engine::Color> colors;  // indexed by TOWER_TYPE
    engine::Vec3 curTran;               // the world point it stands over
    engine::Text* hurtNumTxt = nullptr;
    engine::Text* critNumTxt = nullptr;
    float riseSpeed = 60;  // canvas units per second

    // Seconds of game time after a hit in which the next hit on the same enemy joins it.
    static constexpr float kMergeWindow = 0.4f;

    void Init(engine::Vec3 pos, std::string num, TOWER_TYPE type, bool isCrit);
    // Starts a number that later hits on enemy `source` (an object id) may join.
    void InitMerging(engine::Vec3 pos, const HugeFloat& damage, TOWER_TYPE type, bool isCrit,
                     std::uint64_t source);
    // A rising number of `source` still open for more hits.
    [[nodiscard]] bool CanMerge(std::uint64_t source) const;
    // Adds a hit to the shown sum; a critical hit turns the number critical.
    void MergeHit(const HugeFloat& damage, bool isCrit);
    [[nodiscard]] const HugeFloat& Total() const { return total_; }

    // The rising number of `source` that a new hit joins, or nullptr.
    [[nodiscard]] static HurtUIEffect* FindMergeable(engine::World& world, std::uint64_t source);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    void ShowText(std::string num, TOWER_TYPE type, bool isCrit);
    // The highest y (interface world) the number may reach: below the main page's top bar.
    [[nodiscard]] bool Ceiling(float& out) const;

    engine::Vec3 start_;
    std::uint64_t source_ = 0;
    HugeFloat total_;
    TOWER_TYPE type_ = TOWER_TYPE::None;
    bool crit_ = false;
    double lastHit_ = 0;
};

}  // namespace game
