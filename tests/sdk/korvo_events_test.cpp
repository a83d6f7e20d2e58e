// The facade's notices: missed orders kept until the first listener, the storage refusal
// remembered for a late listener, and the platform chosen by whether a device is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/KorvoControl.h"
#include "sdk/KorvoSDK.h"
#include "tests/support/GameTestWorld.h"

namespace {

using namespace game;

// Checks how notices from the SDK reach listeners that subscribe before or after the event, and
// which platform classes are picked when no device is attached. Listeners are held by connection
// objects, and the subscription lasts only as long as its connection. Orders that arrive while
// nobody listens are queued and handed over during the next subscribe call, whereas the storage
// refusal is remembered as a state.
TEST(KorvoEvents, MissedOrdersBeforeAnyListenerGoToTheFirstOneOnly) {
    test_support::GameTestWorld game;
    KorvoSDK::OnKorvoMissionOrders("a");
    KorvoSDK::OnKorvoMissionOrders("");  // nothing to keep
    KorvoSDK::OnKorvoMissionOrders("b");
    std::vector<std::string> first, second;
    auto c1 = KorvoSDK::OnKorvoMissOrderEvent([&](const std::string& s) { first.push_back(s); });
    EXPECT_EQ(first, (std::vector<std::string>{"a", "b"}));
    {
        // The inner block ends the life of c2 before "d" is sent, so second holds only "c". It
        // also missed "a" and "b", which had already gone to first.
        auto c2 = KorvoSDK::OnKorvoMissOrderEvent([&](const std::string& s) { second.push_back(s); });
        EXPECT_TRUE(second.empty());
        KorvoSDK::OnKorvoMissionOrders("c");
    }
    KorvoSDK::OnKorvoMissionOrders("d");
    EXPECT_EQ(first, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(second, std::vector<std::string>{"c"}) << "a gone connection hears nothing more";
    // With c1 disconnected and c2 gone nobody listens, so "e" is queued again and goes to the next
    // subscriber. Keeping orders is not limited to the time before the first listener.
    c1.Disconnect();
    KorvoSDK::OnKorvoMissionOrders("e");
    std::vector<std::string> late;
    auto c3 = KorvoSDK::OnKorvoMissOrderEvent([&](const std::string& s) { late.push_back(s); });
    EXPECT_EQ(late, std::vector<std::string>{"e"});
}

TEST(KorvoEvents, AStorageRefusalReachesALateListenerAtOnce) {
    test_support::GameTestWorld game;
    KorvoSDK::OnRefuseStoragePermission();
    int calls = 0;
    // The remembered refusal is replayed inside this call, so calls is 1 before anything else is
    // raised. The next refusal arrives live and makes it 2.
    auto c = KorvoSDK::OnRefuseStoragePermissionEvent([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    KorvoSDK::OnRefuseStoragePermission();
    EXPECT_EQ(calls, 2);
}

TEST(KorvoControl, TheEditorPlatformWithoutADevice) {
    test_support::GameTestWorld game;
    EXPECT_FALSE(KorvoControl::OnDevice());
    // The casts check the concrete editor classes, as a non-null pointer alone would not tell the
    // platforms apart.
    EXPECT_NE(dynamic_cast<Payment_Editor*>(KorvoControl::getPayImpl()), nullptr);
    EXPECT_NE(dynamic_cast<User_Editor*>(KorvoControl::getUserImpl()), nullptr);
    EXPECT_NE(dynamic_cast<Push_Editor*>(KorvoControl::getPushImpl()), nullptr);
    EXPECT_NE(dynamic_cast<EditorAdMediation*>(KorvoControl::getAdMediation()), nullptr);
    EXPECT_EQ(KorvoSDK::getUid(), "123456789");
    EXPECT_EQ(KorvoSDK::getCountryCode(), "CN");
}

}  // namespace
