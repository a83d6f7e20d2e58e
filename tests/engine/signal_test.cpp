/*
 * Checks how listeners join and leave a signal. Connect returns a handle, Emit calls the
 * listeners, and a listener leaves when its handle disconnects it, when a scoped handle dies, or
 * when the signal is emptied or destroyed. The first three tests record calls in locals captured
 * by reference and compare that record after an emit.
 */
#include "engine/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

TEST(Signal, ListenersRunInConnectionOrderWithTheArguments) {
    engine::Signal<void(int, const std::vector<int>&)> signal;
    std::vector<int> seen;
    auto a = signal.Connect([&](int v, const std::vector<int>& list) { seen.push_back(v + list.front()); });
    auto b = signal.Connect([&](int v, const std::vector<int>&) { seen.push_back(-v); });
    signal.Emit(2, {10});
    EXPECT_EQ(seen, (std::vector<int>{12, -2}));
    EXPECT_EQ(signal.size(), 2u);
    a.Disconnect();
    EXPECT_FALSE(a.Connected());
    EXPECT_TRUE(b.Connected());
    signal.Emit(3, {0});
    EXPECT_EQ(seen, (std::vector<int>{12, -2, -3}));
}

TEST(Signal, ScopedConnectionsDisconnectWhenTheyDieOrAreReplaced) {
    engine::Signal<void()> signal;
    int calls = 0;
    {
        engine::ScopedConnection scoped = signal.Connect([&] { ++calls; });
        signal.Emit();
        engine::ScopedConnection moved = std::move(scoped);
        EXPECT_FALSE(scoped.Connected());
        EXPECT_TRUE(moved.Connected());
        signal.Emit();
    }
    signal.Emit();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(signal.empty());

    engine::ScopedConnection slot = signal.Connect([&] { calls += 10; });
    // Assigning over a live scoped connection drops the old listener, so the emit adds 100 and not
    // 110 to the 2 from above.
    slot = signal.Connect([&] { calls += 100; });
    signal.Emit();
    EXPECT_EQ(calls, 102);
    engine::Connection kept = slot.Release();
    // Release has already given the connection away, so emptying slot leaves the listener in
    // place.
    slot = {};
    EXPECT_TRUE(kept.Connected());
}

TEST(Signal, ListenersMayDisconnectAndConnectWhileItRuns) {
    engine::Signal<void()> signal;
    std::vector<char> order;
    engine::Connection self;
    engine::Connection later;
    std::optional<engine::ScopedConnection> added;
    self = signal.Connect([&] {
        order.push_back('a');
        // The body keeps using its captures after this call, so the signal must not destroy a
        // listener that is still running.
        self.Disconnect();   // itself
        later.Disconnect();  // one behind it: skipped in this emit already
        if (!added) added.emplace(signal.Connect([&] { order.push_back('n'); }));
    });
    // The returned handle is dropped here, yet 'b' still runs: a plain Connection does not
    // disconnect when it dies.
    signal.Connect([&] { order.push_back('b'); });
    later = signal.Connect([&] { order.push_back('c'); });
    signal.Emit();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'n'}));
    order.clear();
    signal.Emit();
    EXPECT_EQ(order, (std::vector<char>{'b', 'n'}));
    EXPECT_EQ(signal.size(), 2u);
}

TEST(Signal, ConnectionsOutliveTheirSignalHarmlessly) {
    engine::ScopedConnection scoped;
    engine::Connection plain;
    {
        auto signal = std::make_unique<engine::Signal<void(int)>>();
        scoped = signal->Connect([](int) {});
        plain = signal->Connect([](int) {});
        signal->DisconnectAll();
        EXPECT_FALSE(plain.Connected());
        // Connects again after DisconnectAll, so the signal is destroyed with a listener attached.
        plain = signal->Connect([](int) {});
    }
    EXPECT_FALSE(plain.Connected());
    plain.Disconnect();
}  // scoped dies after its signal

}  // namespace
