#pragma once
// The payment platforms: the editor answers at once, the Android one sends each purchase to
// the store's class and hears back through its own receiver. The base keeps the money totals.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "sdk/JavaClass.h"
#include "sdk/SdkTypes.h"

namespace game {

using ChargeCallback = std::function<void(bool)>;

class IPayment {
  public:
    virtual ~IPayment() = default;
    // Registers the products with the store.
    virtual void doInit() {}
    // Buys `item`; `callback` hears exactly once whether the purchase succeeded.
    virtual void DoCharge(const GP_ChargeItem& item, bool isBuyItem, int itemIdFor, int consumePath,
                          ChargeCallback callback) = 0;
    // The subscriptions of `chargeIds` still valid; none when the store cannot tell.
    virtual void CheckMulMonthValidate(const std::vector<int>& chargeIds,
                                       std::function<void(std::optional<std::vector<int>>)> callback);
    // The store's cached details of product `cid` as JSON text; "" when it has none.
    virtual std::string GetChargeDetailImmediate(const std::string& cid) = 0;
    // The store's details of several charge ids, by charge id; none when it cannot tell.
    virtual void GetChargesDetail(const std::vector<int>& chargeIds,
                                  std::function<void(std::optional<std::map<int, SkuDetails>>)> callback);
    virtual void upgardeChargeTo(int chargeIdNew, int chargeIdOld, int itemIdFor, int consumePath,
                                 ChargeCallback callback);
    // Asks the store to report again the orders it charged for that the game never confirmed.
    virtual void RestorePurchases() {}
    // Tells the store that the game delivered `orderId`.
    virtual void ConsumeOrder(const std::string& /*orderId*/) {}

    [[nodiscard]] static float TotalPay();
    static void SetTotalPay(float value);
    [[nodiscard]] static float TodayPay();
    static void SetTodayPay(float value);
    // Adds a paid amount to both totals (each write flushed).
    static void AddPaid(float amount);
    // Today as year-month-day with plain integers ("2026-3-5").
    [[nodiscard]] static std::string GetCurrentDay();
    [[nodiscard]] static platform::Json getPayDic(const GP_ChargeItem& item);
    [[nodiscard]] static std::string getPayData(const GP_ChargeItem& item);
    static void printNotImpl(std::string_view method);
};

class Payment_Editor final : public IPayment {
  public:
    bool chargeResult = true;  // what every purchase answers
    void DoCharge(const GP_ChargeItem&, bool, int, int, ChargeCallback callback) override {
        if (callback) callback(chargeResult);
    }
    std::string GetChargeDetailImmediate(const std::string&) override { return {}; }
};

class Payment_GP final : public IPayment {
  public:
    static constexpr std::string_view kClassName = "com.games.gp.sdks.pay.Payment";

    void doInit() override;
    void DoCharge(const GP_ChargeItem& item, bool isBuyItem, int itemIdFor, int consumePath,
                  ChargeCallback callback) override;
    void CheckMulMonthValidate(const std::vector<int>& chargeIds,
                               std::function<void(std::optional<std::vector<int>>)> callback) override;
    void upgardeChargeTo(int chargeIdNew, int chargeIdOld, int itemIdFor, int consumePath,
                         ChargeCallback callback) override;
    std::string GetChargeDetailImmediate(const std::string& cid) override;
    void GetChargesDetail(const std::vector<int>& chargeIds,
                          std::function<void(std::optional<std::map<int, SkuDetails>>)> callback) override;
    void RestorePurchases() override;
    void ConsumeOrder(const std::string& orderId) override;

  private:
    std::optional<JavaClass> mJava;
};

}  // namespace game
