// Objects, their lifecycle and the frame loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/render/Backend.h"
#include "engine/scene/SceneManager.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "tests/engine/core_fixture.h"

namespace {

using core_test::CoreWorld;
using core_test::Log;
using core_test::Recorder;
using engine::GameObject;
using engine::Vec3;

// Every phase of a frame writes into the log.
class PhaseProbe : public Recorder {
  public:
    using Recorder::Recorder;
    // Both routines run at once up to their first wait, so neither logs anything here. The tween
    // lasts 10 s, which makes it write in every frame of the test, and it carries the object's id
    // so that it ends when the object is destroyed.
    void Start() override {
        Recorder::Start();
        StartRoutine(EveryFrame());
        StartRoutine(AtEndOfFrame());
        world().tweens().To([] { return 0.0f; }, [this](float) { log_->push_back("tween"); }, 1, 10,
                            gameObject().id());
    }
    bool IsDrawable() const override { return true; }
    // The commands are added in the opposite order to their groups, so a sorted list cannot be
    // mistaken for the order of submission. The group outranks the order: group 0 with order 5
    // still comes before group 100.
    void Draw(engine::DrawList& list) override {
        log_->push_back("draw");
        engine::DrawCommand late;
        late.group = 100;
        list.Add(late);
        engine::DrawCommand early;
        early.group = 0;
        early.order = 5;
        list.Add(early);
    }

  private:
    // The wait comes before the log entry, so the first entry belongs to the frame after the
    // routine started.
    engine::Routine EveryFrame() {
        for (;;) {
            co_await engine::NextFrame();
            log_->push_back("routine");
        }
    }
    engine::Routine AtEndOfFrame() {
        for (;;) {
            co_await engine::EndOfFrame();
            log_->push_back("endOfFrame");
        }
    }
};

TEST(FrameLoop, FullFrameOrderAndSortedDrawList) {
    Log log;  // outlives the world: OnDestroy writes to it
    CoreWorld w;
    GameObject& go = w.world->CreateObject("P");
    go.AddComponent<PhaseProbe>(&log);
    w.Step();  // Start, routines begin
    w.world->mainQueue().Post([&] { log.push_back("queue"); });
    w.world->mainQueue().Post([&] { log.push_back("queue2"); });
    // Clearing drops what the first frame logged, including its Awake and Start, so the list below
    // describes one settled frame.
    log.clear();
    w.Step();
    // This is the order game code can rely on: routines resume after Update, tweens move after
    // LateUpdate, and drawing sees the result of both. The second queued action is absent because
    // it waits for the next frame.
    EXPECT_EQ(log, (Log{"queue", "Update:P", "routine", "LateUpdate:P", "tween", "draw", "endOfFrame"}));
    const auto& cmds = w.world->lastDrawList().Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].group, 0);
    EXPECT_EQ(cmds[1].group, 100);

    // One queued action per frame; a destroyed object skips the frame and leaves at its end.
    w.world->Destroy(go);
    log.clear();
    w.Step();
    // The object gets no update, tween or draw call once it is marked, but the queue still runs,
    // since it belongs to the world.
    EXPECT_EQ(log, (Log{"queue2", "OnDisable:P", "OnDestroy:P"}));
}

TEST(Lifecycle, AwakeOnceStartBeforeFirstUpdateEnableOnEveryActivation) {
    Log log;  // outlives the world: OnDestroy writes to it
    CoreWorld w;
    GameObject& go = w.world->CreateObject("A");
    // The object is switched off before the component is added; otherwise Awake would run inside
    // AddComponent.
    go.SetActive(false);
    go.AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty()) << "nothing wakes on an inactive object";
    go.SetActive(true);
    go.SetActive(false);
    go.SetActive(true);
    w.Step();
    // The second activation repeats OnEnable but not Awake. Start does not run on activation; it
    // waits for the frame and comes right before the first Update.
    EXPECT_EQ(log, (Log{"Awake:A", "OnEnable:A", "OnDisable:A", "OnEnable:A", "Start:A", "Update:A",
                        "LateUpdate:A"}));

    // A disabled component does not update; enabling it again does not start it twice.
    log.clear();
    auto& rec = *go.GetComponent<Recorder>();
    rec.SetEnabled(false);
    w.Step();
    rec.SetEnabled(true);
    w.Step();
    // The first of the two frames adds nothing beyond OnDisable. The second has an Update without
    // another Start.
    EXPECT_EQ(log, (Log{"OnDisable:A", "OnEnable:A", "Update:A", "LateUpdate:A"}));
}

// Adds a Recorder to its object during its first Update.
class Spawner : public engine::Component {
  public:
    explicit Spawner(Log* log) : log_(log) {}
    void Update() override {
        // The component is added in the middle of the update pass, so the list being walked has to
        // cope with growing.
        if (!spawned_) gameObject().AddComponent<Recorder>(log_);
        spawned_ = true;
    }

  private:
    Log* log_;
    bool spawned_ = false;
};

TEST(Lifecycle, ComponentAddedDuringAFrameStartsNextFrame) {
    Log log;  // outlives the world: OnDestroy writes to it
    CoreWorld w;
    GameObject& go = w.world->CreateObject("S");
    go.AddComponent<Spawner>(&log);
    w.Step();
    // Awake and OnEnable run inside AddComponent. Start, Update and LateUpdate all hold off until
    // the next frame, so the new component never sees half a frame.
    EXPECT_EQ(log, (Log{"Awake:S", "OnEnable:S"}));
    log.clear();
    w.Step();
    EXPECT_EQ(log, (Log{"Start:S", "Update:S", "LateUpdate:S"}));
}

TEST(Lifecycle, DeactivatingAParentReachesChildrenAndActiveSelfStaysPerObject) {
    Log log;  // outlives the world: OnDestroy writes to it
    CoreWorld w;
    GameObject& parent = w.world->CreateObject("Parent");
    GameObject& child = w.world->CreateObject("Child", &parent.transform());
    GameObject& off = w.world->CreateObject("Off", &parent.transform());
    // Off is switched off before it gets its Recorder, and its own flag stays false when the
    // parent comes back. That Recorder never wakes, which is why the log has no entry for Off.
    off.SetActive(false);
    child.AddComponent<Recorder>(&log);
    off.AddComponent<Recorder>(&log);
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // Switching the parent off changes only whether the child is active in the tree; the child's
    // own flag is what brings it back later.
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"Awake:Child", "OnEnable:Child", "OnDisable:Child", "OnEnable:Child"}));
    EXPECT_FALSE(off.activeInHierarchy());
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndIdsAreNeverReused) {
    Log log;  // outlives the world: OnDestroy writes to it
    CoreWorld w;
    GameObject& parent = w.world->CreateObject("Parent");
    GameObject& child = w.world->CreateObject("Child", &parent.transform());
    child.AddComponent<Recorder>(&log);
    // The ids are copied now, because the references must not be used once the frame has ended.
    const engine::ObjectId parentId = parent.id();
    const engine::ObjectId childId = child.id();
    w.Step();
    log.clear();
    w.world->Destroy(parent);
    // Destroying a parent marks its children at once, though only the parent was named.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_EQ(w.world->Find(childId), &child) << "still there until the frame ends";
    w.Step();
    EXPECT_EQ(log, (Log{"OnDisable:Child", "OnDestroy:Child"}));
    EXPECT_EQ(w.world->Find(parentId), nullptr);
    EXPECT_EQ(w.world->Find(childId), nullptr);
    // Ids only grow, so an old id that someone still holds cannot find a newer object.
    EXPECT_GT(w.world->CreateObject("New").id(), childId);

    // A delayed destroy waits in game time.
    GameObject& later = w.world->CreateObject("Later");
    const engine::ObjectId laterId = later.id();
    w.world->Destroy(later, 0.5f);
    // The delay of 0.5 s is 30 frames. The object is looked up after 29 and after 31, so rounding
    // at frame 30 does not matter.
    w.Step(29);
    EXPECT_NE(w.world->Find(laterId), nullptr);
    w.Step(2);
    EXPECT_EQ(w.world->Find(laterId), nullptr);
}

// A child destroyed before its parent in one frame is removed once, with one set of hooks.
TEST(Lifecycle, ChildQueuedBeforeItsParentIsRemovedOnce) {
    Log log;  // outlives the world: OnDestroy writes to it
    CoreWorld w;
    GameObject& parent = w.world->CreateObject("Parent");
    GameObject& child = w.world->CreateObject("Child", &parent.transform());
    // Leaf gets its Recorder before Child does, yet the hooks below follow the tree: Child comes
    // first.
    w.world->CreateObject("Leaf", &child.transform()).AddComponent<Recorder>(&log);
    child.AddComponent<Recorder>(&log);
    const std::size_t before = w.world->objectCount();
    w.Step();
    log.clear();
    w.world->Destroy(child);
    // Child is already queued and is also part of Parent's tree, so it could be reached twice in
    // the cleanup.
    w.world->Destroy(parent);
    w.Step();
    // Every OnDisable comes before the first OnDestroy, so no object of the tree is torn down
    // while another is still enabled.
    EXPECT_EQ(log, (Log{"OnDisable:Child", "OnDisable:Leaf", "OnDestroy:Child", "OnDestroy:Leaf"}));
    // Parent, Child and Leaf each leave the count once.
    EXPECT_EQ(w.world->objectCount(), before - 3);
}

TEST(Lifecycle, RemovedComponentGetsItsLastHooksAtTheEndOfTheFrame) {
    Log log;  // outlives the world: OnDestroy writes to it
    CoreWorld w;
    GameObject& go = w.world->CreateObject("R");
    auto& rec = go.AddComponent<Recorder>(&log);
    w.Step();
    log.clear();
    // The component stays in place until the frame ends, so the reference must not be used after
    // the step below. The object itself stays.
    go.RemoveComponent(rec);
    w.Step();
    EXPECT_EQ(log, (Log{"OnDisable:R", "OnDestroy:R"}));
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
}

// A manager kept in a world slot that checks, as it dies, whether objects went first.
struct Witness {
    // It stays null until the test sets it, and the destructor then writes nothing.
    Log* log = nullptr;
    ~Witness() {
        if (log) log->push_back("slot destroyed");
    }
};

TEST(Lifecycle, WorldShutdownDestroysObjectsBeforeTheSlots) {
    Log log;
    {
        CoreWorld w;
        // The slot makes its object on first use and hands back a reference. The log it points to
        // is declared outside the block, so it is still there when the world dies.
        w.world->Slot<Witness>().log = &log;
        GameObject& go = w.world->CreateObject("Last");
        go.AddComponent<Recorder>(&log);
        // A surviving object has to be cleaned up at shutdown too. It has no Recorder and so
        // leaves no entry.
        w.world->DontDestroyOnLoad(w.world->CreateObject("Kept"));
        w.Step();
        log.clear();
    }
    // Objects go first because their OnDestroy may still use a manager that lives in a slot.
    EXPECT_EQ(log, (Log{"OnDisable:Last", "OnDestroy:Last", "slot destroyed"}));
}

class Thrower : public engine::Component {
  public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the number shows how often Update was entered.
        ++updates;
        throw std::runtime_error("bad tower data");
    }
};

TEST(FrameLoop, AThrowingUpdateIsLoggedWithTheObjectNameAndTheFrameGoesOn) {
    Log log;  // outlives the world: OnDestroy writes to it
    CoreWorld w;
    GameObject& bad = w.world->CreateObject("Tower_7");
    auto& thrower = bad.AddComponent<Thrower>();
    // This object is created after the one that throws, so an exception that escaped the update
    // pass would cost it its own calls.
    w.world->CreateObject("After").AddComponent<Recorder>(&log);
    platform::LogCapture capture;
    w.Step(2);
    // A component that throws is not switched off: it is called again in the next frame.
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_TRUE(capture.Contains("Tower_7"));
    EXPECT_TRUE(capture.Contains("bad tower data"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "LateUpdate:After"), 2);
}

TEST(Messages, SendToOneObjectBroadcastToTheTree) {
    CoreWorld w;
    GameObject& root = w.world->CreateObject("Root");
    GameObject& child = w.world->CreateObject("Child", &root.transform());
    auto& a = root.AddComponent<core_test::Probe>();
    auto& b = child.AddComponent<core_test::Probe>();
    // The result tells whether a component took the message, so the unknown name further down
    // gives false. Sending stays on the one object, and the child's label is still empty.
    EXPECT_TRUE(root.SendMessage("SetLabel", "one"));
    EXPECT_EQ(a.label, "one");
    EXPECT_TRUE(b.label.empty());
    EXPECT_FALSE(root.SendMessage("NoSuchMessage"));
    EXPECT_TRUE(root.BroadcastMessage("SetLabel", "all"));
    EXPECT_EQ(b.label, "all");
}

TEST(Find, ObjectsOfTypeAcrossScenesWithTheSurviveSceneLast) {
    CoreWorld w;
    // This object is created first and must still be listed last, so the result cannot simply
    // follow the order of creation.
    GameObject& kept = w.world->CreateObject("Kept");
    auto& keptProbe = kept.AddComponent<core_test::Probe>();
    w.world->DontDestroyOnLoad(kept);
    w.world->CreateObject("Plain").AddComponent<core_test::Probe>();
    GameObject& off = w.world->CreateObject("Off");
    off.AddComponent<core_test::Probe>();
    off.SetActive(false);

    auto found = w.world->FindObjectsOfType<core_test::Probe>();
    // The inactive object is left out here; passing true, as below, brings it in. FindByName skips
    // inactive objects as well.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.back(), &keptProbe);
    EXPECT_EQ(w.world->FindObjectsOfType<core_test::Probe>(true).size(), 3u);
    EXPECT_EQ(w.world->FindByName("Off"), nullptr);
    EXPECT_EQ(w.world->FindByName("Kept"), &kept);
    EXPECT_EQ(kept.scene()->name(), engine::SceneManager::kSurviveSceneName);
}

TEST(TransformTree, WorldValuesFollowTheParentChain) {
    CoreWorld w;
    GameObject& a = w.world->CreateObject("A");
    GameObject& b = w.world->CreateObject("B", &a.transform());
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetLocalEulerAngles({0, 90, 0});
    a.transform().SetLocalScale({2, 2, 2});
    b.transform().SetLocalPosition({0, 0, 1});
    const Vec3 p = b.transform().position();
    // The child's offset is scaled first, then turned, then moved: (0, 0, 1) becomes (0, 0, 2),
    // then (2, 0, 0), then (12, 0, 0).
    EXPECT_NEAR(p.x, 12, 1e-4f);  // +z turned 90 degrees about y is +x, doubled
    EXPECT_NEAR(p.z, 0, 1e-4f);
    // World values are cached, and the version tells whether they have changed. Only a difference
    // means something, not the size of the step.
    const auto before = b.transform().version();
    a.transform().Translate({0, 5, 0});
    EXPECT_NE(b.transform().version(), before) << "a parent's move reaches the cached child";
    EXPECT_NEAR(b.transform().position().y, 5, 1e-4f);
    // An object's own position is the origin of its local space, so this undoes the move, turn and
    // scale of the whole chain.
    EXPECT_NEAR(b.transform().InverseTransformPoint(b.transform().position()).Length(), 0, 1e-4f);
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    Vec3 expectedWorld;
};

class Reparent : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(Reparent, SetParentKeepsOrTakesTheLocalPosition) {
    CoreWorld w;
    GameObject& parent = w.world->CreateObject("Parent");
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& item = w.world->CreateObject("Item");
    item.transform().SetPosition({1, 1, 1});
    // When the world position stays, the local one is worked out again: x becomes (1 - 5) / 2 =
    // -2. Otherwise the local (1, 1, 1) is kept and the parent applies to it: x is 5 + 2 * 1 = 7,
    // and y is 2.
    item.transform().SetParent(&parent.transform(), GetParam().worldPositionStays);
    const Vec3 p = item.transform().position();
    EXPECT_NEAR(p.x, GetParam().expectedWorld.x, 1e-4f);
    EXPECT_NEAR(p.y, GetParam().expectedWorld.y, 1e-4f);
    EXPECT_EQ(item.transform().parent(), &parent.transform());
    EXPECT_EQ(item.scene(), parent.scene());
}

INSTANTIATE_TEST_SUITE_P(Cases, Reparent,
                         ::testing::Values(ReparentCase{"stays", true, {1, 1, 1}},
                                           ReparentCase{"local", false, {7, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformTree, CyclesAreRefusedAndPathsWalkTheTree) {
    CoreWorld w;
    GameObject& a = w.world->CreateObject("A");
    GameObject& b = w.world->CreateObject("B", &a.transform());
    GameObject& c = w.world->CreateObject("C", &b.transform());
    platform::LogCapture capture;
    // C already sits below A, so this would close a loop, and a walk up the parents would never
    // end. The call is logged and changes nothing.
    a.transform().SetParent(&c.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(capture.Contains("SetParent"));
    // A path starts at the children of the object it is called on, so A itself is not named in it.
    EXPECT_EQ(a.transform().Find("B/C"), &c.transform());
    // Two steps up lead from C over B to A, and from there the path goes down to B.
    EXPECT_EQ(c.transform().Find("../../B"), &b.transform());
    EXPECT_EQ(a.transform().Find("B/Nope"), nullptr);
    c.transform().SetParent(nullptr);
    EXPECT_EQ(c.scene(), a.scene()) << "a child let go stays in its scene";
}

class AppProbe : public engine::Component {
  public:
    // The test sets this after adding the component, and it must be set before an event arrives,
    // since the hooks use it unchecked.
    Log* log = nullptr;
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

TEST(FrameLoop, ApplicationEventsReachEveryComponentAndQuitIsRequested) {
    Log log;  // outlives the world: OnDestroy writes to it
    CoreWorld w;
    GameObject& go = w.world->CreateObject("App");
    go.AddComponent<AppProbe>().log = &log;
    // An inactive object gets no updates but still has to hear application events, so that its
    // components can react to a pause or a quit.
    go.SetActive(false);
    w.store->SetInt("coins", 5);
    // Events are queued here and delivered in order during the next step. Quit sets a flag for the
    // outer loop to read.
    w.world->PushEvent({engine::PlatformEventKind::Pause});
    w.world->PushEvent({engine::PlatformEventKind::Resume});
    w.world->PushEvent({engine::PlatformEventKind::Quit});
    w.Step();
    EXPECT_EQ(log, (Log{"pause", "resume", "quit"}));
    EXPECT_TRUE(w.world->quitRequested());
    EXPECT_EQ(w.store->GetInt("coins"), 5);
}

// Counts its updates; sleeps until `sleepUntil` when the test sets it.
class Sleeper : public engine::Component {
  public:
    int updates = 0;
    double sleepUntil = 0;
    void Update() override {
        ++updates;
        // The call is made from within Update, so the running update still counts and the skipping
        // begins with the next frame.
        if (sleepUntil > 0) SleepUpdateUntil(sleepUntil);
        // Cleared so that one request leads to one sleep; after waking, the component updates
        // every frame again.
        sleepUntil = 0;
    }
    using Component::WakeUpdate;
};

TEST(FrameLoop, ASleepingUpdateIsSkippedUntilItsTimeOrAWakeUpEvenAsTheListChanges) {
    CoreWorld w;
    GameObject& early = w.world->CreateObject("early");
    // This Recorder is there to hold a place in the update list ahead of the sleeper.
    early.AddComponent<Recorder>();
    auto& sleeper = w.world->CreateObject("sleeper").AddComponent<Sleeper>();
    auto& awake = w.world->CreateObject("awake").AddComponent<Sleeper>();
    w.Step();
    ASSERT_EQ(sleeper.updates, 1);

    // Half a frame past 0.5 s from now, so the frame it wakes on does not hang on rounding.
    sleeper.sleepUntil = w.world->time().time + 0.5 + core_test::kFrame / 2;
    w.Step();
    EXPECT_EQ(sleeper.updates, 2);  // the update that fell asleep
    // An entry before it leaves the list while it sleeps: the sleep moves with it.
    w.world->Destroy(early);
    w.Step(29);
    EXPECT_EQ(sleeper.updates, 2);
    // The second Sleeper never sleeps and serves as the measure: 1 + 1 + 29 frames give 31
    // updates.
    EXPECT_EQ(awake.updates, 31);
    w.Step();  // 31.5 frames after it was told
    EXPECT_EQ(sleeper.updates, 3);
    w.Step();
    EXPECT_EQ(sleeper.updates, 4);

    // An infinite time is never reached, so only WakeUpdate ends this sleep. The first of the ten
    // frames runs the update that falls asleep, and the other nine are skipped.
    sleeper.sleepUntil = std::numeric_limits<double>::infinity();
    w.Step(10);
    EXPECT_EQ(sleeper.updates, 5);
    // Waking does not run the update by itself; it lets the next step call it again.
    sleeper.WakeUpdate();
    w.Step();
    EXPECT_EQ(sleeper.updates, 6);
}

}  // namespace
