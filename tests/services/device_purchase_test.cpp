// Purchases and missed orders through the Android code paths against the simulated device:
// one result per request, payment only for the product asked for, missed orders delivered
// exactly once (also across a restart), and logs that land in the device's journal file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Log.h"
#include "sdk/KorvoSDK.h"
#include "sdk/receivers/SdkReceivers.h"
#include "tests/platform/TempDir.h"
#include "tests/services/device_fixture.h"

namespace {

using namespace game;
using device_test::CountingDelivery;
using device_test::DeviceWorld;
using device_test::Scenario;

struct Results {
    // Each answer adds an entry, so a request answered twice shows as two entries and not as an
    // overwritten value.
    std::vector<bool> got;
    SDKManager::ResultCallback Callback() {
        // The callback keeps a pointer to this object, which therefore has to outlive any answer
        // still on its way.
        return [this](bool ok) { got.push_back(ok); };
    }
};

// Journal records of one kind, read back from the file.
std::vector<platform::Json> Journal(const std::string& file, const std::string& kind) {
    std::vector<platform::Json> out;
    const std::string text = platform::test::ReadFile(file);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last record without a line break runs to the end of the text; start then lands one
        // past the size and the loop ends.
        if (end == std::string::npos) end = text.size();
        // Lines that do not parse are skipped without failing the test, so callers check the
        // number of records first.
        if (std::optional<platform::Json> line = platform::ParseJson(text.substr(start, end - start)))
            if (line->value("kind", "") == kind) out.push_back(*line);
        start = end + 1;
    }
    return out;
}

TEST(DevicePurchase, EachOutcomePaysOnceOrNotAtAll) {
    platform::test::TempDir dir;
    const std::string journal = dir.File("journal.jsonl");
    DeviceWorld game(Scenario(R"({
        "purchases": {
            "default": {"result": "success", "delay": 1},
            "md_diamond_2": {"result": "fail"},
            "md_diamond_3": {"result": "cancel"},
            "md_diamond_4": {"result": "twice"},
            "md_diamond_5": {"result": "wrongProduct"}
        }})"),
                     journal);
    struct Case {
        int chargeId;
        bool paid;
        // What the charge adds to the running total, 0 when it must not be paid.
        float amount;
    };
    // The expected total runs 0.99, 0.99, 0.99, 20.98, 20.98. Charge 4 is answered twice and still
    // adds its 19.99 once.
    const Case cases[] = {{1, true, 0.99f}, {2, false, 0}, {3, false, 0}, {4, true, 19.99f}, {5, false, 0}};
    float total = 0;
    for (const Case& c : cases) {
        Results results;
        // A fresh capture for each case keeps a line logged for one charge from satisfying the
        // check of another.
        platform::LogCapture log;
        game.services().BuyByMoney(c.chargeId, results.Callback());
        EXPECT_TRUE(results.got.empty()) << "the store answers later";
        game.Run(3.0f);
        EXPECT_EQ(results.got, std::vector<bool>{c.paid}) << "charge " << c.chargeId;
        total += c.amount;
        EXPECT_NEAR(KorvoSDK::TotalPay(), total, 1e-3) << "charge " << c.chargeId;
        EXPECT_NEAR(KorvoSDK::TodayPay(), total, 1e-3);
        if (c.chargeId == 4) {
            // The first success removes the receiver object, so the second message has nobody to
            // reach and cannot pay again.
            EXPECT_TRUE(log.Contains("no longer exists")) << "the second success finds no receiver";
        }
        if (c.chargeId == 5) {
            EXPECT_TRUE(log.Contains("refused and not paid"));
        }
    }
    const std::vector<platform::Json> payments = Journal(journal, "log");
    // Records come back in file order, so payments[0] belongs to charge 1 and payments[1] to
    // charge 4; the three refused or failed charges leave none.
    ASSERT_EQ(payments.size(), 2u) << "one payment log per paid purchase";
    EXPECT_EQ(payments[0]["type"], 3);
    EXPECT_EQ(payments[0]["fields"]["ChargeId"], 1);
    EXPECT_EQ(payments[0]["fields"]["ChargeHeroId"], "1_-1");
    EXPECT_NEAR(payments[0]["fields"]["ChargeMoney"].get<double>(), 0.99, 1e-4);
    EXPECT_EQ(payments[1]["fields"]["ChargeId"], 4);
}

TEST(DevicePurchase, APurchaseThatNeverAnswersTimesOutAndIsDeliveredOnRestore) {
    DeviceWorld game(Scenario(R"({"purchases": {"default": {"result": "never"}}})"));
    CountingDelivery store;
    game.services().SetChargeDelivery(&store);
    Results results;
    game.services().BuyByMoney(2, results.Callback());
    // 60 s has to stay below QavPayCallback::kTimeoutSeconds, or the request would already have
    // failed here.
    game.Run(60);
    EXPECT_TRUE(results.got.empty()) << "still waiting for the store";
    // The game goes on meanwhile: an advertisement still gets its answer.
    Results ad;
    game.services().ShowADS(VideoADSType::OfflineGold, ad.Callback());
    // The advertisement is answered inside ShowADS; no frame runs between the request and this
    // check.
    EXPECT_EQ(ad.got, std::vector<bool>{true});

    // Together with the 60 s above this passes the limit by a minute, whatever value the limit has
    // above 60.
    game.Run(static_cast<float>(QavPayCallback::kTimeoutSeconds));
    EXPECT_EQ(results.got, std::vector<bool>{false}) << "one failure, so the busy indicator goes";
    EXPECT_FLOAT_EQ(KorvoSDK::TotalPay(), 0);
    // The timeout ends the game's request and not the purchase: the device still holds the order,
    // which is what a restore can deliver.
    ASSERT_EQ(game.device().pendingOrders().size(), 1u);

    // The request's receiver is gone by now, so the order is paid through the registered delivery,
    // and its 4.99 enters the total only at this point.
    game.services().RestorePurchases();
    game.Run(2);
    EXPECT_EQ(store.paid, std::vector<int>{2});
    EXPECT_NEAR(KorvoSDK::TotalPay(), 4.99f, 1e-4);
    EXPECT_TRUE(game.device().pendingOrders().empty()) << "the order is confirmed to the store";
    // A second restore must find nothing to pay, because the first one confirmed the order to the
    // device.
    game.services().RestorePurchases();
    game.Run(2);
    EXPECT_EQ(store.paid, std::vector<int>{2});
}

TEST(DevicePurchase, ASuccessAfterTheRequestTimedOutIsLoggedAndNotPaid) {
    // The 200 s answer has to fall after the timeout plus 1 s and within the 30 s run that
    // follows, so a changed kTimeoutSeconds may need a new delay here.
    DeviceWorld game(Scenario(R"({"purchases": {"default": {"result": "success", "delay": 200}}})"));
    Results results;
    // Counted before the request, so the checks below see just the receiver that the purchase adds
    // and removes.
    const std::size_t objects = game.world().objectCount();
    game.services().BuyByMoney(1, results.Callback());
    EXPECT_EQ(game.world().objectCount(), objects + 1) << "one receiver for the request";
    game.Run(static_cast<float>(QavPayCallback::kTimeoutSeconds) + 1);
    EXPECT_EQ(results.got, std::vector<bool>{false});
    EXPECT_EQ(game.world().objectCount(), objects) << "the receiver went with its one result";
    // Opened after the timeout, so the line it finds can only come from the late success.
    platform::LogCapture log;
    game.Run(30);
    EXPECT_TRUE(log.Contains("no longer exists"));
    EXPECT_EQ(results.got, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(KorvoSDK::TotalPay(), 0);
}

TEST(DevicePurchase, TimeInTheStoresOwnDialogDoesNotCountAgainstTheAnswer) {
    // The 300 s delay is longer than the answer timeout, so this purchase can succeed only if the
    // paused time is left out of the count.
    DeviceWorld game(Scenario(R"({"purchases": {"default": {"result": "success", "delay": 300}}})"));
    Results results;
    game.services().BuyByMoney(1, results.Callback());
    engine::PlatformEvent event;
    event.kind = engine::PlatformEventKind::Pause;
    game.world().PushEvent(event);
    // Device time goes on while the game is paused: 250 s here and 60 s after the resume pass the
    // 300 s mark, while the game itself counts far less.
    game.Run(250);
    event.kind = engine::PlatformEventKind::Resume;
    game.world().PushEvent(event);
    game.Run(60);
    EXPECT_EQ(results.got, std::vector<bool>{true});
    EXPECT_NEAR(KorvoSDK::TotalPay(), 0.99f, 1e-4);
}

TEST(DeviceMissedOrders, ReportedBeforeAnyoneListensAndPaidOnceAcrossARestart) {
    const char* scenario = R"({"missedOrders": [
        {"orderId": "GPA.11", "productId": "md_diamond_1"},
        {"orderId": "GPA.12", "productId": "md_vip"},
        {"orderId": "GPA.13", "productId": "not_ours"},
        {"orderId": "bad id;DROP", "productId": "md_diamond_1"}]})";
    DeviceWorld game(Scenario(scenario));
    platform::LogCapture log;
    game.Run(3);  // the store reports them while no store page is there to pay
    // Two of the four orders wait: one names a product the game does not sell, and another has an
    // id with characters that an order id may not hold.
    EXPECT_EQ(game.services().missedOrders().waiting(), 2u);
    EXPECT_TRUE(log.Contains("does not sell"));
    EXPECT_TRUE(log.Contains("is not an order id"));

    CountingDelivery store;
    game.services().SetChargeDelivery(&store);
    // Registering a delivery pays the waiting orders at once, in the order reported: md_diamond_1
    // as charge 1 and md_vip as charge 8.
    EXPECT_EQ(store.paid, (std::vector<int>{1, 8}));
    // The mark lives in the key-value store, which a restart keeps, so it can stop a second
    // payment later.
    EXPECT_TRUE(MissedOrderDesk::IsDelivered(game.store(), "GPA.11"));

    // A store that did not hear the confirmation reports them again after a restart.
    game.Restart();
    // An empty recorder makes any repeated payment visible, and it is registered before the frames
    // run so that a new report would be paid straight away.
    CountingDelivery again;
    game.services().SetChargeDelivery(&again);
    game.Run(3);
    EXPECT_TRUE(again.paid.empty()) << "remembered in the store";
    // 0.99 and 9.99 make 10.98, the sum from before the restart: the total was kept and did not
    // grow.
    EXPECT_NEAR(KorvoSDK::TotalPay(), 0.99f + 9.99f, 1e-3);
}

TEST(DeviceLogs, TheGameOverLogArrivesWithItsFields) {
    platform::test::TempDir dir;
    const std::string journal = dir.File("journal.jsonl");
    DeviceWorld game(Scenario("{}"), journal);
    // These calls write their journal records before they return; no frame runs before the file is
    // read.
    game.services().SendGameOverLog(true, 0);
    KorvoSDK::SendStartGameLog();
    KorvoSDK::SendConsumeLog(true, 50, 8193, 8192, 3);
    const std::vector<platform::Json> logs = Journal(journal, "log");
    ASSERT_EQ(logs.size(), 3u);
    const platform::Json& over = logs[0]["fields"];
    EXPECT_EQ(logs[0]["type"], 1);
    EXPECT_EQ(over["DeathResult"], 1);
    EXPECT_EQ(over["DeathRoadName"], KorvoSDK::mInf()->GetGameLevel(false));
    EXPECT_EQ(over["DeathScore"], 0);
    EXPECT_EQ(over["DeathRevieveCount"], 0);
    const platform::Json& start = logs[1]["fields"];
    // A start is sent as the same kind of record as a game over, told apart by the result -100,
    // with -1 in the fields that have no value yet.
    EXPECT_EQ(start["DeathResult"], -100);
    EXPECT_EQ(start["DeathScore"], -1);
    EXPECT_EQ(start["DeathDistance"], -1);
    EXPECT_EQ(start["DeathRevieveCount"], -1);
    // The 50 passed in comes back as ConsumeDiamondNum, and the 8192 as the second part of
    // ConsumeHeroId.
    const platform::Json& consume = logs[2]["fields"];
    EXPECT_EQ(logs[2]["type"], 2);
    EXPECT_EQ(consume["ConsumeHeroId"], "1_8192");
    EXPECT_EQ(consume["ConsumeDiamondNum"], 50);
    EXPECT_EQ(consume["ConsumeMaxLevel"], 1950);

    KorvoSDK::SendStreamEvent("zLevelStart", "lv_3", false);
    // Analytics records have their own kind, so the three logs above are not counted here.
    const std::vector<platform::Json> events = Journal(journal, "analytics");
    ASSERT_EQ(events.size(), 1u);
    // The false argument arrives as the number 0.
    EXPECT_EQ(events[0]["args"], (platform::Json{"zLevelStart", "lv_3", 0}));
}

TEST(DeviceMessages, BadMessagesAreLoggedAndChangeNothing) {
    DeviceWorld game(Scenario("{}"));
    CountingDelivery store;
    game.services().SetChargeDelivery(&store);
    platform::LogCapture log;
    platform::NativeBridge& bridge = *KorvoControl::Bridge();
    // No purchase was started, so this receiver does not exist. The product id itself is a real
    // one, so paying on the text alone would show in the totals below.
    bridge.SendMessage("QavPayCallback_0DoCharge_1", "OnSuccess", "md_diamond_1");
    bridge.SendMessage("SDKLinkUI", "KorvoMissionOrders", "{not json");
    // The id is a number here, and an order id has to be text.
    bridge.SendMessage("SDKLinkUI", "KorvoMissionOrders", R"({"orderId": 5})");
    bridge.SendMessage("JavaCallback11", "giveUserReward", R"({"status":"1","data":["1_x_5"]})");
    bridge.SendMessage("JavaCallback11", "onGotPackListData", "[[[");
    bridge.SendMessage("JavaCallback11", "noSuchMethod", "x");
    // Messages arrive with the frames, one in each, so the 12 frames of 3 s leave room for all
    // six.
    game.Run(3);
    EXPECT_TRUE(log.Contains("no longer exists"));
    EXPECT_TRUE(log.Contains("is not an order id"));
    EXPECT_TRUE(log.Contains("does not parse"));
    EXPECT_TRUE(log.Contains("no receiver takes it"));
    EXPECT_TRUE(store.paid.empty());
    EXPECT_FLOAT_EQ(KorvoSDK::TotalPay(), 0);
}

}  // namespace
