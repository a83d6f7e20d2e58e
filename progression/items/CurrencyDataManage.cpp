/*
 * Builds one CurrencyAttr per record of the currency table, loads its count and settles prices
 * against those counts. A normal price is checked and deducted at once, while a video price goes
 * to a service kept in a slot of the current world and is answered through the callback.
 */
#include "progression/items/CurrencyDataManage.h"

#include <string>

#include "foundation/config/ConfigMgr.h"
#include "foundation/save/PlayerSaveTool.h"
#include "platform/Log.h"

namespace game {

namespace {

struct VideoSlot {
    CurrencyDataManage::RewardedVideo video;
};

}  // namespace

CurrencyDataManage::CurrencyDataManage() {
    if (ConfigMgr* cfg = ConfigMgr::Instance()) {
        for (const auto& [key, record] : cfg->currencies.mDataMap) {
            // The attribute keeps a pointer into the table's map, so the records must outlive this
            // manager.
            auto attr = std::make_unique<CurrencyAttr>(record.id, &record);
            attr->Load();
            currencyAttrs.push_back(std::move(attr));
        }
    }
    // The grant has to follow the loading loop, because GetReward adds to the loaded count and
    // saves the sum.
    if (PlayerSaveTool::LoadInitFirst(CurrencyAttr::kSaveKey)) {
        if (CurrencyAttr* gold = GetData(CurrencyType::Coin))
            gold->GetReward(kStartingGold);
        else
            platform::LogError("CfgCurrency has no gold (8192): no starting gold");
        PlayerSaveTool::SaveInitFirst(CurrencyAttr::kSaveKey);
    }
}

CurrencyAttr* CurrencyDataManage::GetData(int id) const {
    for (const auto& attr : currencyAttrs)
        if (attr->id == id) return attr.get();
    return nullptr;
}

float CurrencyDataManage::GetCount(CurrencyType type) const {
    const CurrencyAttr* attr = GetData(type);
    return attr ? attr->Count() : 0.0f;
}

bool CurrencyDataManage::ReduceData(CurrencyType type, int reduceNum, std::function<void(bool)> callback,
                                    int /*itemfor*/) {
    if (type == CurrencyType::ADS) {
        engine::World* world = CurrentWorld();
        const RewardedVideo* video = world ? &world->Slot<VideoSlot>().video : nullptr;
        if (video && *video) {
            (*video)(reduceNum, std::move(callback));
        } else {
            platform::LogError("No rewarded video service: the video price " + std::to_string(reduceNum) +
                               " counts as not watched");
            if (callback) callback(false);
        }
        return false;
    }
    bool paid = false;
    if (CurrencyAttr* attr = GetData(type)) {
        // A balance equal to the price is enough: 100 gold pays a price of 100 and leaves 0.
        if (attr->Count() >= static_cast<float>(reduceNum)) {
            attr->Reduce(reduceNum);
            paid = true;
        }
    } else {
        platform::LogError("ReduceData: no currency " + std::to_string(static_cast<int>(type)));
    }
    // The callback runs after Reduce has saved and notified, so it already sees the lowered
    // balance.
    if (callback) callback(paid);
    return paid;
}

void CurrencyDataManage::SetRewardedVideo(RewardedVideo video) {
    if (engine::World* world = CurrentWorld()) world->Slot<VideoSlot>().video = std::move(video);
}

}  // namespace game
