/*
 * Works out day roll-over, countdown and cool-down texts mostly from a cached moment, nowTime_,
 * rather than from a fresh clock reading. StartClock fills that moment and the coming midnight,
 * Update renews it on each tick before the subscribers run, and TimeCalculagraph renews it early
 * when a start moment lies beyond it. CheckAndSetNextDay reads the clock directly. Named moments
 * travel as date-time text through the world's key-value store, under keys that share one prefix.
 */
#include "foundation/TimeManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/World.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace game {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Decimal with at least two digits ("D2": 5 -> "05", 123 -> "123").
std::string D2(std::int64_t value) {
    std::string text = std::to_string(value);
    return value >= 0 && value < 10 ? "0" + text : text;
}

// Days below 1 are left out with their colon: 1, 2, 3, 4 gives "01:02:03:04", while 0, 2, 3, 4
// gives "02:03:04".
std::string JoinTime(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    std::string out;
    if (days >= 1) out = D2(days) + ":";
    return out + D2(hours) + ":" + D2(minutes) + ":" + D2(seconds);
}

int ClampToInt(std::int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Prefix and key are joined without a separator, so "DAY_TIME" is stored under
// "TIME_MANAGE_KEYDAY_TIME". Changing the prefix would leave moments already saved unfound.
std::string StoreKey(std::string_view key) {
    return std::string(TimeManager::TIME_MANAGE_KEY) + std::string(key);
}

}  // namespace

platform::DateTime TimeManager::Now() const {
    return world().clock().Now();
}

// One reading feeds both fields, so the midnight belongs to the same day as nowTime_ even when the
// call falls on a day change.
void TimeManager::StartClock() {
    nowTime_ = Now();
    nextDayTime_ = nowTime_.Date().AddSeconds(kSecondsPerDay);
    clockStarted_ = true;
}

// A TimeManager placed in a scene is not Init-ed; its clock starts when it wakes.
void TimeManager::Awake() {
    if (!clockStarted_) StartClock();
}

void TimeManager::Init() {
    Singleton<TimeManager>::Init();
    StartClock();
}

void TimeManager::Update() {
    if (!timeRefreshFlag) return;
    // The frame that takes the countdown below zero only subtracts; the tick comes on the next
    // one. From 0.01 with a frame of 0.016 it drops to -0.006, and the following Update fires and
    // starts again at 1.
    if (tickCountdown_ >= 0) {
        const engine::Time& time = world().time();
        // Paused (time scale 0): count real time, so countdown labels keep moving.
        tickCountdown_ -= time.timeScale != 0 ? time.deltaTime : time.unscaledDeltaTime;
        return;
    }
    tickCountdown_ = 1;
    // Renewed before the callbacks, so subscribers that build texts from nowTime_ see the new
    // second.
    nowTime_ = Now();
    timeRefreshActions_.Invoke();
}

void TimeManager::RegisterAction(const Callback& refresh) {
    timeRefreshActions_.Add(refresh);
}

void TimeManager::RemoveAction(const Callback& refresh) {
    timeRefreshActions_.Remove(refresh);
}

bool TimeManager::CheckAndSetNextDay() {
    const platform::DateTime now = Now();
    // Whole dates compared: a clock set back to an earlier date must not re-run the daily resets.
    if (std::optional<platform::DateTime> stored = ReadStoredTime(DAY_TIME)) {
        const std::int64_t daysAhead =
            (stored->Date().TotalSeconds() - now.Date().TotalSeconds()) / kSecondsPerDay;
        // Two or more days ahead is overruled and falls through to the write below; 0 or 1 day
        // ahead answers false; a stored day in the past gives a negative count and also falls
        // through.
        if (daysAhead > 1) {
            // A clock once set ahead would otherwise hold every daily reset until that date.
            platform::LogError("DAY_TIME: the stored day " + stored->ToString() + " is " +
                               std::to_string(daysAhead) + " days ahead of today " + now.ToString() +
                               "; taken as a clock error, today is used");
        } else if (daysAhead >= 0) {
            return false;
        }
    }
    // Writing the day makes true a one-time answer: a second call on the same date finds 0 days
    // ahead and returns false.
    SetTime(DAY_TIME, now);
    return true;
}

std::string TimeManager::GetNextDay() const {
    return SecondToTime(static_cast<double>(nextDayTime_.TotalSeconds() - nowTime_.TotalSeconds()), true);
}

std::string TimeManager::SecondToTime(double time, bool isShowDay) {
    if (!(time >= 0)) return "00:00";  // NaN too
    // Keeps the conversions to int64 in range, infinity included; converting a larger double would
    // be undefined.
    time = std::min(time, 1e15);
    auto whole = [](double v) { return static_cast<std::int64_t>(std::trunc(v)); };
    std::int64_t days = whole(time / 86400);
    std::int64_t hours = whole(std::fmod(time, 86400) / 3600);
    const std::int64_t minutes = whole(std::fmod(time, 3600) / 60);
    const std::int64_t seconds = whole(std::fmod(time, 60));
    // 90061 seconds read "01:01:01:01" with days and "25:01:01" without.
    if (!isShowDay) {
        hours = whole(time / 3600);
        days = 0;
    }
    return JoinTime(days, hours, minutes, seconds);
}

std::string TimeManager::SecondToTime(int time, bool isShowDay) {
    if (time < 0) return "00:00";
    std::int64_t days = time / 86400;
    std::int64_t hours = (time % 86400) / 3600;
    if (!isShowDay) {
        hours = time / 3600;
        days = 0;
    }
    return JoinTime(days, hours, (time % 3600) / 60, time % 60);
}

int TimeManager::TimeCalculagraph(platform::DateTime lastTime, int coolTime) {
    // The cached moment can lag behind a cool-down that has just begun, so it is renewed before
    // the start is judged to be in the future.
    if (lastTime > nowTime_) nowTime_ = Now();
    const std::int64_t elapsed = nowTime_.TotalSeconds() - lastTime.TotalSeconds();
    if (elapsed < 0) return kFutureCoolDown;
    // Subtracted in 64 bits, then clamped: a cool-down of 300 after 120 seconds leaves 180, and a
    // start many decades back stops at INT_MIN instead of wrapping.
    return ClampToInt(static_cast<std::int64_t>(coolTime) - elapsed);
}

int TimeManager::TimeCalculagraph(std::string_view time, int coolTime) {
    std::optional<platform::DateTime> last = platform::DateTime::Parse(time);
    if (!last) {
        platform::LogError("TimeCalculagraph: \"" + std::string(time) +
                           "\" is no date-time; the cool-down counts as over");
        return 0;
    }
    return TimeCalculagraph(*last, coolTime);
}

std::string TimeManager::ShowCoolDownTime(platform::DateTime lastTime, int coolDownTime,
                                          std::string_view /*space*/) {
    // Exactly 0 left still shows "00:00:00"; only a negative rest shows "0". A start in the future
    // shows "00:16:40", from the 1000 of kFutureCoolDown.
    const int remaining = TimeCalculagraph(lastTime, coolDownTime);
    return remaining < 0 ? "0" : SecondToTime(remaining, false);
}

bool TimeManager::HasTime(std::string_view key) const {
    return world().store().HasKey(StoreKey(key));
}

void TimeManager::SetTime(std::string_view key, platform::DateTime time) {
    if (key.empty()) return;
    platform::KeyValueStore& store = world().store();
    store.SetString(StoreKey(key), time.ToString());
    store.Save();
}

// Presence is tested first, so an absent key stays silent and only text that fails to parse is
// logged.
std::optional<platform::DateTime> TimeManager::ReadStoredTime(std::string_view key) const {
    const std::string storeKey = StoreKey(key);
    const platform::KeyValueStore& store = world().store();
    if (!store.HasKey(storeKey)) return std::nullopt;
    const std::string text = store.GetString(storeKey);
    std::optional<platform::DateTime> time = platform::DateTime::Parse(text);
    if (!time)
        platform::LogError(storeKey + " holds \"" + text + "\", which is no date-time; read as absent");
    return time;
}

platform::DateTime TimeManager::GetTime(std::string_view key, platform::DateTime fallback) const {
    if (key.empty()) return Now();
    return ReadStoredTime(key).value_or(fallback);
}

}  // namespace game
