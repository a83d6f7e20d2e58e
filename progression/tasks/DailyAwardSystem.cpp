/*
 * Leads the player through the sign-in awards in table order. DayRefresh, run by the day-refresh
 * step that Wire registers, opens the first step that is not Got; Claim takes the open step and
 * either pays it or names a box. Each change of state is saved at once, and no method here takes a
 * step back out of Got, so once all are Got nothing more opens.
 */
#include "progression/tasks/DailyAwardSystem.h"

#include "engine/core/World.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/RecorderKey.h"
#include "progression/items/DataManager.h"

namespace game {

void DailyAwardAttr::Save() const {
    PlayerSaveTool::SaveData(RecorderKey::DAILY_AWARD_KEY, id, saveData);
}

DailyAwardSystem::DailyAwardSystem() {
    ConfigMgr* cfg = ConfigMgr::Instance();
    if (cfg == nullptr) return;
    cfg->Load();
    for (const auto& [key, record] : cfg->dailyAwards.mDataMap) {
        auto award = std::make_unique<DailyAwardAttr>();
        award->id = record.id;
        award->cfg = &record;
        award->saveData =
            PlayerSaveTool::LoadData<DailyAwardSaveData>(RecorderKey::DAILY_AWARD_KEY, record.id);
        dailyAwardAttrs.push_back(std::move(award));
    }
}

void DailyAwardSystem::Wire(engine::World& world) {
    (void)world;
    static const char kOwner = 0;
    DataManager::RegisterDayRefreshStep(DayRefreshStep::DailyAward,
                                        Callback::Bind(&kOwner, "DailyAwardSystem.DayRefresh", [] {
                                            if (DailyAwardSystem* awards = Instance()) awards->DayRefresh();
                                        }));
}

void DailyAwardSystem::DayRefresh() {
    for (const auto& award : dailyAwardAttrs) {
        // Missed days do not pile up: with steps 1 and 2 Got and step 3 still uncollected, the
        // next day sets step 3 to CanGet again and leaves step 4 alone.
        if (award->saveData.state == DailyAwardState::Got) continue;
        award->saveData.state = DailyAwardState::CanGet;
        award->Save();
        return;
    }
}

bool DailyAwardSystem::CheckCanGet() const {
    for (const auto& award : dailyAwardAttrs)
        if (award->saveData.state == DailyAwardState::CanGet) return true;
    return false;
}

// Only marks the step and saves it; the payment is made in Claim.
void DailyAwardSystem::GetAward(DailyAwardAttr& attr) {
    attr.saveData.state = DailyAwardState::Got;
    attr.Save();
}

DailyAwardClaim DailyAwardSystem::Claim() {
    DailyAwardClaim claim;
    for (const auto& award : dailyAwardAttrs) {
        if (award->saveData.state != DailyAwardState::CanGet) continue;
        // The step is saved as Got before anything is paid, so another Claim cannot find it again.
        GetAward(*award);
        claim.award = award.get();
        break;
    }
    if (claim.award == nullptr || claim.award->cfg == nullptr) return claim;
    const int awardID = claim.award->cfg->awardID;
    if (awardID == static_cast<int>(CurrencyType::SuperBox)) {
        claim.box = BoxType::ADS;
    } else if (awardID == static_cast<int>(CurrencyType::ClassicBox)) {
        claim.box = BoxType::Normal;
    } else if (DataManager* items = DataManager::Instance()) {
        items->CollectData(awardID, claim.award->cfg->awardCount);
    }
    return claim;
}

}  // namespace game
