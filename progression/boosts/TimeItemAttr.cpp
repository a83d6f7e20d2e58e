/*
 * Keeps one boost's clock as a stored start time plus the total seconds granted since then, and
 * derives the time left from the two. The constructor loads or repairs that record and then
 * subscribes to the clock, whose ticks refresh the cached coolTime and end the boost. Grants
 * change the record and save it at once; ticks write nothing, because the time left can be
 * recomputed from the record.
 */
#include "progression/boosts/TimeItemAttr.h"

#include <algorithm>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/TimeManager.h"
#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/RecorderKey.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/boosts/TimeItemManage.h"

namespace game {

namespace {

platform::DateTime Now() {
    engine::World* world = CurrentWorld();
    return world ? world->clock().Now() : platform::DateTime{};
}

}  // namespace

TimeItemAttr::TimeItemAttr(const TimeItemData& record) : id(record.id), cfg(&record) {
    const std::string key = PlayerSaveTool::KeyWithId(RecorderKey::TIME_ITEM_KEY, id);
    const platform::KeyValueStore* store = PlayerSaveTool::Store();
    if (store && store->HasKey(key))
        saveData = PlayerSaveTool::LoadData<TimeItemSaveData>(RecorderKey::TIME_ITEM_KEY, id);
    if (saveData.startTime.empty()) saveData.startTime = Now().ToString();
    // This check must come before GetCoolTime below, which needs a start time that parses.
    if (!platform::DateTime::Parse(saveData.startTime)) {
        // Read twice a second: correct it once, as a boost long over, rather than log it forever.
        platform::LogError(key + ": start time \"" + saveData.startTime.substr(0, 64) +
                           "\" is no date; the boost is taken as over and written back");
        saveData.startTime = Now().ToString();
        saveData.stayTime = 0;
        PlayerSaveTool::SaveData(RecorderKey::TIME_ITEM_KEY, id, saveData);
    }
    if (TimeManager* clock = TimeManager::Instance())
        clock->RegisterAction(Callback::Of(this, &TimeItemAttr::TimeRefresh));
    coolTime = GetCoolTime();
}

TimeItemAttr::~TimeItemAttr() {
    // The clock outlives the boosts only inside a running world; leave no dangling listener.
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    if (TimeManager* clock = world->FindObjectOfType<TimeManager>(true))
        clock->RemoveAction(Callback::Of(this, &TimeItemAttr::TimeRefresh));
}

int TimeItemAttr::GetCoolTime() const {
    // The result may be negative once the boost is over: 600 s granted and 650 s elapsed give -50
    // in the fallback below.
    if (TimeManager* clock = TimeManager::Instance())
        return clock->TimeCalculagraph(saveData.startTime, saveData.stayTime);
    const std::optional<platform::DateTime> start = platform::DateTime::Parse(saveData.startTime);
    if (!start) return 0;
    const std::int64_t elapsed = Now().TotalSeconds() - start->TotalSeconds();
    if (elapsed < 0) return TimeManager::kFutureCoolDown;
    return static_cast<int>(saveData.stayTime - elapsed);
}

std::string TimeItemAttr::GetCoolTimeStr() const {
    return TimeManager::SecondToTime(GetCoolTime(), false);
}

void TimeItemAttr::GetReward(int _count) {
    // Sent on every damage grant, even while the boost is already running, so listeners must
    // accept a repeated true.
    if (type() == TimeItemType::Damage) SwitchDoubleDamage(true);
    saveData.activeNum += 1;
    // The count runs 1 to 5 and then wraps to 1; 0 occurs only before the first grant after a day
    // refresh.
    if (saveData.activeNum > kSegments) saveData.activeNum = 1;
    if (_count == 1 && cfg) _count = cfg->addOnceTime;

    if (coolTime <= 0) {
        saveData.startTime = Now().ToString();
        saveData.stayTime = _count;
    } else {
        // stayTime counts from startTime, not from now: with 600 granted and 200 elapsed, another
        // 600 makes 1200, which leaves 1000.
        saveData.stayTime += _count;
        // Past the cap the boost restarts with the full five hours, whatever was left.
        if (saveData.stayTime > kMaxStayTime - 1) {
            saveData.stayTime = kMaxStayTime;
            saveData.startTime = Now().ToString();
        }
    }
    coolTime = GetCoolTime();
    Save();
}

void TimeItemAttr::TimeRefresh() {
    // Zero marks an end already handled, so the off signal goes out once. A boost that ran out
    // while the game was closed loads with a negative value and still passes here on its first
    // tick.
    if (coolTime == 0) return;
    coolTime = GetCoolTime();
    if (coolTime > 0) return;
    coolTime = 0;
    if (type() == TimeItemType::Damage) SwitchDoubleDamage(false);
}

void TimeItemAttr::Save() const {
    PlayerSaveTool::SaveData(RecorderKey::TIME_ITEM_KEY, id, saveData);
}

void TimeItemAttr::SwitchDoubleDamage(bool on) const {
    if (engine::World* world = CurrentWorld()) TimeItemManage::Signals(*world).doubleDamage.Emit(on);
}

}  // namespace game
