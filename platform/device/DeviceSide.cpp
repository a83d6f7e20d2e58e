/*
 * Plays the Android side of the game in-process: it registers functions for the platform's Java
 * classes on the bridge and answers them from the DeviceScenario. Install registers them group by
 * group, then runs the extensions. A method answers directly through its return value, or later
 * through Post, which queues a message on a simulated clock. That clock moves only in Advance,
 * which hands the due messages to the bridge, so without it no delayed answer arrives. Calls worth
 * checking afterwards are written as JSON lines by Journal, to memory and, given a path, to a
 * file.
 */
#include "platform/device/DeviceSide.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/Log.h"

namespace platform::device {

namespace {

using Args = std::vector<NativeValue>;

// The four argument readers never fail: an argument that is absent or does not convert gives the
// fallback, here an empty text. Methods can therefore read any position without checking how many
// arguments the game passed.
std::string TextArg(const Args& args, std::size_t i) {
    if (i < args.size())
        if (std::optional<std::string> s = NativeAsString(args[i])) return *s;
    return {};
}

std::int64_t IntArg(const Args& args, std::size_t i, std::int64_t fallback = 0) {
    if (i < args.size())
        if (std::optional<std::int64_t> v = NativeAsInt64(args[i])) return *v;
    return fallback;
}

double NumberArg(const Args& args, std::size_t i, double fallback = 0) {
    if (i < args.size())
        if (std::optional<double> v = NativeAsDouble(args[i])) return *v;
    return fallback;
}

bool BoolArg(const Args& args, std::size_t i, bool fallback = false) {
    if (i < args.size())
        if (std::optional<bool> v = NativeAsBool(args[i])) return *v;
    return fallback;
}

// Every argument keeps its position, as one without a value becomes null instead of being left
// out.
Json ArgsJson(const Args& args) {
    Json out = Json::array();
    for (const NativeValue& v : args) out.push_back(NativeToJson(v));
    return out;
}

// Builds the text that goes with "OnFail", such as {"goodsId":"gem1","msg":"cancelled"}. Building
// it as JSON gets quotes in a product id escaped.
std::string FailText(std::string_view goodsId, std::string_view msg) {
    Json j = Json::object();
    j["goodsId"] = std::string(goodsId);
    j["msg"] = std::string(msg);
    return DumpJson(j);
}

// The setters of the log record, each filling the field named after it.
constexpr std::string_view kLogSetters[] = {
    "setDeathScore",     "setDeathDistance",       "setDeathRoadName",   "setDeathRevieveCount",
    "setDeathItemCosts", "setDeathDiamondNum",     "setDeathResult",     "setDeathItems",
    "setDeathGameStar",  "setDeathCoinCollection", "setDeathGameTime",   "setDeathPath",
    "setDeathHeroId",    "setConsumeItemId",       "setConsumeDistance", "setConsumeMaxLevel",
    "setConsumeCardNum", "setConsumeDiamondNum",   "setConsumePath",     "setConsumeHeroId",
    "setChargeMoney",    "setChargeMaxLevel",      "setChargeId",        "setChargeLevel",
    "setChargePath",     "setChargeHeroId",        "setPageType",        "setPageFrom",
    "setPageTo",         "setPageRemark",
};

}  // namespace

// Picks the conversion by the type the variant holds. A type added to NativeValue lands in the
// last branch, so it must convert to Json by itself or get a branch of its own.
Json NativeToJson(const NativeValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                // JSON has no NaN or infinity, so these become null. A float is widened to double,
                // which shows its real value: 0.1f is recorded as about 0.100000001.
                return std::isfinite(v) ? Json(static_cast<double>(v)) : Json(nullptr);
            } else {
                return Json(v);
            }
        },
        value);
}

DeviceSide::DeviceSide(NativeBridge& bridge, DeviceScenario scenario, std::string journalPath)
    : bridge_(bridge), scenario_(std::move(scenario)), journalPath_(std::move(journalPath)) {
    // Orders and spent codes change during a run, so they are copied out and the scenario keeps
    // its starting state. Both lines must read `scenario_`, since the parameter was moved from
    // above.
    pending_ = scenario_.missedOrders;
    for (const auto& [code, entry] : scenario_.redeemCodes) spentCodes_[code] = entry.spent;
}

// The registered functions capture `this`, so the bridge is told to clear the device before the
// members go away. The bridge must therefore outlive this object.
DeviceSide::~DeviceSide() {
    bridge_.ClearDevice();
}

void DeviceSide::Install() {
    if (installed_) return;
    // Set before the extensions run. An extension that calls AddExtension then has the new one run
    // at once, instead of growing the vector that the loop below is walking.
    installed_ = true;
    bridge_.SetStaticField(kPlayerClass, "currentActivity", std::string("simulated-activity"));
    InstallAccount();
    InstallPayment();
    InstallAds();
    InstallLogs();
    InstallAnalytics();
    for (const Extension& extension : extensions_) extension(*this);
}

// Order of calls does not matter: before Install the extension is kept for later, afterwards it
// runs immediately. An empty function is ignored, since calling it would throw.
void DeviceSide::AddExtension(Extension extension) {
    if (!extension) return;
    if (installed_) {
        extension(*this);
        return;
    }
    extensions_.push_back(std::move(extension));
}

void DeviceSide::Advance(double seconds) {
    // The clock never runs backwards: zero, negative, infinite and NaN steps leave it where it is.
    if (std::isfinite(seconds) && seconds > 0) now_ += seconds;
    // Sending may schedule more (an answer that answers twice): take the due ones first.
    std::vector<Scheduled> due;
    // Moves the messages that must still wait to the front and leaves the due ones behind `split`.
    // With the clock at 1.0, messages due at 0.5 and 1.0 are taken and one due at 1.2 stays.
    auto split = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                       [this](const Scheduled& s) { return s.due > now_; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(scheduled_.end()));
    scheduled_.erase(split, scheduled_.end());
    // Delivers by due time, and for equal times in the order of posting. The sequence number is
    // needed because std::sort does not keep equal elements in order.
    std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // The queue no longer holds these messages, so a Post made during sending can append to it
    // without disturbing this loop. Its delay counts from the end of the step: if Advance(1)
    // starts at 0 and delivers a message due at 0.3, an answer posted with a delay of 0.1 is due
    // at 1.1 and waits for a later Advance.
    for (const Scheduled& s : due) bridge_.SendMessage(s.receiver, s.method, s.text);
}

void DeviceSide::Post(double delaySeconds, std::string receiver, std::string method, std::string text) {
    // Written as a negation so that NaN also counts as no delay. The message then goes to the
    // bridge before the calling method returns; a purchase rule with delay 0 thus answers while
    // the game is still inside Buy.
    if (!(delaySeconds > 0)) {
        bridge_.SendMessage(receiver, method, text);
        return;
    }
    scheduled_.push_back(
        {now_ + delaySeconds, nextSeq_++, std::move(receiver), std::move(method), std::move(text)});
}

// An object's members are laid next to "kind" and "deviceTime", so a record should not use those
// two names: its value would replace the one set here. Anything else goes under "value".
void DeviceSide::Journal(std::string_view kind, Json record) {
    Json line = Json::object();
    line["kind"] = std::string(kind);
    line["deviceTime"] = now_;
    if (record.is_object()) {
        for (auto it = record.begin(); it != record.end(); ++it) line[it.key()] = std::move(it.value());
    } else {
        line["value"] = std::move(record);
    }
    std::string text = DumpJson(line);
    if (!journalPath_.empty()) {
        // The file is opened and closed for each line, so earlier lines are already written if the
        // run ends abruptly. Binary mode keeps the line ending the same on every platform.
        std::ofstream out(journalPath_, std::ios::app | std::ios::binary);
        out << text << '\n';
        // This also covers a file that could not be opened, since the stream is in a failed state
        // by then. The line is kept in memory either way.
        if (!out) LogError("device journal " + journalPath_ + " cannot be written");
    }
    journal_.push_back(std::move(text));
}

void DeviceSide::On(std::string_view className, std::string_view method,
                    std::function<NativeValue(const Args&)> fn) {
    bridge_.RegisterDeviceMethod(className, method, std::move(fn));
}

// For methods with no behaviour beyond being noted: each call is journaled with its arguments and
// gets the same fixed answer.
void DeviceSide::Record(std::string_view className, std::string_view method, NativeValue answer) {
    // The names are copied into the function because it lives on in the bridge, while a view may
    // refer to text that is gone by then.
    On(className, method,
       [this, cls = std::string(className), name = std::string(method), answer](const Args& args) {
           Journal("call", Json{{"class", cls}, {"method", name}, {"args", ArgsJson(args)}});
           return answer;
       });
}

// Covers player data, redeem codes, remote parameters, and social and mail calls. Requests that
// expect a callback name a receiver object or a method in their arguments, at a position that
// differs from call to call.
void DeviceSide::InstallAccount() {
    const std::string_view c = kAccountClass;
    On(c, "initAPI", [this](const Args& args) -> NativeValue {
        // The fourth argument names the object that gets later account messages, such as the
        // control message and the answers of getCDKey. An empty name keeps the receiver set
        // before.
        if (std::string name = TextArg(args, 3); !name.empty()) userReceiver_ = std::move(name);
        Journal("call", Json{{"class", "GPSDK"}, {"method", "initAPI"}, {"receiver", userReceiver_}});
        if (!scenario_.controlMessage.is_null())
            Post(0.1, userReceiver_, "onGotPackListData", DumpJson(scenario_.controlMessage));
        return {};
    });
    On(c, "getUid", [this](const Args&) -> NativeValue { return scenario_.uid; });
    On(c, "getNickName", [this](const Args&) -> NativeValue { return scenario_.nickName; });
    On(c, "getChannelId", [this](const Args&) -> NativeValue { return scenario_.channel; });
    On(c, "getCountryCode", [this](const Args&) -> NativeValue { return scenario_.country; });
    On(c, "isInstallFB", [this](const Args&) -> NativeValue { return scenario_.installFB; });
    On(c, "getNeverReadMailNum", [this](const Args&) -> NativeValue { return scenario_.unreadMail; });
    On(c, "gethelpstr", [](const Args&) -> NativeValue { return std::string("help"); });
    On(c, "getaboutstr", [](const Args&) -> NativeValue { return std::string("about"); });
    On(c, "getActivityPage", [](const Args&) -> NativeValue { return false; });
    On(c, "updateUserInfo", [this](const Args& args) -> NativeValue {
        Journal("call", Json{{"class", "GPSDK"}, {"method", "updateUserInfo"}, {"args", ArgsJson(args)}});
        // The game may name the method to call back; without one the answer goes to "OnResult".
        // The receiver object is fixed for this call.
        const std::string method = TextArg(args, 2).empty() ? "OnResult" : TextArg(args, 2);
        Post(0.1, std::string(kLinkReceiver), method, R"({"status":"1"})");
        return {};
    });
    On(c, "getCDKey", [this](const Args& args) -> NativeValue {
        const std::string code = TextArg(args, 0);
        auto it = scenario_.redeemCodes.find(code);
        // Returning before RedeemAnswer matters: a code that never answers must not be marked as
        // spent by the request.
        if (it != scenario_.redeemCodes.end() && !it->second.answers) return {};
        Post(scenario_.redeemDelaySeconds, userReceiver_, "onGotCDKey", RedeemAnswer(code));
        return {};
    });
    On(c, "getCDKeyWithCallback", [this](const Args& args) { return RedeemWithCallback(args); });
    On(c, "getAllMailListT", [this](const Args& args) -> NativeValue {
        Post(0.1, TextArg(args, 0), "OnResult", "[]");
        return {};
    });
    On(c, "sendGameRequest", [this](const Args& args) -> NativeValue {
        Post(0.1, TextArg(args, 0), "OnResult", "1");
        return {};
    });
    On(c, "shareFBWithCallback", [this](const Args& args) -> NativeValue {
        Post(0.1, TextArg(args, 0), "OnResult", "1");
        return {};
    });
    On(c, "uploadRankScoreT", [this](const Args& args) -> NativeValue {
        Post(0.1, std::string(kLinkReceiver), TextArg(args, 1), "1");
        return {};
    });
    On(c, "getRanksDataT", [this](const Args& args) -> NativeValue {
        Post(0.1, std::string(kLinkReceiver), TextArg(args, 0), "[]");
        return {};
    });
    On(c, "exitGame", [this](const Args&) -> NativeValue {
        Journal("call", Json{{"class", "GPSDK"}, {"method", "exitGame"}});
        // Set before the callback runs, so the callback already sees the request. Nothing is shut
        // down here; that is left to whoever reads the flag or set `onExit_`.
        exitRequested_ = true;
        if (onExit_) onExit_();
        return {};
    });
    On(c, "getRemoteStringParam", [this](const Args& args) -> NativeValue {
        auto it = scenario_.remoteParams.find(TextArg(args, 0));
        // Only a text value answers this read. A number or boolean under the same name gives the
        // default that the caller passed as the second argument.
        if (it != scenario_.remoteParams.end() && it->second.is_string())
            return it->second.get<std::string>();
        return TextArg(args, 1);
    });
    On(c, "getRemoteBooleanParam", [this](const Args& args) -> NativeValue {
        auto it = scenario_.remoteParams.find(TextArg(args, 0));
        if (it != scenario_.remoteParams.end()) {
            if (it->second.is_boolean()) return it->second.get<bool>();
            // A text counts as true only when it is exactly "true"; "True" or "1" gives false, not
            // the caller's default. A number falls through to that default.
            if (it->second.is_string()) return it->second.get<std::string>() == "true";
        }
        return BoolArg(args, 1);
    });
    On(c, "getRemoteLongParam", [this](const Args& args) -> NativeValue {
        auto it = scenario_.remoteParams.find(TextArg(args, 0));
        std::int64_t value = 0;
        // A value that does not convert to an integer counts as missing, so the caller's default
        // is used. The double read below works the same way.
        if (it != scenario_.remoteParams.end() && JsonToInt64(it->second, value)) return value;
        return IntArg(args, 1);
    });
    On(c, "getRemoteDoubleParam", [this](const Args& args) -> NativeValue {
        auto it = scenario_.remoteParams.find(TextArg(args, 0));
        double value = 0;
        if (it != scenario_.remoteParams.end() && JsonToDouble(it->second, value)) return value;
        return NumberArg(args, 1);
    });
    On(c, "getDynamicChargeConfig", [this](const Args& args) -> NativeValue {
        // Without offers the receiver still gets a message, with an empty text, so the game is not
        // left waiting.
        const std::string offers =
            scenario_.dynamicCharge.is_null() ? std::string() : DumpJson(scenario_.dynamicCharge);
        if (std::string receiver = TextArg(args, 0); !receiver.empty())
            Post(0.1, receiver, "OnResult", offers);
        return {};
    });
    for (std::string_view m : {"sendFBEvent", "sendFBValueEvent"}) {
        // The method name is stored with each function, which lets one body serve both methods and
        // still tell them apart in the journal.
        On(c, m, [this, name = std::string(m)](const Args& args) -> NativeValue {
            Journal("social", Json{{"method", name}, {"args", ArgsJson(args)}});
            return {};
        });
    }
    for (std::string_view m : {"getAdPage", "showMailDialog", "jumpToFBPage", "showActivityDialog",
                               "jumpToGP", "sendJoinGroupPageShow", "showToastT", "showTestToast",
                               "requestPermission", "showDialog", "setPlayerScore", "setPlayerDayCharge",
                               "setPlayerTotalPrice", "setPlayerLevel", "setPlayerDropCount"})
        Record(c, m);
}

// Decides the answer at the time of the request, not at its delivery. With a delay of 0.3 seconds,
// a second request for the same code 0.1 seconds after the first is already refused as spent,
// although the first answer has not arrived.
std::string DeviceSide::RedeemAnswer(const std::string& code) {
    auto it = scenario_.redeemCodes.find(code);
    Journal("redeem", Json{{"code", code}});
    if (it == scenario_.redeemCodes.end()) return R"({"status":"0","msg":"unknown code"})";
    // Comes before the spent check, so a raw answer is repeated on every request and does not use
    // up the code.
    if (it->second.answer) return *it->second.answer;
    // A reference into the map, so setting it below marks the code for the rest of the run. The
    // starting value comes from the scenario through the constructor.
    bool& spent = spentCodes_[code];
    if (spent) return R"({"status":"0","msg":"spent"})";
    spent = true;
    Json answer = Json::object();
    answer["status"] = "1";
    answer["data"] = it->second.rewards;
    return DumpJson(answer);
}

// Works like getCDKey, but the answer goes to the receiver named in the call, and a code that
// never answers is still journaled, with "answered" false.
NativeValue DeviceSide::RedeemWithCallback(const Args& args) {
    const std::string code = TextArg(args, 0);
    const std::string receiver = TextArg(args, 1);
    auto it = scenario_.redeemCodes.find(code);
    if (it != scenario_.redeemCodes.end() && !it->second.answers) {
        Journal("redeem", Json{{"code", code}, {"answered", false}});
        return {};
    }
    Post(scenario_.redeemDelaySeconds, receiver, "OnResult", RedeemAnswer(code));
    return {};
}

// Covers buying, price queries and the orders left open. An order stays in `pending_` until
// consumeOrder removes it, so each setProducts or restorePurchases call reports it again.
void DeviceSide::InstallPayment() {
    const std::string_view c = kPaymentClass;
    On(c, "setProducts", [this](const Args& args) -> NativeValue {
        Journal("call", Json{{"class", "Payment"}, {"method", "setProducts"}, {"args", ArgsJson(args)}});
        // The store connects, then reports what it charged for and nobody confirmed.
        ReportPendingOrders();
        return {};
    });
    On(c, "Buy", [this](const Args& args) { return Buy(args); });
    On(c, "getChargeDetailImmediate", [this](const Args& args) { return ChargeDetail(TextArg(args, 0)); });
    On(c, "GetChargesDetail", [this](const Args& args) -> NativeValue {
        const std::string receiver = TextArg(args, 1);
        const std::optional<Json> list = ParseJson(TextArg(args, 0));
        // The request must be a JSON array; anything else is answered with a failure, so the
        // receiver still hears back.
        if (!list || !list->is_array()) {
            Post(0.2, receiver, "OnFail", FailText("", "bad request"));
            return {};
        }
        Json details = Json::object();
        for (const Json& item : *list) {
            // An entry may be an object or the text of one, so text is parsed once more. Entries
            // that yield no object are skipped without failing the rest.
            std::optional<Json> purchase;
            if (item.is_string())
                purchase = ParseJson(item.get<std::string>());
            else
                purchase = item;
            if (!purchase || !purchase->is_object()) continue;
            const std::string cid = JsonGetString(*purchase, "cId", "", nullptr);
            const NativeValue detail = ChargeDetail(JsonGetString(*purchase, "code", "", nullptr));
            // An unknown product has an empty detail text, which does not parse, so it is left
            // out. "OnSuccess" therefore may carry fewer entries than were asked for, or even an
            // empty object.
            const std::optional<Json> sku = ParseJson(NativeAsString(detail).value_or(""));
            if (!sku || !sku->is_object()) continue;
            Json entry = *sku;
            // The id is a key as text and an index as a number: a request with cId "3" is found
            // under "3" with "cIndex" 3. Text that is no number gives 0. If two entries share a
            // cId, the later one replaces the earlier.
            entry["cIndex"] = std::atoi(cid.c_str());
            details[cid] = std::move(entry);
        }
        Post(0.2, receiver, "OnSuccess", DumpJson(details));
        return {};
    });
    On(c, "CheckMulMonthValidate", [this](const Args& args) -> NativeValue {
        Post(0.2, TextArg(args, 1), "OnSuccess", "");
        return {};
    });
    On(c, "upgradeMonthCharge", [this](const Args& args) -> NativeValue {
        Post(0.2, TextArg(args, 2), "OnFail", FailText("", "subscriptions are not sold here"));
        return {};
    });
    On(c, "restorePurchases", [this](const Args&) -> NativeValue {
        Journal("call", Json{{"class", "Payment"}, {"method", "restorePurchases"}});
        ReportPendingOrders();
        return {};
    });
    On(c, "consumeOrder", [this](const Args& args) -> NativeValue {
        const std::string orderId = TextArg(args, 0);
        // Comparing the sizes before and after the erase shows whether the order was known. The
        // game gets true when this call removed it, and false for an unknown or already consumed
        // order.
        const auto before = pending_.size();
        std::erase_if(pending_, [&](const MissedOrder& o) { return o.orderId == orderId; });
        Journal("call", Json{{"class", "Payment"},
                             {"method", "consumeOrder"},
                             {"orderId", orderId},
                             {"known", pending_.size() != before}});
        return pending_.size() != before;
    });
}

void DeviceSide::ReportPendingOrders() {
    // The messages are spread out so that they arrive one by one in list order: three orders are
    // due after 0.2, 0.25 and 0.3 seconds. The list itself is not changed.
    double delay = 0.2;
    for (const MissedOrder& order : pending_) {
        Json text = Json::object();
        text["orderId"] = order.orderId;
        text["productId"] = order.productId;
        Post(delay, std::string(kLinkReceiver), "KorvoMissionOrders", DumpJson(text));
        delay += 0.05;
    }
}

// The first argument is the purchase as JSON and the third names the receiver. The return value is
// empty in every case; the outcome arrives as a message, or not at all, as the rule for the
// product says.
NativeValue DeviceSide::Buy(const Args& args) {
    const std::string receiver = TextArg(args, 2);
    const std::optional<Json> purchase = ParseJson(TextArg(args, 0));
    const std::string productId = purchase ? JsonGetString(*purchase, "code", "", nullptr) : std::string();
    // Without a product there is nothing to sell, and without a receiver nobody to tell. Such a
    // call is journaled, and answered only if a receiver is known.
    if (productId.empty() || receiver.empty()) {
        Journal("purchase", Json{{"request", TextArg(args, 0)}, {"result", "bad request"}});
        if (!receiver.empty()) Post(0.1, receiver, "OnFail", FailText(productId, "bad request"));
        return {};
    }
    const PurchaseRule& rule = scenario_.RuleFor(productId);
    // Journaled before any message is posted, so the purchase stands in the journal ahead of
    // whatever the game does in response, even with a delay of 0.
    Journal("purchase", Json{{"productId", productId},
                             {"receiver", receiver},
                             {"result", std::string(PurchaseOutcomeName(rule.outcome))}});
    switch (rule.outcome) {
        case PurchaseOutcome::Success:
            Post(rule.delaySeconds, receiver, "OnSuccess", productId);
            break;
        case PurchaseOutcome::Twice:
            Post(rule.delaySeconds, receiver, "OnSuccess", productId);
            // The same success comes again half a second later, which lets a run check that the
            // game grants the product only once.
            Post(rule.delaySeconds + 0.5, receiver, "OnSuccess", productId);
            break;
        case PurchaseOutcome::WrongProduct:
            // Reports success for a product that was not asked for: buying "gem1" is answered with
            // "gem1.other".
            Post(rule.delaySeconds, receiver, "OnSuccess", productId + ".other");
            break;
        case PurchaseOutcome::Fail:
            Post(rule.delaySeconds, receiver, "OnFail", FailText(productId, "payment declined"));
            break;
        case PurchaseOutcome::Cancel:
            Post(rule.delaySeconds, receiver, "OnFail", FailText(productId, "cancelled"));
            break;
        // No message is posted. The order gets an id from a running counter, such as "SIM.7", so
        // that ids made in one run differ from each other, and it surfaces through
        // ReportPendingOrders.
        case PurchaseOutcome::Never:
            // Charged, but the answer is lost: the store reports it as a missed order later.
            pending_.push_back({"SIM." + std::to_string(nextOrder_++), productId});
            break;
    }
    return {};
}

// Builds the store's description of a product as JSON text, or an empty text for an unknown id. It
// changes nothing, and both the immediate query and GetChargesDetail use it.
NativeValue DeviceSide::ChargeDetail(std::string_view productId) const {
    auto it = scenario_.products.find(productId);
    if (it == scenario_.products.end()) return std::string();
    const ProductInfo& p = it->second;
    Json sku = Json::object();
    sku["productId"] = std::string(productId);
    // The price in millionths of the currency unit: 4.99 becomes 4990000. It is rounded because
    // the floating-point product can fall just below the whole number, and a plain cast would then
    // lose one.
    sku["price_amount_micros"] = static_cast<std::int64_t>(std::llround(p.price * 1000000.0));
    sku["price_currency_code"] = p.currency;
    char price[48];
    // The size limit makes snprintf cut off an extremely large price instead of writing past the
    // buffer. A usual price gives a text such as "USD 4.99".
    std::snprintf(price, sizeof price, "%.2f", p.price);
    sku["price"] = p.currency + " " + price;
    sku["is_sub"] = 0;
    sku["title"] = p.title;
    sku["description"] = p.description;
    return DumpJson(sku);
}

void DeviceSide::InstallAds() {
    const std::string_view c = kAdSdkClass;
    // The direct ad channel: the game sends its ads through the ad module, so these only answer.
    On(c, "ShowWithCallbackName", [this](const Args& args) -> NativeValue {
        const std::int64_t position = IntArg(args, 0);
        // The result depends only on the sign of the position: a negative one is answered with
        // "1", zero and above with "0".
        Post(0.5, TextArg(args, 1), "OnSuccess", position < 0 ? "1" : "0");
        return {};
    });
    // The callback receiver stands at a different position in each of these methods, so the index
    // passed to TextArg has to follow that method's own argument list.
    On(c, "ShowBanner", [this](const Args& args) -> NativeValue {
        Post(0.2, TextArg(args, 3), "OnResult", "1");
        return {};
    });
    On(c, "isVideoReadyT", [this](const Args& args) -> NativeValue {
        Post(0.05, TextArg(args, 0), "OnResult", "1");
        return {};
    });
    On(c, "isAdReadyT", [this](const Args& args) -> NativeValue {
        Post(0.05, TextArg(args, 1), "OnResult", "1");
        return {};
    });
    On(c, "ShowNative", [this](const Args& args) -> NativeValue {
        Post(0.05, TextArg(args, 5), "OnResult", "0");
        return {};
    });
    // This and the answers below are constants; the scenario's "ads" section has no effect on
    // them.
    On(c, "getBannerHeight", [](const Args&) -> NativeValue { return 120; });
    On(c, "isLimit", [](const Args&) -> NativeValue { return false; });
    On(c, "HasBannerShow", [](const Args&) -> NativeValue { return false; });
    On(c, "canAppWallShow", [](const Args&) -> NativeValue { return false; });
    On(c, "GetPushDataJson", [](const Args&) -> NativeValue { return std::string(); });
    On(c, "getVideoPosInfo", [](const Args&) -> NativeValue { return std::string(); });
    for (std::string_view m :
         {"HideNative", "HideBanner", "SetIsVip", "SendGamePromotionLog", "CallPushEvent", "showAppWall"})
        Record(c, m);
}

// A log record is built over several calls: initLogT sets the type and empties the fields, the
// setters fill them, and sendLog journals the record and starts afresh. There is a single open
// record, so a new initLogT discards fields that were not sent.
void DeviceSide::InstallLogs() {
    const std::string_view c = kLogClass;
    On(c, "initLogT", [this](const Args& args) -> NativeValue {
        logType_ = static_cast<int>(IntArg(args, 0));
        logFields_ = Json::object();
        return {};
    });
    On(c, "sendLog", [this](const Args& args) -> NativeValue {
        const int type = static_cast<int>(IntArg(args, 0));
        // A different type only causes a warning. The record is still written, under the type
        // given to sendLog, with the fields gathered so far.
        if (type != logType_)
            LogWarning("device: log record " + std::to_string(type) + " sent while " +
                       std::to_string(logType_) + " was being filled");
        Journal("log", Json{{"type", type}, {"fields", std::move(logFields_)}});
        // The fields were moved into the journal record, so an empty object is put back for the
        // next one.
        logFields_ = Json::object();
        logType_ = 0;
        return {};
    });
    for (std::string_view setter : kLogSetters) {
        // Dropping the first three letters gives the field name: "setPageTo" fills "PageTo". The
        // name is copied into the function at registration.
        On(c, setter, [this, field = std::string(setter.substr(3))](const Args& args) -> NativeValue {
            // A call without arguments stores null, which still shows that the setter was called.
            // Calling a setter twice keeps the last value.
            logFields_[field] = args.empty() ? Json(nullptr) : NativeToJson(args[0]);
            return {};
        });
    }
}

// Analytics calls are only journaled, under their own kind, so that a run's events can be picked
// out and compared. The game gets an empty answer and no message.
void DeviceSide::InstallAnalytics() {
    const std::string_view c = kAnalyticsClass;
    for (std::string_view m : {"Send", "sendStreamEvent", "sendStreamEventJson", "sendViewCharges",
                               "sendCallCharge", "sendChargeSuccess"}) {
        On(c, m, [this, name = std::string(m)](const Args& args) -> NativeValue {
            Journal("analytics", Json{{"method", name}, {"args", ArgsJson(args)}});
            return {};
        });
    }
}

}  // namespace platform::device
