/*
 * Checks how three kinds of singleton find, make, lose and replace their instance:
 * SingletonBehaviour, template-based Singleton, and DataManagerBase. Instance() works on the
 * current world, which a TestWorld provides while it lives, so instances end with their world and
 * Instance() returns null outside one. The small manager types count their creation hooks, which
 * lets a test tell a reused instance from a second one. Destruction takes effect at the end of a
 * frame, so tests that destroy something call Step before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/foundation/foundation_options.h"

namespace {

using namespace game;

constexpr float kFrame = 1.0f / 60;

struct BehaviourMgr : SingletonBehaviour<BehaviourMgr> {
    int createMessages = 0;
    // The name check keeps other messages out of the count, so createMessages shows how often this
    // component was announced as the instance.
    bool OnMessage(std::string_view name, std::string_view) override {
        if (name != "OnCreateInstance") return false;
        ++createMessages;
        return true;
    }
};

// Its template is the fixture file named after it (kTypeName points there).
struct TemplatedMgr : Singleton<TemplatedMgr> {
    // This name, not the C++ type name, picks the template and appears in the object name and in
    // log lines.
    static constexpr std::string_view kTypeName = "TestTemplateMgr";
    std::string label;
    int inits = 0;
    // The label comes from the template's data, so its value proves that the component was loaded
    // from the file and not just added bare.
    void Load(engine::ComponentReader& reader) override { label = reader.String("label"); }
    void Init() override { ++inits; }
};

// No template exists for this one.
struct BareMgr : Singleton<BareMgr> {
    int inits = 0;
    void Init() override { ++inits; }
};

// Each construction stores the previous serial plus one, so the number tells how many instances
// were built over one store: 1 on an empty store, 2 for the next.
struct DataMgr : DataManagerBase<DataMgr> {
    // Data managers read the store when they are made.
    DataMgr() : serial(CurrentWorld()->store().GetInt("serial") + 1) {
        CurrentWorld()->store().SetInt("serial", serial);
    }
    int serial;
};

struct TestWorld : foundation_test::GameTestWorld {
    explicit TestWorld(platform::KeyValueStore* sharedStore = nullptr)
        : GameTestWorld(sharedStore, {.dataDir = MD_FIXTURE_DIR "/config/data",
                                      .now = foundation_test::kNoon,
                                      .frame = foundation_test::kFrame}) {
        // Registered in the constructor so that it comes before a test's first Instance() call,
        // which needs the type to build the template's component.
        world->registry().Register<TemplatedMgr>("TestTemplateMgr");
    }
};

TEST(SingletonBehaviour, TwoComponentsLogTooMushAndTheFirstIsUsed) {
    TestWorld t;
    auto& first = t.world->CreateObject("First").AddComponent<BehaviourMgr>();
    auto& second = t.world->CreateObject("Second").AddComponent<BehaviourMgr>();
    platform::LogCapture log;
    EXPECT_TRUE(BehaviourMgr::HasInstance());
    EXPECT_EQ(BehaviourMgr::Instance(), &first);
    EXPECT_TRUE(log.Contains("too mush"));
    EXPECT_EQ(BehaviourMgr::Instance(), &first);
    // A component found in the scene is sent the create message too, once, although Instance() was
    // called twice. The unused one hears nothing.
    EXPECT_EQ(first.createMessages, 1);
    EXPECT_EQ(second.createMessages, 0);
    EXPECT_EQ(first.gameObject().name(), "First");
}

TEST(SingletonBehaviour, CreatedWhenAbsentAndSurvivesSceneLoads) {
    TestWorld t;
    // HasInstance() only looks; the instance is made by the Instance() call that follows.
    EXPECT_FALSE(BehaviourMgr::HasInstance());
    BehaviourMgr* mgr = BehaviourMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->gameObject().name(), "BehaviourMgr(Singleton)");
    EXPECT_EQ(mgr->createMessages, 1);

    ASSERT_NE(t.world->scenes().LoadScene("Plain"), nullptr);
    t.world->Step(kFrame);
    // Shows that the new scene really arrived; without it, surviving the load would prove little.
    EXPECT_NE(t.world->FindByName("Ground"), nullptr);
    EXPECT_EQ(BehaviourMgr::Instance(), mgr);
    EXPECT_FALSE(mgr->gameObject().IsDestroyed());
    EXPECT_EQ(mgr->createMessages, 1);
}

TEST(SingletonBehaviour, ADestroyedInstanceIsReplaced) {
    TestWorld t;
    BehaviourMgr* mgr = BehaviourMgr::Instance();
    // The id is copied before the object dies. Comparing pointers would not do, as a new object
    // may get the freed address.
    const engine::ObjectId oldId = mgr->gameObject().id();
    t.world->Destroy(mgr->gameObject());
    t.world->Step(kFrame);
    BehaviourMgr* fresh = BehaviourMgr::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->gameObject().id(), oldId);
    EXPECT_EQ(fresh->createMessages, 1);
}

TEST(Singleton, MadeFromTheTemplateNamedAfterTheType) {
    TestWorld t;
    TemplatedMgr* mgr = TemplatedMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->label, "from template");
    EXPECT_EQ(mgr->inits, 1);
    EXPECT_EQ(mgr->gameObject().name(), "(singleton) TestTemplateMgr");
    // The child also comes from the template, so the whole object tree is built and not just the
    // component.
    EXPECT_EQ(mgr->transform().childCount(), 1);

    ASSERT_NE(t.world->scenes().LoadScene("Plain"), nullptr);
    t.world->Step(kFrame);
    EXPECT_EQ(TemplatedMgr::Instance(), mgr);
    EXPECT_EQ(mgr->inits, 1);
}

TEST(Singleton, OneFoundInTheSceneIsKeptAsItIs) {
    TestWorld t;
    auto& placed = t.world->CreateObject("Placed").AddComponent<TemplatedMgr>();
    EXPECT_EQ(TemplatedMgr::Instance(), &placed);
    // Init runs for instances that Instance() makes, not for one it finds, and the object keeps
    // its name. SingletonBehaviour differs here: it also announces a found component.
    EXPECT_EQ(placed.inits, 0);
    EXPECT_EQ(placed.gameObject().name(), "Placed");
}

TEST(Singleton, MissingTemplateIsLoggedAndABareInstanceServes) {
    TestWorld t;
    platform::LogCapture log;
    BareMgr* mgr = BareMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_TRUE(log.Contains("Singleton resource \"BareMgr\" could not be instantiated"));
    EXPECT_EQ(mgr->inits, 1);
    EXPECT_EQ(mgr->gameObject().name(), "(singleton) BareMgr");
    EXPECT_EQ(BareMgr::Instance(), mgr);
}

TEST(Singleton, DestorySingletonThenInstanceGivesANewOne) {
    TestWorld t;
    TemplatedMgr* old = TemplatedMgr::Instance();
    const engine::ObjectId oldId = old->gameObject().id();
    TemplatedMgr::DestorySingleton();

    // Asked for before the frame ends, while the old object is still waiting to be destroyed; the
    // new id shows that it is not handed out again.
    TemplatedMgr* fresh = TemplatedMgr::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->gameObject().id(), oldId);
    EXPECT_EQ(fresh->inits, 1);

    // The old one's destruction at the end of the frame is not a shutdown.
    t.world->Step(kFrame);
    EXPECT_EQ(t.world->Find(oldId), nullptr);
    EXPECT_EQ(TemplatedMgr::Instance(), fresh);
    // Second round with a frame in between, so the old object is already gone when the next
    // instance is requested.
    TemplatedMgr::DestorySingleton();
    t.world->Step(kFrame);
    EXPECT_NE(TemplatedMgr::Instance(), nullptr);
}

TEST(Singleton, DestroyedOtherwiseItReturnsNothingForThatWorldOnly) {
    {
        TestWorld t;
        TemplatedMgr* mgr = TemplatedMgr::Instance();
        // Destroying the object directly, without DestorySingleton, counts as a shutdown: this
        // world gets no further instance. A SingletonBehaviour would be replaced in the same
        // situation.
        t.world->Destroy(mgr->gameObject());
        t.world->Step(kFrame);
        EXPECT_EQ(TemplatedMgr::Instance(), nullptr);
        // Not even a component placed later revives it.
        t.world->CreateObject("Late").AddComponent<TemplatedMgr>();
        EXPECT_EQ(TemplatedMgr::Instance(), nullptr);
    }
    // The block above has ended the first world, so its shutdown state must not carry over into
    // this one.
    TestWorld fresh;
    TemplatedMgr* mgr = TemplatedMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->inits, 1);
}

TEST(Singletons, AFreshWorldGivesFreshInstances) {
    // One store outlives both worlds, as the player's save does.
    std::unique_ptr<platform::KeyValueStore> save = platform::MakeMemoryStore();
    {
        TestWorld t(save.get());
        ASSERT_NE(BehaviourMgr::Instance(), nullptr);
        EXPECT_EQ(DataMgr::Instance()->serial, 1);
        EXPECT_EQ(DataMgr::Instance(), DataMgr::Instance());
        ASSERT_NE(TemplatedMgr::Instance(), nullptr);
    }
    // The scope's end took the world away as the current one, so the instances below cannot come
    // from it.
    EXPECT_EQ(CurrentWorld(), nullptr);

    TestWorld t(save.get());
    const BehaviourMgr* again = BehaviourMgr::Instance();
    ASSERT_NE(again, nullptr);
    // Comparing the world's address rules out a pointer cached from the first world.
    EXPECT_EQ(&again->gameObject().world(), &*t.world);
    EXPECT_EQ(again->createMessages, 1);
    // The new world constructs its own data manager, which reads what the first one saved.
    DataMgr::Init();
    // Init() has already built the manager and Instance() returns that one. A second construction
    // would read 2 from the store and give 3.
    EXPECT_EQ(DataMgr::Instance()->serial, 2);
    EXPECT_EQ(&TemplatedMgr::Instance()->gameObject().world(), &*t.world);
    EXPECT_EQ(TemplatedMgr::Instance()->inits, 1);
}

TEST(Singletons, OutsideAnyWorldTheyReturnNothing) {
    platform::LogCapture log;
    EXPECT_EQ(BehaviourMgr::Instance(), nullptr);
    EXPECT_FALSE(BehaviourMgr::HasInstance());
    EXPECT_EQ(TemplatedMgr::Instance(), nullptr);
    EXPECT_EQ(DataMgr::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("DataMgr.Instance used outside any world"));
    // The log uses kTypeName, so the name differs from that of the C++ struct.
    EXPECT_TRUE(log.Contains("TestTemplateMgr.Instance used outside any world"));
}

}  // namespace
