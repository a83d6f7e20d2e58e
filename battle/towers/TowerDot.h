#pragma once
// A status effect or damage-over-time timer made by a tower for one hit and carried by the
// enemy: slow, freeze, paralysis, poison or fire. An enemy keeps at most one per type; a
// second hit of the same type renews the running one (OnCover).

#include <functional>
#include <memory>

#include "foundation/HugeFloat.h"
#include "foundation/config/Enums.h"

namespace game {

class TowerDot {
  public:
    using Handler = std::function<void(TowerDot&)>;

    // What every tick reads, on the object's first cache line.
    float duration = 0;  // seconds left
    float interval = 0;  // seconds between ticks
    float counter = 0;   // seconds to the next tick
    bool useInterval = false;
    DotType dType = DotType::None;
    // Slow, Freeze: the speed factor; Poison, Fire: the damage of a normal tick. Shared with
    // the tower, so a boost that doubles the tower's numbers in place doubles running ticks.
    std::shared_ptr<const HugeFloat> userData;
    std::shared_ptr<const HugeFloat> userdata2;  // Poison, Fire: the damage of a critical tick
    float userdata3 = 0;                         // Poison, Fire: critical chance of a tick
    TOWER_TYPE tType = TOWER_TYPE::None;
    Handler onInterval;
    Handler onDuration;
    Handler onFinally;

    [[nodiscard]] static std::unique_ptr<TowerDot> GetDot(DotType dType, TOWER_TYPE tType, float duration,
                                                          float interval, bool useInterval,
                                                          std::shared_ptr<const HugeFloat> userData);
    [[nodiscard]] static std::unique_ptr<TowerDot> GetDot(DotType dType, TOWER_TYPE tType, float duration,
                                                          std::shared_ptr<const HugeFloat> userData);

    TowerDot& UserData2(std::shared_ptr<const HugeFloat> value);
    TowerDot& UserData3(float value);
    TowerDot& OnInterval(Handler handler);
    TowerDot& OnDuration(Handler handler);
    TowerDot& OnFinally(Handler handler);
    [[nodiscard]] const Handler& OnIntervalDelegate() const { return onInterval; }
    [[nodiscard]] const Handler& OnDurationDelegate() const { return onDuration; }

    // Renewal by a later hit: its time, interval and parameter; the tick countdown goes on.
    void OnCover(const TowerDot& other);
    // One timer step. The finishing handlers may drop this effect: nothing runs after them.
    void OnUpdate(float dt);

    // The parameter read as a float (speed factors); `fallback` when there is none.
    [[nodiscard]] float UserDataFloat(float fallback = 1) const;
};

}  // namespace game
