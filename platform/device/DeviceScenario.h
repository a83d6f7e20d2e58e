#pragma once
// What our simulated Android side answers, read from a scenario file: the player's account,
// remote parameters, store prices and how each purchase ends, orders waiting from an earlier
// run, redeem codes, and the ad networks' section (kept as JSON for the ad simulation).
// Parsing is a pure function from text to a scenario plus the faults found; a fault never
// stops the rest of the file from being read.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace platform::device {

enum class PurchaseOutcome { Success, Fail, Cancel, Never, Twice, WrongProduct };

[[nodiscard]] std::string_view PurchaseOutcomeName(PurchaseOutcome outcome);

struct PurchaseRule {
    PurchaseOutcome outcome = PurchaseOutcome::Success;
    double delaySeconds = 0.5;  // device time until the answer
};

struct ProductInfo {
    double price = 0;
    std::string currency = "USD";
    std::string title;
    std::string description;
};

// An order the store charged for but the game never confirmed.
struct MissedOrder {
    std::string orderId;
    std::string productId;
};

struct RedeemCode {
    std::vector<std::string> rewards;   // "type_item_count" lines
    bool spent = false;                 // answered as refused
    bool answers = true;                // false: the server never answers
    std::optional<std::string> answer;  // a raw answer text sent instead of the built one
};

struct DeviceScenario {
    std::string uid = "20240501";
    std::string nickName = "player";
    std::string channel = "GP";
    std::string country = "US";
    bool installFB = false;
    int unreadMail = 0;
    // Remote configuration; text values answer the string reads, numbers and booleans the typed ones.
    std::map<std::string, Json, std::less<>> remoteParams;
    // Sent once after start-up as the server control message (its "param" object feeds the
    // server parameters); null: none.
    Json controlMessage;
    std::map<std::string, ProductInfo, std::less<>> products;
    PurchaseRule defaultPurchase;
    std::map<std::string, PurchaseRule, std::less<>> purchases;  // by product id
    std::vector<MissedOrder> missedOrders;
    std::map<std::string, RedeemCode, std::less<>> redeemCodes;
    double redeemDelaySeconds = 0.3;
    // The server's gift offers, answered as they are written; null: none.
    Json dynamicCharge;
    // Owned by the ad simulation: always an object.
    Json ads = Json::object();

    [[nodiscard]] const Json& adsSection() const { return ads; }
    [[nodiscard]] const PurchaseRule& RuleFor(std::string_view productId) const;
};

struct ScenarioParse {
    DeviceScenario scenario;
    std::vector<std::string> errors;  // one line per fault; empty when the text was clean
};

// Pure: never throws, never logs. Text that is no JSON object gives the default scenario.
[[nodiscard]] ScenarioParse ParseDeviceScenario(std::string_view text);

// Reads and parses a scenario file; faults are logged and a missing or broken file gives
// the default scenario.
[[nodiscard]] DeviceScenario LoadDeviceScenario(const std::string& path);

}  // namespace platform::device
