/*
 * Runs the bridge between game code and device code in both directions. Calls and field reads go
 * straight through by class and member name and answer a NativeValue, with monostate for no
 * answer. Messages from the device side wait in the MainThreadQueue until RunAll hands them to the
 * dispatcher. The queue is declared before the bridge, so the bridge is destroyed first.
 */
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/NativeBridge.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr const char* kAdApi = "com.games.gp.sdks.AdAPIV2";

TEST(NativeBridge, UnregisteredCallsAreLoggedAndAnswerNothing) {
    MainThreadQueue queue;
    NativeBridge bridge(queue);
    LogCapture log;
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(bridge.CallStatic(kAdApi, "ShowAd", {-1, std::string("{}")})));
    EXPECT_TRUE(log.Contains("[ERROR]"));
    EXPECT_TRUE(log.Contains("com.games.gp.sdks.AdAPIV2"));
    EXPECT_TRUE(log.Contains("ShowAd"));
    // The failed call must not leave the class behind as known.
    EXPECT_FALSE(bridge.HasClass(kAdApi));

    log.Clear();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        bridge.GetStaticField("com.unity3d.player.UnityPlayer", "currentActivity")));
    EXPECT_TRUE(log.Contains("currentActivity"));
}

TEST(NativeBridge, RegisteredMethodsGetTheArgumentsAndAnswer) {
    MainThreadQueue queue;
    NativeBridge bridge(queue);
    std::vector<NativeValue> seen;
    bridge.RegisterDeviceMethod(kAdApi, "hasAdType",
                                [&](const std::vector<NativeValue>& args) -> NativeValue {
                                    seen = args;
                                    return true;
                                });
    bridge.RegisterDeviceMethod(kAdApi, "getBannerHeight", [](const auto&) -> NativeValue { return 150; });
    bridge.RegisterDeviceMethod(kAdApi, "log",
                                [](const auto&) -> NativeValue { throw std::runtime_error("jni"); });
    bridge.SetStaticField("com.unity3d.player.UnityPlayer", "currentActivity", std::string("activity"));

    // NativeAsBool gives an optional, so comparing with true fails both for a false answer and for
    // an answer of another kind.
    EXPECT_EQ(NativeAsBool(bridge.CallStatic(kAdApi, "hasAdType", {std::string("admob"), 2})), true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(NativeAsString(seen[0]), "admob");
    EXPECT_EQ(NativeAsInt(seen[1]), 2);
    EXPECT_EQ(NativeAsInt(bridge.CallStatic(kAdApi, "getBannerHeight", {})), 150);
    EXPECT_TRUE(bridge.HasMethod(kAdApi, "log"));
    // Lookup goes by method: the class is known through three others, yet ShowAd is still absent.
    EXPECT_FALSE(bridge.HasMethod(kAdApi, "ShowAd"));
    EXPECT_EQ(NativeAsString(bridge.GetStaticField("com.unity3d.player.UnityPlayer", "currentActivity")),
              "activity");

    LogCapture log;
    // The handler throws. The exception must end inside CallStatic, which logs its text and
    // answers monostate as for a missing method.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.CallStatic(kAdApi, "log", {std::string("x")})));
    EXPECT_TRUE(log.Contains("jni"));
}

TEST(NativeBridge, MessagesFromAnyThreadArriveThroughTheQueueOnTheMainThread) {
    MainThreadQueue queue;
    NativeBridge bridge(queue);
    struct Delivered {
        std::string receiver, method, text;
        std::thread::id thread;
    };
    std::vector<Delivered> delivered;
    bridge.SetMessageDispatcher([&](const std::string& r, const std::string& m, const std::string& t) {
        delivered.push_back({r, m, t, std::this_thread::get_id()});
    });
    std::thread device(
        [&] { bridge.SendMessage("__dynamic_event__", "OnAdEvent", R"({"event":"loaded"})"); });
    // Joining before the second send fixes the order, so delivered[0] must be the device message.
    // The vector needs no lock, as the dispatcher runs inside RunAll on this thread.
    device.join();
    bridge.SendMessage("JavaCallback11", "OnResult", "广告");
    EXPECT_TRUE(delivered.empty()) << "nothing is delivered outside the frame loop";

    queue.RunAll();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].receiver, "__dynamic_event__");
    EXPECT_EQ(delivered[0].method, "OnAdEvent");
    EXPECT_EQ(delivered[0].text, R"({"event":"loaded"})");
    EXPECT_EQ(delivered[0].thread, std::this_thread::get_id());
    EXPECT_EQ(delivered[1].text, "广告");
}

TEST(NativeBridge, MessagesWithoutDispatcherOrBridgeAreDroppedSafely) {
    MainThreadQueue queue;
    LogCapture log;
    {
        // The inner scope destroys the bridge while its message may still be queued. Queue and log
        // both outlive it, so the dropped message is seen whether it is logged at the send or in
        // RunAll.
        NativeBridge bridge(queue);
        bridge.SendMessage("SDKLinkUI", "OnSuccess", "{}");
    }
    queue.RunAll();  // the bridge is gone; the message must not touch it
    EXPECT_TRUE(log.Contains("SDKLinkUI.OnSuccess"));
}

TEST(NativeBridge, TypedReadsRejectOtherKindsAndNeverNarrow) {
    EXPECT_EQ(NativeAsInt64(NativeValue{7}), 7);
    EXPECT_EQ(NativeAsDouble(NativeValue{std::int64_t{3}}), 3.0);
    EXPECT_EQ(NativeAsDouble(NativeValue{1.5f}), 1.5);
    // 2^40 does not fit an int. Cutting it down would give 0, a believable wrong value, so the
    // read answers nullopt.
    EXPECT_EQ(NativeAsInt(NativeValue{std::int64_t{1} << 40}), std::nullopt);
    // The kind decides, not the value: 2.0 is whole and still no int, just as 1 below is no bool.
    EXPECT_EQ(NativeAsInt(NativeValue{2.0}), std::nullopt);
    EXPECT_EQ(NativeAsBool(NativeValue{1}), std::nullopt);
    EXPECT_EQ(NativeAsString(NativeValue{}), std::nullopt);
    EXPECT_EQ(NativeToString(NativeValue{}), "null");
    EXPECT_EQ(NativeToString(NativeValue{std::string("a")}), "\"a\"");
}

}  // namespace
}  // namespace platform
