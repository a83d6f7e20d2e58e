// Templates and scene files: building, references, staged loading and bad files.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Routine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/Log.h"
#include "tests/engine/core_fixture.h"

namespace {

using core_test::CoreWorld;
using core_test::Probe;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Transform;

TEST(Templates, InstantiateResolvesReferencesBeforeAwake) {
    CoreWorld w;
    GameObject& holder = w.world->CreateObject("Holder");
    // The offset of 10 makes it visible below that the new tree was placed under the holder.
    holder.transform().SetPosition({10, 0, 0});
    GameObject* turret = w.world->resources().Instantiate("Templates/Turret", &holder.transform());
    // The pointer is dereferenced from here on, so a failed build has to end the test at once.
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->name(), "Turret");
    EXPECT_EQ(turret->layer(), 8);
    EXPECT_EQ(turret->tag(), "Tower");
    EXPECT_EQ(turret->transform().parent(), &holder.transform());

    auto* probe = turret->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "turret");
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->awakes, 1);
    // References have to be filled in before Awake runs, so that a component can already use them
    // there. The probe notes in its Awake whether the target was set.
    EXPECT_TRUE(probe->targetSetInAwake);
    ASSERT_NE(probe->target, nullptr);
    EXPECT_EQ(probe->target->name(), "Muzzle");
    EXPECT_EQ(probe->root, turret);
    Transform* barrel = turret->transform().Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    // A reference can name a component as well as an object: target is a GameObject, while peer is
    // the Probe found on Barrel.
    EXPECT_EQ(probe->peer, barrel->gameObject().GetComponent<Probe>());
    EXPECT_EQ(probe->peer->root, turret) << "\"/\" is the template's root from any depth";
    EXPECT_EQ(probe->peer->target, probe->target) << "\"..\" walks up";
    // The x of 10 comes from the holder and the y of 1 from the template's own tree, so both
    // levels take part in the world position.
    EXPECT_NEAR(probe->target->transform().position().x, 10, 1e-4f);
    EXPECT_NEAR(probe->target->transform().position().y, 1, 1e-4f);
}

TEST(Templates, NestedTemplateTakesItsOverridesAndCopiesRebuildFromTheSource) {
    CoreWorld w;
    GameObject* outpost = w.world->resources().Instantiate("Templates/Outpost");
    ASSERT_NE(outpost, nullptr);
    Transform* gun = outpost->transform().Find("Gun");
    ASSERT_NE(gun, nullptr);
    // The inactive state and the x of 5 are overrides made by the outer template; the layer
    // checked below is left as the nested one has it.
    EXPECT_FALSE(gun->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(gun->localPosition().x, 5);
    EXPECT_EQ(gun->gameObject().layer(), 8) << "fields not overridden come from the template";
    auto* probe = outpost->GetComponent<Probe>();
    // The outer template can point into the nested one, so the nested tree must exist before the
    // outer references are resolved.
    EXPECT_EQ(probe->target, &gun->Find("Barrel")->gameObject());
    EXPECT_EQ(probe->peer, gun->gameObject().GetComponent<Probe>());
    EXPECT_EQ(probe->peer->awakes, 0) << "inactive: not awake yet";
    EXPECT_EQ(probe->peer->root, &gun->gameObject()) << "inside the nested file, \"/\" is its own root";

    // A pool copies a template object: same tree, fresh objects.
    gun->gameObject().SetName("Gun0");
    // The object was renamed after it was built, so the copy's name shows what is taken over from
    // the live object: its current name and its inactive state.
    GameObject* copy = w.world->resources().Instantiate(gun->gameObject(), &outpost->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &gun->gameObject());
    EXPECT_EQ(copy->name(), "Gun0");
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_NE(copy->transform().Find("Barrel/Muzzle"), nullptr);
    // The copy's target has to be its own Muzzle. Copying the pointer would leave the copy tied to
    // the original's tree.
    EXPECT_EQ(copy->GetComponent<Probe>()->target, &copy->transform().Find("Barrel/Muzzle")->gameObject());
}

struct BadFile {
    // This becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // For templates this is a path below the data folder, for scenes the bare scene name.
    const char* path;
    const char* expectedLog;
};

class BadTemplates : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadTemplates, AreLoggedWithTheirNameAndLoadNothing) {
    CoreWorld w;
    platform::LogCapture capture;
    // Counting the objects beforehand reveals a half-built tree that a failed load leaves behind.
    const std::size_t before = w.world->objectCount();
    EXPECT_EQ(w.world->resources().Instantiate(GetParam().path), nullptr);
    EXPECT_EQ(w.world->objectCount(), before);
    EXPECT_TRUE(capture.Contains(GetParam().path));
    EXPECT_TRUE(capture.Contains(GetParam().expectedLog)) << testing::PrintToString(capture.Lines());
}

// Each case stops at a different stage: parsing, checking the shape, finding the file, and
// checking the path, which may not climb out with "..". The shape message also says where in the
// file the bad value sits.
INSTANTIATE_TEST_SUITE_P(
    Files, BadTemplates,
    ::testing::Values(BadFile{"malformed_json", "Templates/Malformed", "malformed template"},
                      BadFile{"wrong_shape", "Templates/BadShape",
                              "root.children[0]: \"position\" must be [x, y, z]"},
                      BadFile{"missing", "Templates/Nowhere", "template not found"},
                      BadFile{"escaping_path", "../engine/Templates/Turret", "refused data path"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Templates, UnknownTypesAndBadFieldsAreLoggedAndTheRestLoads) {
    CoreWorld w;
    platform::LogCapture capture;
    GameObject* odd = w.world->resources().Instantiate("Templates/Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(capture.Contains("Templates/Odd.json: unknown component type \"NoSuchComponent\""));
    EXPECT_TRUE(capture.Contains("Templates/Odd.json: Probe.label on 'Odd': expected a text"));
    EXPECT_TRUE(capture.Contains("Probe.speed"));
    EXPECT_TRUE(capture.Contains("no object at \"Missing/Child\""));
    auto* probe = odd->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // A field that cannot be read does not stop the load: label ends up as "none", speed as 1 and
    // the unresolved target as null, and the child Kept is still built.
    EXPECT_EQ(probe->label, "none");
    EXPECT_FLOAT_EQ(probe->speed, 1);
    EXPECT_EQ(probe->target, nullptr);
    EXPECT_NE(odd->transform().Find("Kept"), nullptr);
}

// Drives a held load the way a loading page does.
class Loader : public engine::Component {
  public:
    // Held here so that the test can watch the operation while the routine is suspended.
    std::shared_ptr<engine::AsyncOperation> op;
    std::vector<float> seen;
    bool allow = false;
    bool finished = false;
    // The scene name is taken by value because it is then stored in the coroutine frame; a
    // reference to the caller's temporary would dangle after the first wait.
    engine::Routine Load(std::string scene, LoadSceneMode mode) {
        op = world().scenes().LoadSceneAsync(scene, mode);
        // This has to be set before the first wait; otherwise the load could go on to activate the
        // scene in a frame that passes in between.
        op->allowSceneActivation = false;
        // With activation held back, progress stops at 0.9, so the loop ends there and seen holds
        // only smaller values.
        while (op->progress() < 0.9f) {
            seen.push_back(op->progress());
            co_await engine::EndOfFrame();
        }
        co_await engine::Until([this] { return allow; });
        op->allowSceneActivation = true;
        // Awaiting the operation resumes once the load is done, so finished is set only after
        // activation.
        co_await *op;
        finished = true;
    }
};

TEST(SceneLoading, ProgressStopsAtNineTenthsUntilActivationIsAllowed) {
    CoreWorld w;
    GameObject& host = w.world->CreateObject("Host");
    w.world->DontDestroyOnLoad(host);
    auto& loader = host.AddComponent<Loader>();
    std::vector<std::string> loaded;
    w.world->scenes().AddSceneLoaded([&](engine::Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
    loader.StartRoutine(loader.Load("Level", LoadSceneMode::Additive));
    // 30 frames are more than the staging needs; the rest show that the load waits at 0.9 for as
    // long as it is held.
    w.Step(30);
    // StartRoutine runs Load up to its first wait, which is past the line that sets op.
    ASSERT_TRUE(loader.op);
    EXPECT_FLOAT_EQ(loader.op->progress(), 0.9f);
    EXPECT_FALSE(loader.op->isDone());
    EXPECT_GE(loader.seen.size(), 3u) << "staged over several frames";
    EXPECT_TRUE(std::is_sorted(loader.seen.begin(), loader.seen.end()));
    EXPECT_EQ(w.world->FindObjectOfType<Probe>(), nullptr) << "staged objects are not live yet";
    EXPECT_EQ(w.world->scenes().GetSceneByName("Level"), nullptr);

    loader.allow = true;
    // The frames leave time for the routine to see allow, for the scene to go live and for the
    // routine to resume after its wait on the operation.
    w.Step(3);
    EXPECT_TRUE(loader.op->isDone());
    EXPECT_TRUE(loader.finished);
    // One entry means the callback ran once, even though the load was spread over many frames.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Level"}));
    engine::Scene* level = w.world->scenes().GetSceneByName("Level");
    ASSERT_NE(level, nullptr);
    GameObject* board = w.world->FindByName("Board");
    ASSERT_NE(board, nullptr);
    auto* probe = board->GetComponent<Probe>();
    EXPECT_EQ(probe->awakes, 1);
    ASSERT_NE(probe->target, nullptr);
    EXPECT_EQ(probe->target->name(), "Gate") << "scene paths start with a root's name";
    EXPECT_EQ(w.world->FindByName("Spawner/Guard/Barrel/Muzzle")->name(), "Muzzle");
    EXPECT_EQ(w.world->FindByName("Hidden"), nullptr);
}

TEST(SceneLoading, ReplacingLoadKeepsOnlySurvivingObjects) {
    CoreWorld w;
    ASSERT_NE(w.world->scenes().LoadScene("Menu"), nullptr);
    GameObject& kept = w.world->CreateObject("Manager");
    w.world->DontDestroyOnLoad(kept);
    GameObject* menu = w.world->FindByName("MenuRoot");
    ASSERT_NE(menu, nullptr);
    // The id is kept because the object behind the menu pointer is gone after the load; looking up
    // an id that no longer exists gives null.
    const engine::ObjectId menuId = menu->id();

    auto op = w.world->scenes().LoadSceneAsync("Level");
    // The loop is bounded, so a load that never ends fails the assertion below and does not hang
    // the test.
    for (int i = 0; i < 10 && !op->isDone(); ++i) w.Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(w.world->Find(menuId), nullptr);
    // The scene that holds surviving objects is not part of this count, though its objects do
    // appear in RootObjects.
    EXPECT_EQ(w.world->scenes().sceneCount(), 1);
    EXPECT_EQ(w.world->scenes().GetActiveScene()->name(), "Level");
    // The same address shows that the object was carried over and not rebuilt.
    EXPECT_EQ(w.world->FindByName("Manager"), &kept);
    EXPECT_EQ(w.world->RootObjects().back(), &kept) << "the survive-loads scene comes last";
    // New objects go to the active scene.
    EXPECT_EQ(w.world->CreateObject("Fresh").scene()->name(), "Level");
}

class BadScenes : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadScenes, AreLoggedWithTheirNameAndLoadNothing) {
    CoreWorld w;
    // A scene is opened first so that the failed load has something it could wrongly close.
    w.world->scenes().LoadScene("Menu");
    const std::size_t before = w.world->objectCount();
    platform::LogCapture capture;
    auto op = w.world->scenes().LoadSceneAsync(GetParam().path);
    w.Step(5);
    // A failed operation also counts as done, so code that waits for it is not held forever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(w.world->objectCount(), before);
    EXPECT_NE(w.world->FindByName("MenuRoot"), nullptr) << "a failed replacing load leaves the open scene";
    EXPECT_TRUE(capture.Contains(std::string("Scenes/") + GetParam().path + ".json"));
    EXPECT_TRUE(capture.Contains(GetParam().expectedLog)) << testing::PrintToString(capture.Lines());
    // The direct load reports the same failure by returning null.
    EXPECT_EQ(w.world->scenes().LoadScene(GetParam().path), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, BadScenes,
                         ::testing::Values(BadFile{"malformed_json", "Broken", "malformed scene"},
                                           BadFile{"wrong_shape", "WrongShape",
                                                   "\"components\" must be a list"},
                                           BadFile{"missing", "Nowhere", "Scene not found"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
