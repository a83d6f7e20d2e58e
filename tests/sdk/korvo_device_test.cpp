// The facade's Android paths on their own: account answers from the device, and the fixed
// receivers' server messages reaching the game's callback only when they parse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "sdk/KorvoControl.h"
#include "sdk/KorvoSDK.h"
#include "tests/sdk/sdk_device_fixture.h"

namespace {

using namespace game;

// Runs the SDK against a simulated device and checks what comes back, first through the facade's
// account getters, then through the game callback. ServerData copies arriving item lists and the
// mail count into variables that belong to the test, because the world takes ownership of the
// callback itself. Those variables are declared before the world so that its raw pointers stay
// valid until the world is gone. Messages go in through the bridge, simulated time is run, and
// only then are the results compared.
struct ServerData final : SDKCallback {
    std::vector<std::vector<GRewardItem>>* got;
    int* mail;
    ServerData(std::vector<std::vector<GRewardItem>>* g, int* m) : got(g), mail(m) {}
    void OnMailCountChanged(int count) override { *mail = count; }
    void UseUIMode(int) override {}
    void OnGotServerData(const std::string&, const std::vector<GRewardItem>& items) override {
        got->push_back(items);
    }
    std::string GetUserData() override { return {}; }
    void JumpPage(const std::string&) override {}
    int GetMaxScore() override { return 1; }
    int GetGameLevel(bool) override { return 1; }
    void ShowTips(const std::string&) override {}
};

TEST(KorvoDevice, AccountAnswersComeFromTheDevice) {
    sdk_test::SdkDeviceWorld game(
        R"({"user": {"uid": "u1", "nickName": "n", "channel": "c", "country": "FR"}})");
    EXPECT_TRUE(KorvoControl::OnDevice());
    // A dynamic_cast to the wrong class gives null, so this proves which implementation was
    // chosen, not merely that one exists.
    EXPECT_NE(dynamic_cast<User_GP*>(KorvoControl::getUserImpl()), nullptr);
    EXPECT_EQ(KorvoSDK::getUid(), "u1");
    EXPECT_EQ(KorvoSDK::getNickName(), "n");
    EXPECT_EQ(KorvoSDK::getChannelId(), "c");
    EXPECT_EQ(KorvoSDK::getCountryCode(), "FR");
    EXPECT_FALSE(KorvoSDK::isInstallFB());
    EXPECT_NE(game.world().FindByName("SDKLinkUI"), nullptr);
    EXPECT_NE(game.world().FindByName("JavaCallback11"), nullptr);
}

TEST(KorvoDevice, ServerMessagesReachTheGameOnlyWhenTheyParse) {
    std::vector<std::vector<GRewardItem>> got;
    // No message carries -1, so a final 3 can only come from a delivered mail count.
    int mail = -1;
    sdk_test::SdkDeviceWorld game("{}", std::make_unique<ServerData>(&got, &mail));
    platform::NativeBridge& bridge = *KorvoControl::Bridge();
    struct Message {
        const char* receiver;
        const char* method;
        const char* text;
    };
    // Four of these should deliver items: the first, the second, the onGotCDKey with status 1 and
    // "8193_5". AddItem carries no status and still counts.
    const Message messages[] = {
        {"JavaCallback11", "giveUserReward", R"({"status":"1","data":["1_8193_5","3_1_1"]})"},
        {"SDKLinkUI", "AddItem", R"({"data":["1_8192_7"]})"},
        {"JavaCallback11", "giveUserReward", R"({"status":"0","data":["1_8193_5"]})"},
        {"JavaCallback11", "giveUserReward", R"({"status":"1","data":["1_8193"]})"},
        {"JavaCallback11", "giveUserReward", "oops"},
        {"JavaCallback11", "onGotCDKey", R"({"status":"0","data":["1_8193_5"]})"},
        {"JavaCallback11", "onGotCDKey", R"({"status":"1","data":["1_8194_2"]})"},
        {"SDKLinkUI", "reduceUserItems", "8193_5"},
        {"SDKLinkUI", "reduceUserItems", "8193"},
        {"JavaCallback11", "onMailCountChanged", "3"},
    };
    for (const Message& m : messages) bridge.SendMessage(m.receiver, m.method, m.text);
    // Allows one simulated second per message: ten messages give 10 seconds, which Run splits into
    // 40 steps of 0.25.
    game.Run(static_cast<float>(std::size(messages)));
    // An assertion that stops the test, since the checks below index got[0] to got[3].
    ASSERT_EQ(got.size(), 4u);
    // The text order is type, id, count, but the struct starts with id, count, type: "1_8193_5"
    // becomes {8193, 5, 1}.
    EXPECT_EQ(got[0], (std::vector<GRewardItem>{{8193, 5, 1, GRewardType::添加物品},
                                                {1, 1, 3, GRewardType::解锁到指定关卡}}));
    EXPECT_EQ(got[1], (std::vector<GRewardItem>{{8192, 7, 1, GRewardType::添加物品}}));
    EXPECT_EQ(got[2], (std::vector<GRewardItem>{{8194, 2, 1, GRewardType::添加物品}}));
    // "8193_5" has no type part, so the item gets type 0.
    EXPECT_EQ(got[3], (std::vector<GRewardItem>{{8193, 5, 0, GRewardType::消耗物品}}));
    EXPECT_EQ(mail, 3);
}

}  // namespace
