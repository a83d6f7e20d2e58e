#pragma once
// The game's clock: a refresh tick about once a second (in real time while the game is
// paused), the day roll-over test, cool-down arithmetic on a cached "now", countdown texts,
// and named moments kept in the store. All times are local device time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Callback.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"

namespace game {

class TimeManager : public Singleton<TimeManager> {
  public:
    static constexpr std::string_view kTypeName = "TimeManager";
    static constexpr std::string_view TIME_MANAGE_KEY = "TIME_MANAGE_KEY";
    static constexpr std::string_view DAY_TIME = "DAY_TIME";
    // TimeCalculagraph's answer for a start moment still in the future.
    static constexpr int kFutureCoolDown = 1000;

    // While false the tick is frozen (scene loads): no countdown, no refresh.
    bool timeRefreshFlag = true;

    [[nodiscard]] platform::DateTime nowTime() const { return nowTime_; }
    void SetNowTime(platform::DateTime time) { nowTime_ = time; }
    // The midnight ending the day the clock started in; never advanced while running.
    [[nodiscard]] platform::DateTime nextDayTime() const { return nextDayTime_; }
    void SetNextDayTime(platform::DateTime time) { nextDayTime_ = time; }
    // Seconds until the next tick.
    [[nodiscard]] float tickCountdown() const { return tickCountdown_; }

    void Init() override;
    void Awake() override;
    void Update() override;

    // Subscribers of the tick, duplicates allowed; removal takes the first equal one.
    void RegisterAction(const Callback& refresh);
    void RemoveAction(const Callback& refresh);
    [[nodiscard]] std::size_t actionCount() const { return timeRefreshActions_.size(); }

    // True on the first start and whenever today's date is later than the stored "DAY_TIME"
    // date (it is then set to now); a clock set back is no new day.
    bool CheckAndSetNextDay();
    // Time left until nextDayTime, days shown; "00:00" once it has passed.
    [[nodiscard]] std::string GetNextDay() const;

    // "[dd:]hh:mm:ss", each at least two digits; "00:00" for a negative time. Without days
    // the hours are the total hours.
    [[nodiscard]] static std::string SecondToTime(double time, bool isShowDay);
    [[nodiscard]] static std::string SecondToTime(int time, bool isShowDay);

    // Seconds left of a cool-down of `coolTime` started at `lastTime`, from the cached now
    // (refreshed when `lastTime` is later): negative once over, 1000 while the start is ahead.
    int TimeCalculagraph(platform::DateTime lastTime, int coolTime);
    // A start moment that does not parse is logged and answers 0 (cool-down over).
    int TimeCalculagraph(std::string_view time, int coolTime);
    // "0" once the cool-down is over, else its remaining time without days. `space` is unused.
    std::string ShowCoolDownTime(platform::DateTime lastTime, int coolDownTime, std::string_view space = {});

    [[nodiscard]] bool HasTime(std::string_view key) const;
    // Ignored for an empty key; flushes the store at once.
    void SetTime(std::string_view key, platform::DateTime time);
    // Now for an empty key; `fallback` when absent or when the stored text does not parse (logged).
    [[nodiscard]] platform::DateTime GetTime(
        std::string_view key, platform::DateTime fallback = platform::DateTime::MinValue()) const;

  private:
    [[nodiscard]] platform::DateTime Now() const;
    // The stored moment; nullopt when absent or when its text does not parse (logged).
    [[nodiscard]] std::optional<platform::DateTime> ReadStoredTime(std::string_view key) const;
    void StartClock();

    platform::DateTime nowTime_;
    platform::DateTime nextDayTime_;
    CallbackList timeRefreshActions_;
    float tickCountdown_ = 1;
    bool clockStarted_ = false;
};

}  // namespace game
