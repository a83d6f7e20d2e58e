#pragma once
// The SDK's payment component: resolves charge ids through the charge configuration, applies
// the country check, and hands purchases to the payment platform.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/payment/IPayment.h"

namespace game {

class Payment {
  public:
    void Init();
    // An unknown charge id answers false (logged): nothing can be bought without a product.
    void DoCharge(int chargeId, bool isBuyItem, int itemIdFor, int consumePath, ChargeCallback callback);
    void DoCharge(const GP_ChargeItem& item, bool isBuyItem, int itemIdFor, int consumePath,
                  ChargeCallback callback);
    [[nodiscard]] std::string GetChargeDetailImmediate(const std::string& cid);
    void GetChargesDetail(const std::vector<int>& chargeIds,
                          std::function<void(std::optional<std::map<int, SkuDetails>>)> callback);
    void CheckMulMonthValidate(const std::vector<int>& chargeIds,
                               std::function<void(std::optional<std::vector<int>>)> callback);
    void upgardeChargeTo(int chargeIdNew, int chargeIdOld, int itemIdFor, int consumePath,
                         ChargeCallback callback);
    void RestorePurchases();
    void ConsumeOrder(const std::string& orderId);
    [[nodiscard]] float TotalPay() const { return IPayment::TotalPay(); }
    [[nodiscard]] float TodayPay() const { return IPayment::TodayPay(); }
};

}  // namespace game
