#pragma once
// The item router: resolves item ids to what receives them and pays rewards (CollectData), and
// around it the kill gold, the board tower price, the merge report to tasks and achievements,
// the persisted tutorial flags and the once-per-start day refresh.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Signal.h"
#include "engine/core/Math.h"
#include "foundation/Callback.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "progression/items/IReward.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

enum class TeachnolgyTeach : int { Doing = 0, Finish = 1 };
enum class GameFailedTeach : int { idle = 0, DoubleAttack = 1, MergeIdle = 2, Merge = 3, Finish = 4 };

// The steps of the day refresh, in the order they run.
enum class DayRefreshStep : int {
    Store = 0,       // StoreDataManage.NextDayRefresh
    DailyAward = 1,  // DailyAwardSystem.DayRefresh
    TimeItem = 2,    // TimeItemManage.NextDayRefresh
    DailyTask = 3,   // DailyTaskManage.GetRandomTask, then SetTodayTask
    SDK = 4,         // SDKManager.DailyRefresh
    Activity = 5,    // ActivityDataManager.NextDayRefresh
};
inline constexpr std::size_t kDayRefreshStepCount = 6;

// A kill, as the gold step paid it; achievements, tasks and the coin flight listen.
struct EnemyDeath {
    EnemyType enemyType = EnemyType::None;
    bool isBoss = false;
    engine::Vec3 position;
    int gold = 0;       // what was paid
    int coinIcons = 0;  // coin icons to fly to the buy button
};

// What the router needs from the managers it pays into (store, boosts, boxes), set by each when
// it is wired into the world, before DataManager is first resolved.
struct DataManagerHooks {
    // StoreDataManage.GetData(id): the store entry receiving an item of type Store.
    std::function<IReward*(int storeId)> storeEntry;
    // StoreDataManage.GetIsVIP.
    std::function<bool()> isVip;
    // TimeItemManage.GetReward(type, seconds); false for a boost it does not have.
    std::function<bool(TimeItemType, int seconds)> timeItemReward;
    // BoxDataManager.GetTowerCard(count, quality): the drawn (card id, count) pairs.
    std::function<std::vector<std::pair<int, int>>(int count, int quality)> towerCardDraw;
};

class DataManager : public Singleton<DataManager> {
  public:
    static constexpr std::string_view kTypeName = "DataManager";

    // The hooks of the current world; nullptr outside any world.
    [[nodiscard]] static DataManagerHooks* Hooks();

    // What the router announces; connectable before the manager exists (its creation runs the
    // day refresh, so the steps connect first).
    struct Events {
        // The day refresh, step by step in the order of DayRefreshStep.
        std::array<engine::Signal<void()>, kDayRefreshStepCount> dayRefresh;
        // A merge raised a tower to this level (daily tasks, achievements).
        engine::Signal<void(int level)> mergeTower;
        // An enemy died and its gold was paid (achievements, daily tasks, the coin flight).
        engine::Signal<void(const EnemyDeath&)> enemyDie;
    };
    [[nodiscard]] static Events& Signals(engine::World& world);
    // Adds a step of the day refresh; steps of one kind run in registration order.
    static void RegisterDayRefreshStep(DayRefreshStep step, Callback callback);

    bool isNotTeach = false;
    TeachStep CurStep = TeachStep::FirstBuy;
    TeachnolgyTeach technolgyTeach = TeachnolgyTeach::Doing;
    GameFailedTeach gameFailedTeach = GameFailedTeach::idle;
    bool IsBossTeach = true;  // true while the boss lesson has not been shown
    bool canJump = true;      // one level result at a time

    // Creation: the day roll-over check (and refresh), then the tutorial flags.
    void Awake() override;

    [[nodiscard]] static ItemType GetItemType(int id);
    // The receiver of rewards of an id; nullptr for none (types 5 and 7 have no receiver).
    [[nodiscard]] IReward* GetItemData(int _awardID) const;
    // The table record of an id; nullptr for none.
    [[nodiscard]] const ItemData* GetCfgItemData(int id) const;
    // The image name of an id's record; empty when it has none.
    [[nodiscard]] std::string GetItemSpName(int _awardID) const;
    // Pays a reward of any item type. An id nothing can receive is logged and pays nothing.
    void CollectData(int _id, int _count);

    // The gold one kill pays in the current level (boosts and VIP included).
    [[nodiscard]] int GetKillGold(bool isBoss) const;
    void EnemyDie(EnemyType _enemyType, bool isBoss, engine::Vec3 position);
    [[nodiscard]] int GetBuyTowerGold() const;
    void SellTower();
    void MergeTowerCall(int _level);

    void SetTeach(TeachStep step);
    void SetBossTeachOver();
    void SeTechnolgyTeach(TeachnolgyTeach teach);
    void SetGameFailedTeach(GameFailedTeach teach);

    void DayRefresh();

  private:
    void LoadTeachFlags();
    void CollectTimeItem(int id, int count);
    void CollectPack(int id, int count);
    [[nodiscard]] bool IsVip() const;
};

// Registers DataManager for its resource template ("DataManager").
void RegisterDataManagerComponents(engine::ComponentRegistry& registry);

}  // namespace game
