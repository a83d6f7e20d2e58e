#pragma once
// The economy world with the store wired in, and shortcuts to the store's entries, balances
// and a payment side that can answer a purchase twice.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/ConfigMgr.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/store/StoreDataManage.h"
#include "progression/store/StoreHooks.h"
#include "sdk/KorvoSDK.h"
#include "tasks_fixture.h"

namespace store_test {

using economy_test::kMorning;

// A payment side that keeps the purchase answers to give them when the test says.
class HeldPayment final : public game::IPayment {
  public:
    std::vector<std::function<void(bool)>>* held;
    explicit HeldPayment(std::vector<std::function<void(bool)>>& h) : held(&h) {}
    void DoCharge(const game::GP_ChargeItem&, bool, int, int, std::function<void(bool)> callback) override {
        held->push_back(std::move(callback));
    }
    std::string GetChargeDetailImmediate(const std::string&) override { return ""; }
};

struct StoreWorld {
    // `beforeStore` runs on the loaded tables before the store is created (bad rows).
    explicit StoreWorld(platform::DateTime now = kMorning,
                        const std::function<void(game::ConfigMgr&)>& beforeStore = {})
        : economy(now, 7, [beforeStore] {
              if (beforeStore) {
                  game::ConfigMgr* cfg = game::ConfigMgr::Instance();
                  cfg->Load();
                  beforeStore(*cfg);
              }
              game::StoreDataManage::Wire(*game::CurrentWorld());
          }) {
        game::StoreHooks& h = game::StoreHooks::Of(economy.world());
        h.showMessage = [this](std::string_view key) { messages.emplace_back(key); };
        h.showPage = [this](std::string_view page) { pages.emplace_back(page); };
        h.showRewardPop = [this] { ++rewardPops; };
    }

    game::StoreDataManage& store() { return *game::StoreDataManage::Instance(); }
    game::StoreAttr& Entry(int id) {
        game::StoreAttr* attr = store().GetDataByStoreId(id);
        EXPECT_NE(attr, nullptr) << "entry " << id;
        return *attr;
    }
    float Count(game::CurrencyType type) { return game::CurrencyDataManage::Instance()->GetCount(type); }
    void SetCount(game::CurrencyType type, float count) {
        game::CurrencyAttr* attr = game::CurrencyDataManage::Instance()->GetData(type);
        attr->SetCount(count);
        attr->Save();
    }
    // Buys and steps until the answer arrives; -1 when none came.
    int BuyNow(game::StoreAttr& attr) {
        int answer = -1;
        attr.Buy([&answer](bool ok) { answer = ok ? 1 : 0; });
        for (int i = 0; i < 8 && answer < 0; ++i) economy.world().Step(economy_test::kFrame);
        return answer;
    }

    economy_test::EconomyWorld economy;
    std::vector<std::string> messages;
    std::vector<std::string> pages;
    int rewardPops = 0;
};

}  // namespace store_test
