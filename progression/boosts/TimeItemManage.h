#pragma once
// The three timed boosts, their daily grant counts and the ways the player earns boost time.
// Every press that grants time asks for a rewarded video first.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Signal.h"
#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"
#include "progression/boosts/TimeItemAttr.h"

namespace engine {
class World;
}

namespace game {

class TimeItemManage : public DataManagerBase<TimeItemManage> {
  public:
    static constexpr std::string_view kTypeName = "TimeItemManage";
    static constexpr int kBonusDiamonds = 50;
    // The automatic-merge button grants this plus the technology bonus.
    static constexpr int kAutoMergeButtonSeconds = 600;

    using Done = std::function<void(bool)>;

    TimeItemManage();

    // Wires the boosts into the world: the day refresh, the item router and the boost query of
    // the player. Call before DataManager is resolved.
    static void Wire(engine::World& world);

    // What the boosts announce; connectable before the manager exists.
    struct Events {
        // The double-damage boost started (true) or ran out (false).
        engine::Signal<void(bool on)> doubleDamage;
    };
    [[nodiscard]] static Events& Signals(engine::World& world);

    std::vector<std::unique_ptr<TimeItemAttr>> attrs;

    [[nodiscard]] TimeItemAttr* GetData(TimeItemType type) const;
    // False for a boost the table does not have.
    bool GetReward(TimeItemType type, int seconds);
    void NextDayRefresh();

    // The boost pop-up's watch button: a rewarded video at placement -id; when watched, the
    // fifth grant of the day pays the diamond bonus, then one grant of addOnceTime. `done`
    // gets whether the video was watched (the pop-up shows "WATCH_FAILED" otherwise).
    void WatchForPopup(TimeItemType type, Done done = {});
    // The double-damage and double-reward buttons: the same video, then one ordinary grant.
    void WatchForButton(TimeItemType type, Done done = {});
    // The automatic-merge button: the video at -3, then 600 s plus the technology bonus.
    void WatchForAutoMerge(Done done = {});

    // Seconds the automatic merge has left (0 when not running).
    [[nodiscard]] float AutoMergeSecondsLeft() const;

  private:
    void WatchThen(TimeItemType type, std::function<void()> grant, Done done);
};

}  // namespace game
