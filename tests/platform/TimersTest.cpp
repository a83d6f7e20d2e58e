/*
 * Checks that a timer's deadline passes on a worker thread while its action runs only when the
 * test drains the queue. The tests wait for the queue to reach a size instead of sleeping, then
 * call RunOne or RunAll on their own thread, so the captured locals need no lock. Each queue is
 * declared before the timers that post to it and therefore outlives them.
 */
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/WorkerTimers.h"

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Generous: a waiting test returns as soon as the worker posts; this only bounds a failure.
constexpr std::chrono::milliseconds kPatience{10000};

TEST(MainThreadQueue, RunsOneActionPerCallInOrder) {
    MainThreadQueue queue;
    std::vector<int> ran;
    // i is copied because the actions run after the loop variable is gone.
    for (int i = 0; i < 3; ++i) queue.Post([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(queue.RunOne());
    EXPECT_EQ(ran, std::vector<int>{0});
    EXPECT_EQ(queue.Size(), 2u);
    EXPECT_EQ(queue.RunAll(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(queue.RunOne());
}

TEST(MainThreadQueue, RunAllLeavesActionsPostedMeanwhileAndSurvivesAThrow) {
    MainThreadQueue queue;
    LogCapture log;
    int later = 0;
    queue.Post([] { throw std::runtime_error("boom"); });
    // The inner action is posted while RunAll is already running. It returns 2 (the throwing
    // action counts too) and leaves 1 behind, so an action that posts again cannot keep a single
    // call busy forever.
    queue.Post([&] { queue.Post([&] { ++later; }); });
    EXPECT_EQ(queue.RunAll(), 2u);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(later, 0);
    EXPECT_EQ(queue.Size(), 1u);
    queue.RunAll();
    EXPECT_EQ(later, 1);
}

TEST(WorkerTimers, FiredActionsRunOnlyThroughTheQueue) {
    MainThreadQueue queue;
    WorkerTimers timers(queue);
    const auto mainThread = std::this_thread::get_id();
    int ran = 0;
    bool onMainThread = true;
    std::vector<TimerId> ids;
    for (int i = 0; i < 10; ++i) {
        ids.push_back(timers.Start(0.0, [&] {
            ++ran;
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        }));
    }
    ASSERT_TRUE(queue.WaitForSize(10, kPatience));
    EXPECT_EQ(ran, 0) << "nothing runs on the worker";
    // A timer stops being pending once it is posted, not once its action has run: all ten are
    // still waiting in the queue here.
    for (TimerId id : ids) {
        EXPECT_FALSE(timers.IsPending(id));
        EXPECT_FALSE(timers.Stop(id)) << "a fired timer cannot be stopped";
    }
    // Ten that fired together come out one per frame.
    for (int frame = 1; frame <= 10; ++frame) {
        EXPECT_TRUE(queue.RunOne());
        EXPECT_EQ(ran, frame);
    }
    EXPECT_TRUE(onMainThread);
}

TEST(WorkerTimers, StoppedTimerNeverPostsAndLaterOnesFireInDeadlineOrder) {
    MainThreadQueue queue;
    WorkerTimers timers(queue);
    std::vector<std::string> fired;
    const TimerId stopped = timers.Start(0.1, [&] { fired.push_back("stopped"); });
    // Started in the order late, early, so the expected order can come only from the deadlines.
    timers.Start(0.3, [&] { fired.push_back("late"); });
    timers.Start(0.2, [&] { fired.push_back("early"); });
    EXPECT_TRUE(timers.IsPending(stopped));
    ASSERT_TRUE(timers.Stop(stopped));
    EXPECT_FALSE(timers.IsPending(stopped));
    EXPECT_FALSE(timers.Stop(stopped));

    // The stopped one was due first: had it posted, it would be in the queue before these.
    ASSERT_TRUE(queue.WaitForSize(2, kPatience));
    queue.RunAll();
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
}

TEST(WorkerTimers, DestroyingStopsPendingTimers) {
    MainThreadQueue queue;
    // 0 is what Start returns when it refuses a timer, so the check below proves that this one was
    // accepted.
    TimerId id = 0;
    {
        WorkerTimers timers(queue);
        id = timers.Start(3600, [] {});
        EXPECT_NE(id, 0u);
    }  // joins without waiting for the hour
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(WorkerTimers, BadArgumentsAreSafe) {
    MainThreadQueue queue;
    WorkerTimers timers(queue);
    LogCapture log;
    EXPECT_EQ(timers.Start(1.0, nullptr), 0u);
    EXPECT_TRUE(log.Contains("[ERROR]"));
    int ran = 0;
    // A negative delay and NaN both fire at once. NaN compares false with every number, so a test
    // such as "delay < 0" alone would not catch it.
    timers.Start(-5.0, [&] { ++ran; });                                      // due now
    timers.Start(std::numeric_limits<double>::quiet_NaN(), [&] { ++ran; });  // due now
    // 1e300 seconds is far beyond what a 64-bit tick count can hold. The timer must stay pending;
    // a deadline wrapped into the past would post a third action.
    const TimerId far = timers.Start(1e300, [&] { ++ran; });
    ASSERT_TRUE(queue.WaitForSize(2, kPatience));
    queue.RunAll();
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(timers.IsPending(far));
}

}  // namespace
}  // namespace platform
