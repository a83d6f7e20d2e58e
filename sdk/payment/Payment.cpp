/*
 * Runs purchases, subscription checks and price queries against the store's Java class, and keeps
 * the money totals. Payment picks the platform object and, for purchases, first applies the
 * product and country checks. Payment_GP then creates a receiver under a unique name, sets its
 * handlers and passes that name along with the request, so the answer arrives later through the
 * receiver. A successful purchase adds to the stored totals before the caller is told. doInit has
 * to run first, because without the Java class purchases fail and queries find nothing.
 */
#include "sdk/payment/Payment.h"

#include <charconv>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "sdk/KorvoControl.h"
#include "sdk/KorvoSDK.h"
#include "sdk/QavPayConfig.h"
#include "sdk/receivers/SdkReceivers.h"

namespace game {

namespace {

// The pay data of every known charge id among `chargeIds`, and a receiver name unique to
// this ask (the ids' digest and the moment).
struct ChargeListAsk {
    // An array of texts, each itself a serialised JSON object, so the reader has to parse twice.
    platform::Json list;
    std::string receiverName;
};

// Ids without a product are left out of the list but still count in the digest. The comma after
// each id keeps different lists apart: 1,23 and 12,3 would otherwise both become "123".
ChargeListAsk PrepareChargeList(std::string_view prefix, const std::vector<int>& chargeIds) {
    engine::World* world = CurrentWorld();
    QavPayConfig* config = world ? QavPayConfig::getInstance(*world) : nullptr;
    ChargeListAsk ask{platform::Json::array(), {}};
    std::string idsText;
    for (int id : chargeIds) {
        idsText += std::to_string(id) + ",";
        if (std::optional<GP_ChargeItem> item = config ? config->GetPayItem(id) : std::nullopt)
            ask.list.push_back(IPayment::getPayData(*item));
    }
    // The digest depends only on the ids, so the ticks are what separate two asks about the same
    // list.
    ask.receiverName = std::string(prefix) + platform::Md5Hex(idsText) + std::to_string(NowTicks());
    return ask;
}

// Asks the Java side's `method` about `chargeIds`. An empty answer or a failure answers
// nothing found; `read` turns any other answer into the result, or nullopt to ignore it.
template <class T>
void AskAboutCharges(const JavaClass* java, const std::string& method, const std::vector<int>& chargeIds,
                     std::function<void(std::optional<T>)> callback,
                     std::function<std::optional<T>(const std::string&)> read) {
    // Both handlers need the same callback and only one can own a moved function, so it is shared
    // between them.
    auto answer = std::make_shared<decltype(callback)>(std::move(callback));
    if (!java) {
        if (*answer) (*answer)(std::nullopt);
        return;
    }
    const ChargeListAsk ask = PrepareChargeList(method + "_", chargeIds);
    QavPayCallback* receiver = CreateReceiver<QavPayCallback>(ask.receiverName);
    if (receiver == nullptr) return;
    receiver->onSuccess = [answer, read = std::move(read)](const std::string& text) {
        if (!*answer) return;
        // An empty text is an answer in its own right, nothing found, and never reaches the
        // reader.
        if (text.empty()) {
            (*answer)(std::nullopt);
            return;
        }
        if (std::optional<T> result = read(text)) (*answer)(std::move(result));
    };
    receiver->onFail = [answer](const std::string&, const std::string&) {
        if (*answer) (*answer)(std::nullopt);
    };
    // Called last, so the handlers are in place even if an answer comes while the call is still
    // running. The receiver name tells the Java side where to send it.
    java->Call(method, {platform::DumpJson(ask.list), ask.receiverName});
}

std::string TotalPayKey() {
    return platform::Md5Hex("TotalPay_");
}

// The day is part of the key, so the daily total needs no reset: on a new day the key has not been
// written yet and reads 0. On 5 March 2026 it ends in "2026-3-5".
std::string TodayPayKey() {
    return platform::Md5Hex("TodayPay_") + IPayment::GetCurrentDay();
}

// There is no default case, so a compiler that warns about unhandled enumerators can point here
// when a store is added. The final return covers a number outside the enum.
std::string_view StoreCode(EnumChargeType type) {
    switch (type) {
        case EnumChargeType::GooglePlay:
            return "gp";
        case EnumChargeType::MI:
            return "mi";
        case EnumChargeType::OPPO:
            return "oppo";
        case EnumChargeType::HUAWEI:
            return "huawei";
        case EnumChargeType::SAMSUNG:
            return "samsung";
        case EnumChargeType::VIVO:
            return "vivo";
    }
    return "";
}

std::string JsonList(const std::vector<std::string>& items) {
    platform::Json list = platform::Json::array();
    for (const std::string& s : items) list.push_back(s);
    return platform::DumpJson(list);
}

}  // namespace

// The base still answers, so a caller waiting on a platform without this query is not left
// hanging.
void IPayment::CheckMulMonthValidate(const std::vector<int>&,
                                     std::function<void(std::optional<std::vector<int>>)> callback) {
    printNotImpl("CheckMulMonthValidate");
    if (callback) callback(std::nullopt);
}

void IPayment::GetChargesDetail(const std::vector<int>&,
                                std::function<void(std::optional<std::map<int, SkuDetails>>)> callback) {
    printNotImpl("GetChargesDetail");
    if (callback) callback(std::nullopt);
}

// A platform that cannot upgrade answers with failure, after logging the gap.
void IPayment::upgardeChargeTo(int, int, int, int, ChargeCallback callback) {
    printNotImpl("upgardeChargeTo");
    if (callback) callback(false);
}

float IPayment::TotalPay() {
    engine::World* world = CurrentWorld();
    return world ? world->store().GetFloat(TotalPayKey(), 0) : 0.0f;
}

// Replaces the whole total; use AddPaid to add to it. Without a world the value is dropped.
void IPayment::SetTotalPay(float value) {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    world->store().SetFloat(TotalPayKey(), value);
    world->store().Save();
}

float IPayment::TodayPay() {
    engine::World* world = CurrentWorld();
    return world ? world->store().GetFloat(TodayPayKey(), 0) : 0.0f;
}

void IPayment::SetTodayPay(float value) {
    engine::World* world = CurrentWorld();
    if (world == nullptr) return;
    world->store().SetFloat(TodayPayKey(), value);
    world->store().Save();
}

// Reads, adds and writes each total in turn: with 2 paid today and 10 overall, an amount of 5
// gives 7 and 15. A negative amount lowers both, which can happen when upgardeChargeTo moves to a
// cheaper product.
void IPayment::AddPaid(float amount) {
    SetTodayPay(TodayPay() + amount);
    SetTotalPay(TotalPay() + amount);
}

// Months and days are not padded. The text is part of the key for today's total, so a changed
// format would lose sight of what was already paid that day. Without a world it is built from a
// default date.
std::string IPayment::GetCurrentDay() {
    engine::World* world = CurrentWorld();
    const platform::DateTime now = world ? world->clock().Now() : platform::DateTime{};
    return std::to_string(now.year) + "-" + std::to_string(now.month) + "-" + std::to_string(now.day);
}

// "code" holds the chargeName, the same text DoCharge later compares with the product named in the
// store's answer. The charge id and price travel as text, the month flag as 1 or 0: charge 3 at
// 0.99f gives "cId":"3" and "price":"0.99".
platform::Json IPayment::getPayDic(const GP_ChargeItem& item) {
    platform::Json dic = platform::Json::object();
    dic["cId"] = std::to_string(item.chargeIndex);
    dic["month"] = item.isMonth ? 1 : 0;
    dic["type"] = std::string(StoreCode(item.mType));
    dic["code"] = item.chargeName;
    dic["price"] = FloatText(item.chargeAmount);
    dic["name"] = item.chargeDesc;
    return dic;
}

std::string IPayment::getPayData(const GP_ChargeItem& item) {
    return platform::DumpJson(getPayDic(item));
}

void IPayment::printNotImpl(std::string_view method) {
    PrintNotImpl(method, KorvoControl::mPlat());
}

// Finds the Java class the other methods depend on, then registers the products in two lists,
// one-time and monthly. Without a configuration both lists are sent empty.
void Payment_GP::doInit() {
    platform::LogInfo("Try init Payment");
    mJava = JavaClass::Find(KorvoControl::Bridge(), kClassName);
    if (!mJava) return;
    platform::LogInfo("Try init Payment 1");
    engine::World* world = CurrentWorld();
    QavPayConfig* config = world ? QavPayConfig::getInstance(*world) : nullptr;
    const std::vector<std::string> normal =
        config ? config->getAllCharges(false) : std::vector<std::string>{};
    platform::LogInfo("Try init Payment 2");
    const std::vector<std::string> monthly =
        config ? config->getAllCharges(true) : std::vector<std::string>{};
    platform::LogInfo("Try init Payment 3");
    // Text arrays travel as JSON array texts.
    mJava->Call("setProducts", {JsonList(normal), JsonList(monthly)});
    platform::LogInfo("Try init Payment 4");
}

// Whatever stops the request before it reaches the store is reported as a failed purchase straight
// away. After that the answer comes from the receiver's handlers.
void Payment_GP::DoCharge(const GP_ChargeItem& item, bool isBuyItem, int itemIdFor, int consumePath,
                          ChargeCallback callback) {
    // Shared because the success and failure handlers each hold a copy of report; an empty
    // callback is tolerated.
    auto answer = std::make_shared<ChargeCallback>(std::move(callback));
    auto report = [answer](bool ok) {
        if (*answer) (*answer)(ok);
    };
    if (!mJava) {
        platform::LogTrace(platform::LogLevel::Error,
                           "DoCharge: the store is not on this device; the purchase fails");
        report(false);
        return;
    }
    // The ticks keep two purchases of the same product apart, so each answer finds its own
    // receiver.
    const std::string name =
        "QavPayCallback_" + std::to_string(NowTicks()) + "DoCharge_" + std::to_string(item.chargeIndex);
    QavPayCallback* receiver = CreateReceiver<QavPayCallback>(name);
    if (receiver == nullptr) {
        report(false);
        return;
    }
    // The item is captured by value because the answer can come after this method has returned,
    // when a reference would no longer be valid.
    receiver->onSuccess = [item, isBuyItem, itemIdFor, consumePath, report](const std::string& goodsId) {
        if (goodsId != item.chargeName) {
            // Only the product that was asked for is paid: a success for another is no answer to this one.
            platform::LogTrace(platform::LogLevel::Error, "Pay OnSuccess names product \"" + goodsId +
                                                              "\" but \"" + item.chargeName +
                                                              "\" was bought; refused and not paid");
            report(false);
            return;
        }
        // Added before the callback runs, so a caller that reads the totals there already sees
        // this purchase. The payment log follows once the caller has been told.
        AddPaid(item.chargeAmount);
        report(true);
        KorvoSDK::SendPaymentLog(isBuyItem, item.chargeIndex, itemIdFor, consumePath);
    };
    // The failure details are not passed on; the caller learns only that the purchase failed.
    receiver->onFail = [report](const std::string&, const std::string&) { report(false); };
    const std::string text = getPayData(item);
    platform::LogTrace(platform::LogLevel::Error, "s=" + text);
    // The month flag is sent on its own as well as inside the text.
    mJava->Call("Buy", {text, item.isMonth, name});
}

// Answers directly, without a receiver, and gives an empty text when the class or the details are
// absent.
std::string Payment_GP::GetChargeDetailImmediate(const std::string& cid) {
    if (!mJava) return {};
    return mJava->CallString("getChargeDetailImmediate", {cid}, "");
}

void Payment_GP::GetChargesDetail(const std::vector<int>& chargeIds,
                                  std::function<void(std::optional<std::map<int, SkuDetails>>)> callback) {
    AskAboutCharges<std::map<int, SkuDetails>>(
        mJava ? &*mJava : nullptr, "GetChargesDetail", chargeIds, std::move(callback),
        [](const std::string& text) -> std::optional<std::map<int, SkuDetails>> {
            const std::optional<platform::Json> json = platform::ParseJson(text);
            if (!json || !json->is_object()) {
                platform::LogTrace(platform::LogLevel::Error,
                                   "GetChargesDetail: the answer is no JSON object; ignored");
                return std::nullopt;
            }
            std::map<int, SkuDetails> details;
            // The member names of the answer are ignored; each entry is filed under the charge
            // index in its own details, and a later entry with the same index replaces the earlier
            // one. Members that are not objects are passed over, so the map may end up empty,
            // which differs from the nullopt of an unreadable answer.
            for (auto it = json->begin(); it != json->end(); ++it) {
                if (!it.value().is_object()) continue;
                if (std::optional<SkuDetails> d = SkuDetails::FromJson(platform::DumpJson(it.value())))
                    details[d->mChargeIndex] = *d;
            }
            return details;
        });
}

void Payment_GP::CheckMulMonthValidate(const std::vector<int>& chargeIds,
                                       std::function<void(std::optional<std::vector<int>>)> callback) {
    AskAboutCharges<std::vector<int>>(
        mJava ? &*mJava : nullptr, "CheckMulMonthValidate", chargeIds, std::move(callback),
        [](const std::string& text) -> std::optional<std::vector<int>> {
            std::vector<int> valid;
            std::size_t start = 0;
            // The comparison includes the end of the text, so an empty part after a final bar is
            // examined too: "3|" gives 3 and logs one empty part. The loop then ends, because
            // start moves one past the size.
            while (start <= text.size()) {
                std::size_t cut = text.find('|', start);
                if (cut == std::string::npos) cut = text.size();
                int id = 0;
                const char* first = text.data() + start;
                const char* last = text.data() + cut;
                // The whole part has to be a number that fits an int. "3|7x|9" gives 3 and 9, and
                // "7x" is logged instead of being read as 7.
                if (const auto [end, ec] = std::from_chars(first, last, id); ec == std::errc{} && end == last)
                    valid.push_back(id);
                else
                    platform::LogTrace(
                        platform::LogLevel::Error,
                        "CheckMulMonthValidate: \"" + std::string(first, last) + "\" is no charge id");
                start = cut + 1;
            }
            return valid;
        });
}

// Moves a subscription from one product to another. Both products are resolved first, since the
// totals need both prices and the store needs both descriptions.
void Payment_GP::upgardeChargeTo(int chargeIdNew, int chargeIdOld, int itemIdFor, int consumePath,
                                 ChargeCallback callback) {
    auto answer = std::make_shared<ChargeCallback>(std::move(callback));
    auto report = [answer](bool ok) {
        if (*answer) (*answer)(ok);
    };
    const std::optional<GP_ChargeItem> next = KorvoSDK::getChargeInfo(chargeIdNew);
    const std::optional<GP_ChargeItem> old = KorvoSDK::getChargeInfo(chargeIdOld);
    // Checked before a receiver is created, so a request that cannot be sent leaves none behind.
    if (!mJava || !next || !old) {
        platform::LogTrace(platform::LogLevel::Error,
                           "upgardeChargeTo: the store or one of the charges is missing");
        report(false);
        return;
    }
    const std::string name = "upgardeChargeTo_" + std::to_string(chargeIdNew) + "_" +
                             std::to_string(chargeIdOld) + "_" + std::to_string(NowTicks());
    QavPayCallback* receiver = CreateReceiver<QavPayCallback>(name);
    if (receiver == nullptr) {
        report(false);
        return;
    }
    receiver->onSuccess = [next = *next, old = *old, itemIdFor, consumePath, report](const std::string&) {
        // Only the difference counts as paid: going from a price of 5 to 8 adds 3 to both totals.
        AddPaid(next.chargeAmount - old.chargeAmount);
        report(true);
        KorvoSDK::SendPaymentLog(true, next.chargeIndex, itemIdFor, consumePath);
    };
    receiver->onFail = [report](const std::string&, const std::string&) { report(false); };
    const std::string oldText = getPayData(*old);
    const std::string newText = getPayData(*next);
    platform::LogInfo("chargeNew=" + newText);
    platform::LogInfo("chargeOld=" + oldText);
    // The old product comes first here, the reverse of this method's own parameter order.
    mJava->Call("upgradeMonthCharge", {oldText, newText, name});
}

// Creates no receiver and returns nothing, so the caller cannot tell from this call whether any
// order was found.
void Payment_GP::RestorePurchases() {
    if (!mJava) {
        platform::LogTrace(platform::LogLevel::Error, "RestorePurchases: the store is not on this device");
        return;
    }
    mJava->Call("restorePurchases");
}

// Does nothing without the Java class, and unlike RestorePurchases it does not log that.
void Payment_GP::ConsumeOrder(const std::string& orderId) {
    if (mJava) mJava->Call("consumeOrder", {orderId});
}

void Payment::Init() {
    if (IPayment* impl = KorvoControl::getPayImpl()) impl->doInit();
}

// Resolves the id to a product and goes on to the overload below, so both ways of buying pass the
// same country check.
void Payment::DoCharge(int chargeId, bool isBuyItem, int itemIdFor, int consumePath,
                       ChargeCallback callback) {
    const std::optional<GP_ChargeItem> item = KorvoSDK::getChargeInfo(chargeId);
    if (!item) {
        platform::LogTrace(platform::LogLevel::Error,
                           "DoCharge: charge id " + std::to_string(chargeId) + " has no product");
        if (callback) callback(false);
        return;
    }
    platform::LogTrace(platform::LogLevel::Error,
                       "DoCharge " + std::to_string(static_cast<int>(item->mType)) + " " + item->chargeName +
                           " " + FloatText(item->chargeAmount) + " " + item->chargeDesc);
    DoCharge(*item, isBuyItem, itemIdFor, consumePath, std::move(callback));
}

void Payment::DoCharge(const GP_ChargeItem& item, bool isBuyItem, int itemIdFor, int consumePath,
                       ChargeCallback callback) {
    // A purchase is blocked only when the SDK is set to check the country and the check says no.
    // With the check turned off, canDoCharge is not even asked.
    if (KorvoSDK::checkChargeCountryBySDK() && !KorvoSDK::canDoCharge()) {
        platform::LogTrace(platform::LogLevel::Error, "不能触发计费");
        if (callback) callback(false);
        return;
    }
    IPayment* impl = KorvoControl::getPayImpl();
    if (impl == nullptr) {
        if (callback) callback(false);
        return;
    }
    impl->DoCharge(item, isBuyItem, itemIdFor, consumePath, std::move(callback));
}

// No platform object reads the same as a product without cached details: an empty text.
std::string Payment::GetChargeDetailImmediate(const std::string& cid) {
    IPayment* impl = KorvoControl::getPayImpl();
    return impl ? impl->GetChargeDetailImmediate(cid) : std::string();
}

void Payment::GetChargesDetail(const std::vector<int>& chargeIds,
                               std::function<void(std::optional<std::map<int, SkuDetails>>)> callback) {
    if (IPayment* impl = KorvoControl::getPayImpl()) impl->GetChargesDetail(chargeIds, std::move(callback));
}

// A platform that does not override this query answers nullopt through the base class.
void Payment::CheckMulMonthValidate(const std::vector<int>& chargeIds,
                                    std::function<void(std::optional<std::vector<int>>)> callback) {
    if (IPayment* impl = KorvoControl::getPayImpl())
        impl->CheckMulMonthValidate(chargeIds, std::move(callback));
}

void Payment::upgardeChargeTo(int chargeIdNew, int chargeIdOld, int itemIdFor, int consumePath,
                              ChargeCallback callback) {
    if (IPayment* impl = KorvoControl::getPayImpl())
        impl->upgardeChargeTo(chargeIdNew, chargeIdOld, itemIdFor, consumePath, std::move(callback));
}

void Payment::RestorePurchases() {
    if (IPayment* impl = KorvoControl::getPayImpl()) impl->RestorePurchases();
}

// Meant for after the goods are handed over, since it tells the store that the order was
// delivered.
void Payment::ConsumeOrder(const std::string& orderId) {
    if (IPayment* impl = KorvoControl::getPayImpl()) impl->ConsumeOrder(orderId);
}

}  // namespace game
