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

// Listeners with arguments, identified by owner and tag like Callback::Bind. They run in
// registration order; one added during the walk runs in the same walk, and one removed during
// it (itself included) is skipped without shifting the others past the walk.
template <class... Args>
class EventList {
  public:
    using Fn = std::function<void(Args...)>;

    void Add(const void* owner, std::string_view tag, Fn fn) {
        entries_.push_back({owner, std::string(tag), std::make_shared<const Fn>(std::move(fn))});
    }
    bool Remove(const void* owner, std::string_view tag) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!it->fn || it->owner != owner || it->tag != tag) continue;
            if (walking_ > 0)
                it->fn.reset();  // erased once the walk is over
            else
                entries_.erase(it);
            return true;
        }
        return false;
    }
    void Invoke(Args... args) {
        ++walking_;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const std::shared_ptr<const Fn> fn = entries_[i].fn;  // the call may change the list
            if (fn && *fn) (*fn)(args...);
        }
        if (--walking_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    [[nodiscard]] std::size_t size() const {
        std::size_t n = 0;
        for (const Entry& e : entries_) n += e.fn ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        const void* owner;
        std::string tag;
        std::shared_ptr<const Fn> fn;
    };
    std::vector<Entry> entries_;
    int walking_ = 0;
};

// A kill, as the gold step paid it; achievements, tasks and the coin flight listen.
struct EnemyDeath {
    EnemyType enemyType = EnemyType::None;
    bool isBoss = false;
    engine::Vec3 position;
    int gold = 0;       // what was paid
    int coinIcons = 0;  // coin icons to fly to the buy button
};

// What the router needs from managers that sit above it, set by each when it is wired into
// the world, before DataManager is first resolved (its creation runs the day refresh).
struct DataManagerHooks {
    std::array<CallbackList, kDayRefreshStepCount> dayRefresh;
    // StoreDataManage.GetData(id): the store entry receiving an item of type Store.
    std::function<IReward*(int storeId)> storeEntry;
    // StoreDataManage.GetIsVIP.
    std::function<bool()> isVip;
    // TimeItemManage.GetReward(type, seconds); false for a boost it does not have.
    std::function<bool(TimeItemType, int seconds)> timeItemReward;
    // BoxDataManager.GetTowerCard(count, quality): the drawn (card id, count) pairs.
    std::function<std::vector<std::pair<int, int>>(int count, int quality)> towerCardDraw;
    // A merge raised a tower to this level (daily tasks, achievements).
    EventList<int> mergeTower;
    // An enemy died and its gold was paid (achievements, daily tasks, the coin flight).
    EventList<const EnemyDeath&> enemyDie;
};

class DataManager : public Singleton<DataManager> {
  public:
    static constexpr std::string_view kTypeName = "DataManager";

    // The hooks of the current world; nullptr outside any world.
    [[nodiscard]] static DataManagerHooks* Hooks();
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
