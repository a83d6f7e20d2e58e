// Routines and timed actions: waits on frames, game time and real time, nesting, and
// release when the owner goes away.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "platform/Log.h"
#include "tests/engine/core_fixture.h"

namespace {

using core_test::CoreWorld;
using core_test::Log;
using engine::GameObject;
using engine::Routine;

// Counts destroyed coroutine frames through a local that lives in each frame.
struct FrameGuard {
    // The counter is a member of the Runner that started the coroutine, so a frame has to be
    // destroyed while that component still exists.
    int* released;
    ~FrameGuard() { ++*released; }
};

class Runner : public engine::Component {
  public:
    Log log;
    int released = 0;

    // The guard is declared before the wait, so it counts a frame that runs to its end as well as
    // one destroyed while it is suspended.
    Routine GameWait(float s) {
        FrameGuard g{&released};
        co_await engine::Seconds(s);
        log.push_back("game");
    }
    Routine RealWait(float s) {
        FrameGuard g{&released};
        co_await engine::RealSeconds(s);
        log.push_back("real");
    }
    Routine Inner() {
        FrameGuard g{&released};
        log.push_back("inner start");
        co_await engine::Seconds(0.5f);
        log.push_back("inner end");
    }
    // Awaiting Inner() makes a second frame with its own guard, so a finished or stopped Outer
    // adds two to the count.
    Routine Outer() {
        FrameGuard g{&released};
        co_await Inner();
        log.push_back("outer after inner");
        co_await engine::Until([this] { return gate; });
        log.push_back("gate open");
    }
    // The throw comes after a wait, so it happens while a frame step resumes the routine and not
    // inside StartRoutine.
    Routine Failing() {
        co_await engine::NextFrame();
        throw std::runtime_error("wave table missing");
    }
    bool gate = false;
};

struct RoutineTest : ::testing::Test {
    CoreWorld w;
    // Member order matters: the world is built first, then the object in it, then the component on
    // that object.
    GameObject& go = w.world->CreateObject("Runner");
    Runner& r = go.AddComponent<Runner>();
};

TEST_F(RoutineTest, GameTimeWaitsHoldAtTimeScaleZeroRealTimeWaitsGoOn) {
    r.StartRoutine(r.GameWait(0.5f));
    r.StartRoutine(r.RealWait(0.5f));
    int fired = 0;
    r.Invoke(0.5f, [&] { ++fired; });
    w.world->SetTimeScale(0);
    // 40 frames are about 0.67 s of real time, past the 0.5 s wait, while game time has not moved
    // at all.
    w.Step(40);
    EXPECT_EQ(r.log, (Log{"real"}));
    EXPECT_EQ(fired, 0);
    w.world->SetTimeScale(1);
    // 29 frames are 0.483 s and 31 are 0.517 s. Checking on both sides of frame 30 keeps the
    // result from hanging on rounding.
    w.Step(29);
    EXPECT_EQ(r.log, (Log{"real"}));
    w.Step(2);
    EXPECT_EQ(r.log, (Log{"real", "game"}));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(r.IsInvoking());
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    r.StartRoutine(r.Outer());
    EXPECT_EQ(r.log, (Log{"inner start"})) << "a started routine runs at once up to its first wait";
    w.Step(31);
    EXPECT_EQ(r.log, (Log{"inner start", "inner end", "outer after inner"}));
    EXPECT_EQ(r.released, 1) << "the inner frame is released once it ends";
    w.Step(5);
    r.gate = true;
    w.Step();
    EXPECT_EQ(r.log.back(), "gate open");
    EXPECT_EQ(r.released, 2);
    EXPECT_EQ(w.world->scheduler().taskCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingStopsRoutinesAndTimedActionsForGood) {
    GameObject& child = w.world->CreateObject("Child", &go.transform());
    Runner& inChild = child.AddComponent<Runner>();
    inChild.StartRoutine(inChild.Outer());
    int fired = 0;
    inChild.InvokeRepeating(0.1f, 0.1f, [&] { ++fired; });
    // 7 frames are about 0.117 s: past the first call at 0.1 and short of the second at 0.2.
    w.Step(7);
    EXPECT_EQ(fired, 1);
    go.SetActive(false);  // the parent: reaches the child's tasks
    EXPECT_EQ(inChild.released, 2) << "outer and inner frames are released at once";
    EXPECT_FALSE(inChild.IsInvoking());
    go.SetActive(true);
    // One second would be enough to finish the inner wait and to fire several repeats, so
    // unchanged counts show that the tasks were dropped, not paused.
    w.Step(60);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(inChild.log, (Log{"inner start"}));

    // Nothing starts on an inactive object.
    go.SetActive(false);
    // The id 0 means that nothing was scheduled.
    EXPECT_EQ(inChild.StartRoutine(inChild.GameWait(1)), 0u);
    EXPECT_EQ(inChild.Invoke(1, [] {}), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerReleasesItsFrames) {
    r.StartRoutine(r.Outer());
    r.StartRoutine(r.RealWait(10));
    w.Step(3);
    w.world->Destroy(go);
    // Destroy only queues the object; the step carries it out. By then the real-time wait still
    // has almost ten seconds to go.
    w.Step();
    EXPECT_EQ(w.world->scheduler().taskCount(), 0u);
}

TEST_F(RoutineTest, InvokeRepeatingKeepsItsPeriodAndCanBeCancelled) {
    std::vector<std::uint64_t> frames;
    const engine::TaskId id =
        r.InvokeRepeating(0.25f, 0.5f, [&] { frames.push_back(w.world->time().frameCount); });
    w.Step(75);  // 1.25 s: fires at 0.25, 0.75, 1.25
    // At 60 frames a second the first call falls on frame 15, and each period adds 30: 15, 45, 75.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{15, 45, 75}));
    r.CancelInvoke(id);
    w.Step(60);
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedWithItsObjectAndEnds) {
    // The capture has to exist before the step in which the routine throws.
    platform::LogCapture capture;
    r.StartRoutine(r.Failing());
    w.Step(2);
    EXPECT_TRUE(capture.Contains("Runner"));
    EXPECT_TRUE(capture.Contains("wave table missing"));
    EXPECT_EQ(w.world->scheduler().taskCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterDrawingEveryFrame) {
    int ends = 0;
    struct Loop {
        // The counter is passed as a parameter because a coroutine frame keeps its parameters. The
        // captures of a lambda would stay in the closure object, which can die before the routine
        // resumes. The int itself is only referred to, so it must outlive every resume.
        static Routine Run(int& n) {
            for (;;) {
                co_await engine::EndOfFrame();
                ++n;
            }
        }
    };
    r.StartRoutine(Loop::Run(ends));
    w.Step(3);
    EXPECT_EQ(ends, 3);
}

}  // namespace
