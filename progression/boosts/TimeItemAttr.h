#pragma once
// One timed boost (double damage, double reward, automatic merging). It runs on wall-clock
// time from its stored start, so it also runs down while the game is closed.

#include <string>

#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "foundation/save/SaveRecords.h"
#include "progression/items/IReward.h"

namespace game {

class TimeItemAttr final : public IReward {
  public:
    // The most time a boost can have left, in seconds (5 hours).
    static constexpr int kMaxStayTime = 18000;
    // Grants cycle through five segments; the fifth of them pays the bonus.
    static constexpr int kSegments = 5;

    TimeItemAttr(const TimeItemData& cfg);
    ~TimeItemAttr() override;
    TimeItemAttr(const TimeItemAttr&) = delete;
    TimeItemAttr& operator=(const TimeItemAttr&) = delete;

    int id = 0;
    const TimeItemData* cfg = nullptr;
    TimeItemSaveData saveData;
    int coolTime = 0;  // remaining seconds as last computed; <= 0: not running

    [[nodiscard]] TimeItemType type() const { return static_cast<TimeItemType>(id); }
    [[nodiscard]] bool IsRunning() const { return coolTime > 0; }

    // Adds time; a count of exactly 1 is one ordinary grant (addOnceTime). Once the granted
    // total passes the cap the boost restarts with the cap as its time left.
    void GetReward(int _count) override;
    // Remaining seconds now (1000 while the start lies in the future).
    [[nodiscard]] int GetCoolTime() const;
    // "hh:mm:ss" of the remaining time; "00:00" once it is over.
    [[nodiscard]] std::string GetCoolTimeStr() const;
    // Once per second from the clock.
    void TimeRefresh();

    void Save() const;

  private:
    void SwitchDoubleDamage(bool on) const;
};

}  // namespace game
