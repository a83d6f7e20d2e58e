// Redeem codes and server parameters through the simulated device: rewards that pass the
// server-reward check reach the page, anything refused, malformed or unpayable reaches it as
// a failure, and a code the server never answers leaves nothing waiting.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "sdk/KorvoSDK.h"
#include "sdk/user/User.h"
#include "services/ServerRewardCheck.h"
#include "tests/services/device_fixture.h"

namespace {

using namespace game;
using device_test::DeviceWorld;
using device_test::Scenario;

struct Answers {
    // A failure and the initial state of last are both nullopt, so the counter is what shows that
    // an answer came at all.
    int count = 0;
    std::optional<std::vector<GRewardItem>> last;
    SDKManager::CDKeyResult Callback() {
        return [this](const std::string&, const std::optional<std::vector<GRewardItem>>& items) {
            ++count;
            last = items;
        };
    }
};

TEST(DeviceRedeem, AnswersReachThePageOnlyWhenEveryRewardMayBePaid) {
    // A reward line such as 1_8193_50 reads as kind 1, item 8193, count 50.
    DeviceWorld game(Scenario(R"({
        "redeemCodes": {
            "GOOD": {"rewards": ["1_8193_50", "1_8192_1000"]},
            "SPENT": {"spent": true},
            "EMPTY": {"rewards": []},
            "BADLINE": {"answer": "{\"status\":\"1\",\"data\":[\"1_8193_50\",\"1_8193\"]}"},
            "STORE": {"rewards": ["1_16384_1"]},
            "HUGE": {"rewards": ["1_8193_2000000000"]},
            "UNLOCK": {"rewards": ["3_0_1"]},
            "NOTJSON": {"answer": "<html>"},
            "SILENT": {"answers": false}
        }})"));
    struct Case {
        const char* code;
        // nullopt means the page was told of a failure; an empty list is a success that brings
        // nothing, as for EMPTY.
        std::optional<std::vector<GRewardItem>> expected;
    };
    // One bad line spoils the whole answer: BADLINE starts with a reward that would be payable
    // alone, and still nothing of it reaches the page. UNKNOWN is not in the scenario and gets a
    // failure too.
    const Case cases[] = {
        {"GOOD", std::vector<GRewardItem>{{8193, 50, 1, GRewardType::添加物品},
                                          {8192, 1000, 1, GRewardType::添加物品}}},
        {"SPENT", std::nullopt},
        {"EMPTY", std::vector<GRewardItem>{}},
        {"BADLINE", std::nullopt},
        {"STORE", std::nullopt},
        {"HUGE", std::nullopt},
        {"UNLOCK", std::nullopt},
        {"NOTJSON", std::nullopt},
        {"UNKNOWN", std::nullopt},
    };
    // Each request adds a receiver object, and a return to this count after the answer shows that
    // none is left behind.
    const std::size_t baseline = game.world().objectCount();
    for (const Case& c : cases) {
        Answers answers;
        game.services().GetCDKey(c.code, answers.Callback());
        EXPECT_EQ(answers.count, 0) << c.code << ": the server answers later";
        game.Run(2);
        EXPECT_EQ(answers.count, 1) << c.code;
        EXPECT_EQ(answers.last, c.expected) << c.code;
        EXPECT_EQ(game.world().objectCount(), baseline) << c.code << ": the receiver went with its answer";
    }
    // This relies on the loop above having redeemed GOOD in the same world; the simulated server
    // remembers it.
    Answers again;
    game.services().GetCDKey("GOOD", again.Callback());
    game.Run(2);
    EXPECT_EQ(again.last, std::nullopt) << "a code pays once";

    Answers silent;
    // Taken after all earlier requests were answered, so the one extra object below belongs to
    // SILENT.
    const std::size_t objects = game.world().objectCount();
    game.services().GetCDKey("SILENT", silent.Callback());
    // Five times the wait that was enough for the other codes, and still no answer is made up on
    // the game's side.
    game.Run(10);
    EXPECT_EQ(silent.count, 0);
    EXPECT_EQ(game.world().objectCount(), objects + 1) << "only the waiting receiver";
}

TEST(DeviceParameters, RemoteParametersComeFromTheDeviceAndFallBack) {
    DeviceWorld game(Scenario(R"({"remoteParams": {"isCode": "0", "n": 7},
        "controlMessage": {"param": {"offer": "spring", "count": "12"}},
        "products": {"md_diamond_2": {"price": 4.99}}})"));
    EXPECT_EQ(game.services().GetSeverString("isCode", "1"), "0") << "the redeem button hides";
    // In the scenario n is the number 7, not the text "7", so the caller's default comes back.
    EXPECT_EQ(KorvoSDK::GetServerParamS("n", "d"), "d") << "only text values count as remote strings";
    EXPECT_EQ(KorvoSDK::GetServerParamS("offer", "none"), "none") << "not received yet";
    // The control message travels over the bridge and needs a frame before its parameters can be
    // read.
    game.Run(1);
    EXPECT_EQ(KorvoSDK::GetServerParamS("offer", "none"), "spring");
    // The value is sent as the text "12" and turned into a number when read.
    EXPECT_EQ(KorvoSDK::GetServerParamI("count", 0), 12);
    EXPECT_EQ(game.services().GetUserName(), "20240501");
    // The configured price of charge 2 is 4.99 as well, so the USD prefix is what proves that the
    // store's details were used.
    EXPECT_EQ(game.services().GetChargeIDPrice(2), "USD 4.99") << "the store's own details";
    EXPECT_EQ(game.services().GetChargeIDPrice(99), "$ null");

    // Without a products entry the price falls back to the configured one, written with a dollar
    // sign.
    DeviceWorld plain(Scenario("{}"));
    EXPECT_EQ(plain.services().GetSeverString("isCode", "1"), "1");
    EXPECT_EQ(plain.services().GetChargeIDPrice(1), "$0.99") << "no store details: the configured price";
}

TEST(DeviceUser, ExitGameAsksTheDevice) {
    DeviceWorld game(Scenario("{}"));
    // The request reaches the device within the call, without a frame.
    game.services().ExitGame();
    EXPECT_TRUE(game.device().exitRequested());
}

TEST(DeviceUser, AnswersOnTheSharedReceiverGoOneToEachRequestInOrder) {
    DeviceWorld game(Scenario("{}"));
    User* user = KorvoSDK::user();
    ASSERT_NE(user, nullptr);
    std::vector<bool> answers;
    // Both requests share one receiver, so answers are matched by order: the first to arrive goes
    // to "a" and the next to "b".
    user->updateUserInfo("a", "", [&](bool ok, const std::string&) { answers.push_back(ok); });
    user->updateUserInfo("b", "123", [&](bool ok, const std::string&) { answers.push_back(ok); });
    game.Run(0.25f);  // both answers are due; one message is delivered per frame
    // Both answers are successes, so it is the number of entries that shows one request served in
    // the first frame.
    EXPECT_EQ(answers, std::vector<bool>{true});
    game.Run(0.25f);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_FALSE(KorvoSDK::getNickName().empty());
}

TEST(ServerRewardCheck, OnlyAddedItemsOfPaidKindsWithinTheBound) {
    struct Case {
        GRewardItem item;
        bool payable;
    };
    // Counts from 1 to kMaxServerRewardCount pass, both ends included; 0, negative counts and one
    // above the bound do not. The last two rows fail although item and count look harmless: their
    // kind is 2 or 3, not 1.
    const Case cases[] = {
        {{8193, 50, 1, GRewardType::添加物品}, true},
        {{8193, kMaxServerRewardCount, 1, GRewardType::添加物品}, true},
        {{8193, kMaxServerRewardCount + 1, 1, GRewardType::添加物品}, false},
        {{8193, 0, 1, GRewardType::添加物品}, false},
        {{8193, -5, 1, GRewardType::添加物品}, false},
        {{4096, 1, 1, GRewardType::添加物品}, true},
        {{16384, 1, 1, GRewardType::添加物品}, false},
        {{-1, 5, 1, GRewardType::添加物品}, false},
        {{40000, 1, 1, GRewardType::添加物品}, false},
        {{8193, 1, 2, GRewardType::升级物品}, false},
        {{7, 1, 3, GRewardType::添加物品}, false},
    };
    for (const Case& c : cases) {
        // The reason starts empty for each row and must be filled exactly when the reward is
        // refused.
        std::string why;
        EXPECT_EQ(IsPayableServerReward(c.item, &why), c.payable) << c.item.itemId << " x" << c.item.count;
        EXPECT_EQ(why.empty(), c.payable);
    }
}

}  // namespace
