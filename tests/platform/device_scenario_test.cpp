// The simulated device's scenario file and its device side: what a file sets, what a bad
// file falls back to, and the hook through which the ad simulation registers itself.
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/NativeBridge.h"
#include "platform/device/DeviceScenario.h"
#include "platform/device/DeviceSide.h"
#include "tests/platform/TempDir.h"

namespace platform::device {
namespace {

// Besides the strings, remoteParams holds the plain number 3 here and that is no error, while the
// array in the next test is one.
TEST(DeviceScenario, ReadsEverySectionAndKeepsTheAdsSectionAsJson) {
    const ScenarioParse parsed = ParseDeviceScenario(R"({
        "user": {"uid": "77", "country": "DE", "installFB": true},
        "remoteParams": {"isCode": "0", "limit": 3},
        "products": {"p1": {"price": 1.5, "currency": "EUR"}},
        "purchases": {"default": {"result": "cancel", "delay": 2}, "p1": {"result": "twice"}},
        "missedOrders": [{"orderId": "A1", "productId": "p1"}],
        "redeemCodes": {"C": {"rewards": ["1_8193_5"], "spent": true}},
        "ads": {"networks": [{"name": "sim", "fill": 0.5}]}
    })");
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    const DeviceScenario& s = parsed.scenario;
    EXPECT_EQ(s.uid, "77");
    EXPECT_EQ(s.country, "DE");
    EXPECT_TRUE(s.installFB);
    EXPECT_EQ(s.remoteParams.at("isCode"), "0");
    EXPECT_EQ(s.products.at("p1").currency, "EUR");
    EXPECT_EQ(s.RuleFor("p1").outcome, PurchaseOutcome::Twice);
    EXPECT_EQ(s.RuleFor("p1").delaySeconds, 2) << "a product rule starts from the default";
    EXPECT_EQ(s.RuleFor("other").outcome, PurchaseOutcome::Cancel);
    ASSERT_EQ(s.missedOrders.size(), 1u);
    EXPECT_TRUE(s.redeemCodes.at("C").spent);
    EXPECT_EQ(s.adsSection()["networks"][0]["name"], "sim");
}

// Each text carries one fault, and a piece of its message is looked for in the first error
// reported. Whatever the fault, the scenario that comes back must still be usable.
TEST(DeviceScenario, FaultsAreReportedAndTheRestStillReads) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"not json", "no JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"purchases": {"default": {"result": "maybe"}}, "user": {"uid": "9"}})", "is no purchase result"},
        {R"({"purchases": {"default": {"delay": -1}}, "user": {"uid": "9"}})", "delay must lie"},
        {R"({"missedOrders": [{"orderId": ""}], "user": {"uid": "9"}})", "needs an orderId"},
        {R"({"remoteParams": {"a": [1]}, "user": {"uid": "9"}})", "needs a non-empty name"},
        {R"({"ads": 5, "user": {"uid": "9"}})", "ads: is not an object"},
        {R"({"user": {"uid": 9}})", "user"},
    };
    for (const Case& c : cases) {
        const ScenarioParse parsed = ParseDeviceScenario(c.text);
        // ASSERT rather than EXPECT, because front() below needs at least one error.
        ASSERT_FALSE(parsed.errors.empty()) << c.text;
        EXPECT_NE(parsed.errors.front().find(c.fault), std::string::npos) << parsed.errors.front();
        // Holds even for text that is no JSON and for "ads": 5, so code reading the section can
        // look up keys without checking its type first.
        EXPECT_TRUE(parsed.scenario.adsSection().is_object());
        // No case gives "x" a rule, so this reads the default one. The result "maybe" and the
        // delay -1 must both leave it at Success.
        EXPECT_EQ(parsed.scenario.RuleFor("x").outcome, PurchaseOutcome::Success);
    }
    // Index 2 is the text with the result "maybe": its bad purchase does not stop the user section
    // beside it from being read. A case inserted above it would shift the index.
    EXPECT_EQ(ParseDeviceScenario(cases[2].text).scenario.uid, "9");

    test::TempDir dir;
    LogCapture log;
    // Compared with a default-built scenario, so the test does not depend on what the default uid
    // is.
    EXPECT_EQ(LoadDeviceScenario(dir.File("absent.json")).uid, DeviceScenario{}.uid);
    EXPECT_TRUE(log.Contains("the default scenario is used"));
}

TEST(DeviceSide, AnswersAreScheduledInDeviceTimeAndExtensionsRegisterTheirClasses) {
    MainThreadQueue queue;
    NativeBridge bridge(queue);
    std::vector<std::string> delivered;
    // Joins the three strings of a message into one text, such as "R1.OnSuccess(p1)", so target,
    // method and content are compared together.
    bridge.SetMessageDispatcher([&](const std::string& r, const std::string& m, const std::string& t) {
        delivered.push_back(r + "." + m + "(" + t + ")");
    });
    // Declared before the device, so the folder is removed only after the device that was given a
    // journal path in it is gone.
    test::TempDir dir;
    DeviceSide device(bridge, ParseDeviceScenario(R"({"purchases": {"default": {"delay": 2}}})").scenario,
                      dir.File("journal.jsonl"));
    bool extended = false;
    // By the time Install() returns, the extension must have run: its flag is set and the class it
    // registered is known to the bridge.
    device.AddExtension([&](DeviceSide& d) {
        extended = d.scenario().adsSection().is_object();
        d.bridge().RegisterDeviceMethod("com.games.gp.sdks.AdAPIV2", "hasAdType",
                                        [](const std::vector<NativeValue>&) -> NativeValue { return true; });
    });
    device.Install();
    EXPECT_TRUE(extended);
    EXPECT_TRUE(bridge.HasClass("com.games.gp.sdks.AdAPIV2"));

    // "p1" has no rule of its own here, so the default delay of 2 applies. The last argument,
    // "R1", comes back as the target of the answer.
    bridge.CallStatic(kPaymentClass, "Buy", {std::string(R"({"code":"p1"})"), false, std::string("R1")});
    // Device time moves only by these calls, so nothing really waits. The queue is drained after
    // 1.5 s as well, which shows that the answer was not due yet, rather than due but undelivered.
    // 1.5 + 0.5 is exactly 2 in binary, so the answer comes right on its deadline.
    device.Advance(1.5);
    queue.RunAll();
    EXPECT_TRUE(delivered.empty());
    device.Advance(0.5);
    queue.RunAll();
    EXPECT_EQ(delivered, std::vector<std::string>{"R1.OnSuccess(p1)"});
    EXPECT_NE(test::ReadFile(dir.File("journal.jsonl")).find("\"purchase\""), std::string::npos);
}

}  // namespace
}  // namespace platform::device
