#pragma once
// One cell of the board: a reserve (bench) or battle platform that holds at most one tower,
// shows the board markers and keeps its tower in the store under "Platform" + index as
// (tower type << 16) | level, 0 when empty.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "foundation/config/Enums.h"

namespace engine {
class BoxCollider;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class PoolObject;
class Tower;

class Platform final : public engine::Component {
  public:
    static constexpr int TOWER_LEVEL_BYTES = 16;
    // The highest level a stored cell holds (the low 16 bits); the level tool alone lifts towers
    // past 500 in the endless levels, so no lower level may be read as damage.
    static constexpr int kMaxTowerLevel = (1 << TOWER_LEVEL_BYTES) - 1;
    static constexpr std::string_view kSaveKey = "Platform";

    int index = 0;
    bool inBattle = false;
    engine::ParticleSystem* fullEffect = nullptr;
    engine::GameObject* lockTag = nullptr;
    PoolObject* emptyEffect = nullptr;
    PoolObject* raycastedEffect = nullptr;
    PoolObject* canMergeEffect = nullptr;

    [[nodiscard]] Tower* RelativeTower() const { return relativeTower_; }
    [[nodiscard]] PlatformState State() const { return state_; }
    [[nodiscard]] bool Selected() const { return isSelected_; }
    [[nodiscard]] std::string SaveKey() const { return std::string(kSaveKey) + std::to_string(index); }
    // What Save writes: the tower's packed value, or 0.
    [[nodiscard]] int SavedValue() const;
    [[nodiscard]] static constexpr int Pack(TOWER_TYPE type, int level) {
        return (static_cast<int>(type) << TOWER_LEVEL_BYTES) |
               (level < kMaxTowerLevel ? level : kMaxTowerLevel);
    }

    // Restores the cell from the store.
    void Init();
    // A new tower of `type` at the buy level, born on this cell (it does not shoot).
    bool CreateTower(TOWER_TYPE type);
    // Replaces the standing tower by one of `type` at the same level.
    bool ChangeTower(TOWER_TYPE type);
    // Carries this cell's tower onto `target` and merges it there (automatic merging).
    void MergeTo(Platform& target);
    void SetState(PlatformState state);
    void SetRelativeTower(Tower* tower);
    void OnSelected(bool selected);
    // Shows the merge-candidate marker when this cell's tower equals (type, level).
    void CanMerge(TOWER_TYPE type, int level);
    void HideMerge();
    void SetRaycasted(bool on);
    void ShowFullEffect();
    // Writes the cell; `flush` makes the store durable at once.
    void Save(bool flush = true);
    // Returns the tower to its pool and releases the markers (scene change); writes nothing.
    void Clear();
    void SetPhysicsLayer();

    // A board merge is on its way to this cell: saves count it as done.
    void SetIncomingMerge(bool on) { incomingMerge_ = on; }
    [[nodiscard]] bool IncomingMerge() const { return incomingMerge_; }

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    // Places a freshly made tower and plays its birth; `shootAfter` lets it shoot afterwards.
    void PlaceNewTower(Tower& tower, bool shootAfter);
    void ShowEmptyMarker(bool on);
    // Takes a marker from `take` unless one is shown.
    template <class Take>
    void Show(PoolObject*& effect, std::uint64_t& id, Take take);
    void Release(PoolObject*& effect, std::uint64_t& id);
    [[nodiscard]] engine::Vec3 MarkerPoint() const;

    Tower* relativeTower_ = nullptr;
    PlatformState state_ = PlatformState::Empty;
    bool isSelected_ = false;
    bool incomingMerge_ = false;
    engine::BoxCollider* collider_ = nullptr;
    // Object ids of the markers: the pooled copies may go before the cell at shutdown.
    std::uint64_t emptyId_ = 0, raycastedId_ = 0, canMergeId_ = 0;
};

}  // namespace game
