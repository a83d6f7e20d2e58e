/*
 * Checks the life of pooled copies: a Pool makes them from a template, hands them out switched on,
 * takes them back switched off, and keeps each one's index as its place in objectList and
 * isPooled. A copy can come back through the pool, through its own ReturnToPool, or through a
 * timer that runs in game time. Each test declares its PoolWorld before the pool, so the pool is
 * destroyed while the world still stands. The step counts assume 0.25 s a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectSource.h"
#include "engine/scene/Resources.h"
#include "foundation/Pool.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/foundation/foundation_options.h"

namespace {

using namespace game;

// Counts its returns so a second, automatic return would show.
struct Shell : PoolObject {
    // Goes up only through the virtual call. pool.ReturnObject puts a copy back without it, so a
    // manual return leaves this at 0 and a timed one adds 1.
    int returns = 0;
    void ReturnToPool() override {
        ++returns;
        PoolObject::ReturnToPool();
    }
};
struct Spark : PoolObject {};

// The component names registered here are the ones the JSON template uses. The constructor body
// can use parent because default member initializers run before it, and the base class is already
// built by then.
struct PoolWorld : foundation_test::GameTestWorld {
    PoolWorld() : GameTestWorld({.now = foundation_test::kNoon, .frame = foundation_test::kFrame}) {
        world->registry().Register<Shell>("Shell");
        world->registry().Register<Spark>("Spark");
        std::string error;
        shell = engine::ParseObjectSource(R"({"name": "Shell", "components": [{"type": "Shell"}]})", "test",
                                          error);
        parent.transform().SetPosition({1, 2, 3});
    }
    std::shared_ptr<const engine::ObjectSource> shell;
    engine::GameObject& parent = world->CreateObject("Shells");
};

TEST(Pool, EmptyPoolMakesItsFirstCopyOnDemandAsIndexZero) {
    PoolWorld t;
    Pool pool(*t.world, t.shell, &t.parent.transform(), 0);
    pool.Init();
    EXPECT_TRUE(pool.objectList().empty());

    PoolObject* first = pool.GetObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->poolIndex, 0);
    EXPECT_EQ(first->gameObject().name(), "Shell0");
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), &t.parent.transform());
    EXPECT_EQ(first->transform().position(), (engine::Vec3{1, 2, 3}));
    // One entry for each copy made, at its poolIndex; false means the copy is in use.
    EXPECT_EQ(pool.isPooled(), std::vector<bool>{false});
}

TEST(Pool, InitMakesFreeSwitchedOffCopiesAndReturnedOnesAreReusedFirst) {
    PoolWorld t;
    Pool pool(*t.world, t.shell, &t.parent.transform(), 3);
    pool.Init();
    ASSERT_EQ(pool.objectList().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const PoolObject* copy = pool.objectList()[static_cast<std::size_t>(i)];
        EXPECT_EQ(copy->gameObject().name(), "Shell" + std::to_string(i));
        EXPECT_FALSE(copy->gameObject().activeSelf());
        EXPECT_EQ(copy->PoolIndex(), i);
    }
    EXPECT_EQ(pool.freeCount(), 3);

    PoolObject* a = pool.GetObject();
    PoolObject* b = pool.GetObject();
    EXPECT_EQ(a->poolIndex, 0);
    EXPECT_EQ(b->poolIndex, 1);
    pool.ReturnObject(*a);
    EXPECT_FALSE(a->gameObject().activeSelf());
    // Copy 0 comes back before the unused copy 2, which follows on the next request; the one after
    // that finds nothing free and makes copy 3.
    EXPECT_EQ(pool.GetObject(), a);
    EXPECT_EQ(pool.GetObject()->poolIndex, 2);
    EXPECT_EQ(pool.GetObject()->poolIndex, 3);  // grows when none is free
}

TEST(Pool, PlacedRequestAndTypedRequest) {
    PoolWorld t;
    Pool pool(*t.world, t.shell, &t.parent.transform(), 0);
    const engine::Quat turn = engine::Quat::Euler({0, 90, 0});
    Shell* shell = pool.GetObject<Shell>(engine::Vec3{5, 0, -5}, turn);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->transform().position(), (engine::Vec3{5, 0, -5}));
    EXPECT_NEAR(shell->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(pool.GetObject<Spark>(), nullptr);  // a copy of another kind is no Spark
}

TEST(Pool, AutoReturnFiresInGameTimeAndNotAfterAManualReturn) {
    PoolWorld t;
    // The last two arguments turn the automatic return on and set it to 3 s.
    Pool pool(*t.world, t.shell, &t.parent.transform(), 0, true, 3);

    auto* kept = pool.GetObject<Shell>();
    t.Step(4);  // 1 s
    pool.ReturnObject(*kept);
    // The timer of the first request was due at 3 s. Running to 4 s shows that the manual return
    // stopped it.
    t.Step(12);  // to 4 s
    EXPECT_EQ(kept->returns, 0);
    EXPECT_TRUE(pool.isPooled()[0]);

    auto* timed = pool.GetObject<Shell>();
    ASSERT_EQ(timed, kept);
    t.world->SetTimeScale(0);
    t.Step(20);  // paused: the return waits
    EXPECT_TRUE(timed->gameObject().activeSelf());
    t.world->SetTimeScale(1);
    // 13 frames are 3.25 s, one frame past the 3 s, and the 20 paused frames count for nothing.
    t.Step(13);
    EXPECT_EQ(timed->returns, 1);
    EXPECT_FALSE(timed->gameObject().activeSelf());
    EXPECT_TRUE(pool.isPooled()[0]);
}

TEST(Pool, ReturnPutsTheCopyBackUnderTheParent) {
    PoolWorld t;
    Pool pool(*t.world, t.shell, &t.parent.transform(), 1);
    pool.Init();
    engine::GameObject& elsewhere = t.world->CreateObject("Board");
    PoolObject* copy = pool.GetObject();
    // The user has moved the copy under another object. The return must undo that, or the copy
    // would stay in Board's tree while it is free.
    copy->transform().SetParent(&elsewhere.transform());
    copy->ReturnToPool();
    EXPECT_EQ(copy->transform().parent(), &t.parent.transform());
    EXPECT_TRUE(pool.isPooled()[0]);
}

TEST(Pool, DestroyedCopiesAreReleasedAndNeverHandedOut) {
    PoolWorld t;
    Pool pool(*t.world, t.shell, &t.parent.transform(), 3);
    pool.Init();
    PoolObject* taken = pool.GetObject();                  // 0
    t.world->Destroy(taken->gameObject());                 // its user destroys it instead of returning it
    t.world->Destroy(pool.objectList()[1]->gameObject());  // a free copy dies with, say, its scene
    // The slots empty once the frame has run. They stay in the list as null, so the later indexes
    // keep their meaning, and they are not filled again: the next new copies get 3 and 4.
    t.Step(1);
    EXPECT_EQ(pool.objectList()[0], nullptr);
    EXPECT_EQ(pool.objectList()[1], nullptr);
    EXPECT_EQ(pool.releasedCount(), 2);
    EXPECT_EQ(pool.freeCount(), 1);

    // Destroyed this frame, not yet removed: still not handed out.
    t.world->Destroy(pool.objectList()[2]->gameObject());
    PoolObject* next = pool.GetObject();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->poolIndex, 3);
    EXPECT_EQ(pool.freeCount(), 0);

    platform::LogCapture log;
    // Slot 0 was released and 42 is past the end of the list; both requests end in a log line.
    pool.ReturnObject(0);
    pool.ReturnObject(42);
    EXPECT_TRUE(log.Contains("ReturnObject(0)"));
    EXPECT_TRUE(log.Contains("ReturnObject(42)"));
    t.Step(1);
    EXPECT_EQ(pool.GetObject()->poolIndex, 4);
}

TEST(Pool, CopiesOfALiveTemplateObjectAndCopiesThatOutliveTheirPool) {
    PoolWorld t;
    engine::GameObject* original = t.world->resources().Instantiate(t.shell);
    ASSERT_NE(original, nullptr);
    original->SetActive(false);
    Shell* copy = nullptr;
    {
        Pool pool(original->GetComponent<Shell>(), &t.parent.transform(), 0);
        Pool moved(std::move(pool));
        copy = moved.GetObject<Shell>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->gameObject().name(), "Shell0");
        EXPECT_NE(&copy->gameObject(), original);
        copy->ReturnToPool();  // through the moved pool
        EXPECT_TRUE(moved.isPooled()[0]);
        // Takes the one free copy out again, so it is still in play when the pool is destroyed at
        // the end of this block.
        moved.GetObject();
    }
    // The pool is gone: returning just takes the copy out of play, and destroying it is safe.
    copy->ReturnToPool();
    EXPECT_FALSE(copy->gameObject().activeSelf());
    t.world->Destroy(copy->gameObject());
    t.Step(1);
}

TEST(Pool, TemplateWithoutAPoolObjectGetsABareOne) {
    PoolWorld t;
    std::string error;
    auto plain = engine::ParseObjectSource(R"({"name": "Plain"})", "test", error);
    Pool pool(*t.world, plain, nullptr, 0);
    // Capture starts after the pool is built, so the message has to come from making the copy.
    platform::LogCapture log;
    PoolObject* copy = pool.GetObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject().name(), "Plain0");
    EXPECT_TRUE(log.Contains("no PoolObject"));
    copy->ReturnToPool();
    EXPECT_TRUE(pool.isPooled()[0]);
}

}  // namespace
