/*
 * Turns the text of a device scenario into a DeviceScenario, keeping the defaults wherever the
 * text is silent or wrong. LoadDeviceScenario reads the file and hands its text to
 * ParseDeviceScenario, which parses the JSON and lets one reader function per topic fill the same
 * scenario in place. These share a Reader, which turns faults into lines that name the place and
 * hands back fallbacks, so reading goes on after a fault. Text that is no JSON object ends the
 * parsing early, with one fault line and the default scenario.
 */
#include "platform/device/DeviceScenario.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace platform::device {

namespace {

// A day of device time is far beyond any answer worth simulating.
constexpr double kMaxDelaySeconds = 86400;

// Wraps the JsonGet* helpers so that their fault texts end up in one list. It holds a reference,
// so the list must outlive it; ParseDeviceScenario passes the one inside its own result.
struct Reader {
    std::vector<std::string>& errors;

    void Fault(std::string_view where, std::string_view what) {
        errors.push_back(std::string(where) + ": " + std::string(what));
    }
    // Member faults of JsonGet* arrive as lines; each gets its place.
    void Take(std::string_view where, const std::string& faults) {
        // Cuts the text at its newlines and skips empty pieces, so a trailing newline adds no
        // blank fault. Without a further newline the rest of the text is the last piece, and
        // `start` then lands past the end and stops the loop.
        std::size_t start = 0;
        while (start < faults.size()) {
            std::size_t end = faults.find('\n', start);
            if (end == std::string::npos) end = faults.size();
            if (end > start) Fault(where, faults.substr(start, end - start));
            start = end + 1;
        }
    }
    std::string Text(const Json& object, std::string_view key, std::string_view where, std::string fallback) {
        std::string faults;
        std::string value = JsonGetString(object, key, fallback, &faults);
        Take(where, faults);
        return value;
    }
    double Delay(const Json& object, std::string_view key, std::string_view where, double fallback) {
        std::string faults;
        const double value = JsonGetDouble(object, key, fallback, &faults);
        Take(where, faults);
        // Catches numbers that have the right type but are unusable, such as -1 or 90000, and
        // gives the fallback instead. Both bounds are allowed. The finite test is needed because
        // NaN would pass both comparisons.
        if (!std::isfinite(value) || value < 0 || value > kMaxDelaySeconds) {
            Fault(where, std::string(key) + " must lie between 0 and 86400 seconds");
            return fallback;
        }
        return value;
    }
    // Null means there is no object to read. Any reason the helper gave is recorded by then, so
    // callers just skip the section.
    const Json* Object(const Json& parent, std::string_view key, std::string_view where) {
        std::string faults;
        const Json* value = JsonGetObject(parent, key, &faults);
        Take(where, faults);
        return value;
    }
    const Json* Array(const Json& parent, std::string_view key, std::string_view where) {
        std::string faults;
        const Json* value = JsonGetArray(parent, key, &faults);
        Take(where, faults);
        return value;
    }
};

// The match is exact and case-sensitive. The table must agree with PurchaseOutcomeName, because
// ReadRule passes that function's text through here when a rule has no "result".
std::optional<PurchaseOutcome> OutcomeFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, PurchaseOutcome> kNames[] = {
        {"success", PurchaseOutcome::Success}, {"fail", PurchaseOutcome::Fail},
        {"cancel", PurchaseOutcome::Cancel},   {"never", PurchaseOutcome::Never},
        {"twice", PurchaseOutcome::Twice},     {"wrongProduct", PurchaseOutcome::WrongProduct},
    };
    for (const auto& [n, v] : kNames)
        if (n == name) return v;
    return std::nullopt;
}

// Starts from `fallback` and replaces only what the JSON gives. With a fallback of fail after 2
// seconds, {"delay": 1} becomes fail after 1 second: the missing "result" reads as "fail", which
// maps back to the same outcome. An unknown result name is reported, but the delay is still read.
PurchaseRule ReadRule(Reader& r, const Json& json, std::string_view where, const PurchaseRule& fallback) {
    PurchaseRule rule = fallback;
    if (!json.is_object()) {
        r.Fault(where, "is not an object");
        return rule;
    }
    const std::string name =
        r.Text(json, "result", where, std::string(PurchaseOutcomeName(fallback.outcome)));
    if (std::optional<PurchaseOutcome> outcome = OutcomeFromName(name))
        rule.outcome = *outcome;
    else
        r.Fault(where,
                "\"" + name + "\" is no purchase result (success, fail, cancel, never, twice, wrongProduct)");
    rule.delaySeconds = r.Delay(json, "delay", where, fallback.delaySeconds);
    return rule;
}

// Each read passes the field's present value as its fallback, so a missing member leaves the
// default from DeviceScenario alone.
void ReadUser(Reader& r, const Json& root, DeviceScenario& s) {
    const Json* user = r.Object(root, "user", "user");
    if (user == nullptr) return;
    s.uid = r.Text(*user, "uid", "user", s.uid);
    s.nickName = r.Text(*user, "nickName", "user", s.nickName);
    s.channel = r.Text(*user, "channel", "user", s.channel);
    s.country = r.Text(*user, "country", "user", s.country);
    std::string faults;
    s.installFB = JsonGetBool(*user, "installFB", s.installFB, &faults);
    s.unreadMail = JsonGetInt(*user, "unreadMail", s.unreadMail, &faults);
    r.Take("user", faults);
}

void ReadRemote(Reader& r, const Json& root, DeviceScenario& s) {
    if (const Json* remote = r.Object(root, "remoteParams", "remoteParams")) {
        for (auto it = remote->begin(); it != remote->end(); ++it) {
            const Json& v = it.value();
            // Null, arrays and objects are refused because the getRemote*Param methods can answer
            // only text, numbers and booleans.
            if (it.key().empty() || !(v.is_string() || v.is_number() || v.is_boolean())) {
                r.Fault("remoteParams",
                        "\"" + it.key() + "\" needs a non-empty name and a text, number or boolean");
                continue;
            }
            // Kept as JSON rather than text, so the typed reads can still tell the number 1 from
            // the text "1".
            s.remoteParams[it.key()] = v;
        }
    }
    auto control = root.find("controlMessage");
    // A missing member and an explicit null both mean that no control message is sent; neither is
    // a fault.
    if (control == root.end() || control->is_null()) return;
    if (control->is_object())
        s.controlMessage = *control;
    else
        r.Fault("controlMessage", "is not an object");
}

void ReadStore(Reader& r, const Json& root, DeviceScenario& s) {
    if (const Json* products = r.Object(root, "products", "products")) {
        for (auto it = products->begin(); it != products->end(); ++it) {
            const std::string where = "products." + it.key();
            if (it.key().empty() || !it.value().is_object()) {
                r.Fault(where, "needs a product id and an object");
                continue;
            }
            ProductInfo info;
            std::string faults;
            info.price = JsonGetDouble(it.value(), "price", 0, &faults);
            r.Take(where, faults);
            // A bad price drops the whole product, which the store then treats as unknown. A
            // missing price reads as 0 and is accepted.
            if (!std::isfinite(info.price) || info.price < 0) {
                r.Fault(where, "price must be a number of at least 0");
                continue;
            }
            info.currency = r.Text(it.value(), "currency", where, info.currency);
            // A product without a title shows its id instead, so the title is not blank by
            // omission.
            info.title = r.Text(it.value(), "title", where, it.key());
            info.description = r.Text(it.value(), "description", where, "");
            s.products[it.key()] = std::move(info);
        }
    }
    if (const Json* purchases = r.Object(root, "purchases", "purchases")) {
        // The default rule is read before the loop because every product rule falls back to it.
        // This way its position in the file does not matter.
        if (auto d = purchases->find("default"); d != purchases->end())
            s.defaultPurchase = ReadRule(r, *d, "purchases.default", s.defaultPurchase);
        for (auto it = purchases->begin(); it != purchases->end(); ++it) {
            if (it.key() == "default") continue;
            s.purchases[it.key()] = ReadRule(r, it.value(), "purchases." + it.key(), s.defaultPurchase);
        }
    }
    if (const Json* orders = r.Array(root, "missedOrders", "missedOrders")) {
        for (const Json& o : *orders) {
            if (!o.is_object()) {
                r.Fault("missedOrders", "an entry is not an object; skipped");
                continue;
            }
            MissedOrder order{r.Text(o, "orderId", "missedOrders", ""),
                              r.Text(o, "productId", "missedOrders", "")};
            // Both ids are needed: the product id tells the game what was bought, and the order id
            // is what consumeOrder later matches to remove the order.
            if (order.orderId.empty() || order.productId.empty()) {
                r.Fault("missedOrders", "an entry needs an orderId and a productId; skipped");
                continue;
            }
            s.missedOrders.push_back(std::move(order));
        }
    }
}

void ReadRedeem(Reader& r, const Json& root, DeviceScenario& s) {
    // The delay sits at the top level of the scenario, not inside "redeemCodes", so it is read
    // even when there are no codes.
    s.redeemDelaySeconds = r.Delay(root, "redeemDelay", "redeemDelay", s.redeemDelaySeconds);
    const Json* codes = r.Object(root, "redeemCodes", "redeemCodes");
    if (codes == nullptr) return;
    for (auto it = codes->begin(); it != codes->end(); ++it) {
        const std::string where = "redeemCodes." + it.key();
        if (it.key().empty() || !it.value().is_object()) {
            r.Fault(where, "needs a code and an object");
            continue;
        }
        const Json& c = it.value();
        RedeemCode code;
        std::string faults;
        code.spent = JsonGetBool(c, "spent", false, &faults);
        code.answers = JsonGetBool(c, "answers", true, &faults);
        r.Take(where, faults);
        // Rewards are filtered line by line: one entry of the wrong type is reported and skipped,
        // and the others keep their order.
        if (const Json* rewards = r.Array(c, "rewards", where)) {
            for (const Json& line : *rewards) {
                if (line.is_string())
                    code.rewards.push_back(line.get<std::string>());
                else
                    r.Fault(where, "a reward is not a text; skipped");
            }
        }
        // The optional keeps "no answer given" apart from an empty answer: an empty text here
        // still replaces the built answer.
        if (auto answer = c.find("answer"); answer != c.end()) {
            if (answer->is_string())
                code.answer = answer->get<std::string>();
            else
                r.Fault(where, "answer is not a text");
        }
        s.redeemCodes[it.key()] = std::move(code);
    }
}

}  // namespace

// The returned views point at string literals, so they stay valid for the whole run. The switch
// has no default case, which lets a compiler warn when a new enumerator is not handled.
std::string_view PurchaseOutcomeName(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Success:
            return "success";
        case PurchaseOutcome::Fail:
            return "fail";
        case PurchaseOutcome::Cancel:
            return "cancel";
        case PurchaseOutcome::Never:
            return "never";
        case PurchaseOutcome::Twice:
            return "twice";
        case PurchaseOutcome::WrongProduct:
            return "wrongProduct";
    }
    // Reached only by a value outside the enumerators, for example one made by a cast.
    return "success";
}

// Gives a reference into this scenario, so it must not be kept after the scenario or its purchase
// rules change. The map's transparent comparison looks the view up without building a string.
const PurchaseRule& DeviceScenario::RuleFor(std::string_view productId) const {
    auto it = purchases.find(productId);
    return it == purchases.end() ? defaultPurchase : it->second;
}

ScenarioParse ParseDeviceScenario(std::string_view text) {
    ScenarioParse out;
    std::string error;
    const std::optional<Json> root = ParseJson(text, &error);
    if (!root) {
        out.errors.push_back("the scenario is no JSON (" + error + "); the default scenario is used");
        return out;
    }
    if (!root->is_object()) {
        out.errors.push_back("the scenario is not a JSON object; the default scenario is used");
        return out;
    }
    // Writes straight into the result's list, so faults appear in the order in which the sections
    // are read below, not in the order of the file.
    Reader r{out.errors};
    DeviceScenario& s = out.scenario;
    ReadUser(r, *root, s);
    ReadRemote(r, *root, s);
    ReadStore(r, *root, s);
    ReadRedeem(r, *root, s);
    if (auto offers = root->find("dynamicCharge"); offers != root->end() && !offers->is_null()) {
        if (offers->is_object())
            s.dynamicCharge = *offers;
        else
            r.Fault("dynamicCharge", "is not an object");
    }
    // A null or mistyped section leaves the empty object from the declaration in place, which
    // keeps the promise that `ads` is an object.
    if (auto ads = root->find("ads"); ads != root->end() && !ads->is_null()) {
        if (ads->is_object())
            s.ads = *ads;
        else
            r.Fault("ads", "is not an object");
    }
    return out;
}

DeviceScenario LoadDeviceScenario(const std::string& path) {
    std::string text;
    std::string error;
    if (!ReadTextFile(path, text, &error)) {
        LogError("device scenario " + path + " cannot be read (" + error + "); the default scenario is used");
        return {};
    }
    ScenarioParse parsed = ParseDeviceScenario(text);
    // Faults are logged here rather than in the parser, which keeps the parser free of side
    // effects.
    for (const std::string& fault : parsed.errors) LogError("device scenario " + path + ": " + fault);
    // The move is spelled out because returning a member of a local is not an implicit move;
    // without it the whole scenario would be copied.
    return std::move(parsed.scenario);
}

}  // namespace platform::device
