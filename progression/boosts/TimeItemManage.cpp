/*
 * Builds one boost per valid config record and routes every grant of boost time to it. Other
 * systems reach the boosts through the callbacks set in Wire, while the buttons go through
 * WatchThen, which shows a video and runs the grant only if it was watched. Callbacks that may run
 * later look the manager up again instead of holding a pointer to it, so they do nothing when it
 * is gone.
 */
#include "progression/boosts/TimeItemManage.h"

#include <string>

#include "engine/core/World.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/technology/TechnologyDataManage.h"
#include "services/SDKManager.h"

namespace game {

TimeItemManage::TimeItemManage() {
    ConfigMgr* cfg = ConfigMgr::Instance();
    if (cfg == nullptr) return;
    cfg->Load();
    for (const auto& [key, record] : cfg->timeItems.mDataMap) {
        // The id is later cast straight to TimeItemType, so a value outside the enum's range must
        // not get in.
        if (record.id < static_cast<int>(TimeItemType::Damage) ||
            record.id > static_cast<int>(TimeItemType::AutoMerge)) {
            platform::LogError("timeItems: record " + key + " names no boost; skipped");
            continue;
        }
        // The boost keeps a pointer to this record, so the config map's entry must outlive it.
        attrs.push_back(std::make_unique<TimeItemAttr>(record));
    }
}

TimeItemManage::Events& TimeItemManage::Signals(engine::World& world) {
    return world.Slot<Events>();
}

void TimeItemManage::Wire(engine::World& world) {
    (void)world;
    // Only the address matters: it gives the callback an owner although no manager exists yet.
    static const char kOwner = 0;
    DataManager::RegisterDayRefreshStep(DayRefreshStep::TimeItem,
                                        Callback::Bind(&kOwner, "TimeItemManage.NextDayRefresh", [] {
                                            if (TimeItemManage* boosts = Instance()) boosts->NextDayRefresh();
                                        }));
    if (DataManagerHooks* hooks = DataManager::Hooks()) {
        hooks->timeItemReward = [](TimeItemType type, int seconds) {
            TimeItemManage* boosts = Instance();
            return boosts && boosts->GetReward(type, seconds);
        };
    }
    // A missing manager or boost reads as not running.
    PlayerDataManage::SetBoostQuery([](TimeItemType type) {
        TimeItemManage* boosts = Instance();
        const TimeItemAttr* boost = boosts ? boosts->GetData(type) : nullptr;
        return boost && boost->IsRunning();
    });
}

TimeItemAttr* TimeItemManage::GetData(TimeItemType type) const {
    for (const auto& attr : attrs)
        if (attr->type() == type) return attr.get();
    return nullptr;
}

// A value of 1 does not mean one second: the boost turns it into its configured addOnceTime.
bool TimeItemManage::GetReward(TimeItemType type, int seconds) {
    TimeItemAttr* boost = GetData(type);
    if (boost == nullptr) return false;
    boost->GetReward(seconds);
    return true;
}

// Resets only the grant count; time still running carries over into the new day.
void TimeItemManage::NextDayRefresh() {
    for (const auto& attr : attrs) {
        attr->saveData.activeNum = 0;
        attr->Save();
    }
}

float TimeItemManage::AutoMergeSecondsLeft() const {
    const TimeItemAttr* boost = GetData(TimeItemType::AutoMerge);
    if (boost == nullptr || !boost->IsRunning()) return 0;
    // IsRunning relies on the value of the last tick, so the fresh value can already be zero or
    // below; hence the clamp.
    const int left = boost->GetCoolTime();
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

// The grant must not be empty, since it is called unchecked; done may be. When both run, the grant
// comes first, so done already sees the new time.
void TimeItemManage::WatchThen(TimeItemType type, std::function<void()> grant, Done done) {
    SDKManager* services = SDKManager::Instance();
    if (services == nullptr || GetData(type) == nullptr) {
        platform::LogError("Boost " + std::to_string(static_cast<int>(type)) +
                           ": no video can be shown; no time granted");
        if (done) done(false);
        return;
    }
    services->ShowADS(-static_cast<int>(type),
                      [grant = std::move(grant), done = std::move(done)](bool watched) {
                          if (watched) grant();
                          if (done) done(watched);
                      });
}

void TimeItemManage::WatchForPopup(TimeItemType type, Done done) {
    WatchThen(
        type,
        [type] {
            TimeItemManage* boosts = Instance();
            TimeItemAttr* boost = boosts ? boosts->GetData(type) : nullptr;
            if (boost == nullptr) return;
            // Tested before GetReward raises the count: 4 means this is the fifth grant. Grants
            // from the other buttons advance the same count, but only this path pays diamonds.
            if (boost->saveData.activeNum == TimeItemAttr::kSegments - 1)
                if (DataManager* items = DataManager::Instance())
                    items->CollectData(static_cast<int>(CurrencyType::Diamond), kBonusDiamonds);
            boost->GetReward(boost->cfg ? boost->cfg->addOnceTime : 1);
        },
        std::move(done));
}

void TimeItemManage::WatchForButton(TimeItemType type, Done done) {
    WatchThen(
        type,
        [type] {
            if (TimeItemManage* boosts = Instance()) boosts->GetReward(type, 1);
        },
        std::move(done));
}

void TimeItemManage::WatchForAutoMerge(Done done) {
    WatchThen(
        TimeItemType::AutoMerge,
        [] {
            const TechnologyDataManage* tech = TechnologyDataManage::Instance();
            // Read when the video ends, not at the press, and cut to whole seconds: a bonus of 120
            // grants 720 s in total.
            const int bonus = tech ? static_cast<int>(tech->GetTechnology(Technology::AutoMergeTime)) : 0;
            if (TimeItemManage* boosts = Instance())
                boosts->GetReward(TimeItemType::AutoMerge, kAutoMergeButtonSeconds + bonus);
        },
        std::move(done));
}

}  // namespace game
