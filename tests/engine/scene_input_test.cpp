/*
 * Feeds platform events into the world and checks which object's pointer hooks run, in what order,
 * and what the input state shows. Events are queued with Push and the log is read after a Step. A
 * press picks its target, first through the interface raycaster and then through colliders, and
 * that target keeps the pointer until release or until it is lost. Recorders on different objects
 * write to one log, so an entry shows both who was called and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "tests/engine/scene_fixture.h"

namespace {

using engine::PlatformEvent;
using engine::PlatformEventKind;
using engine::PointerEvent;
using engine::Vec2;

// Writes every pointer hook it gets into a shared log.
class Recorder : public engine::Component {
  public:
    Recorder(std::vector<std::string>& log, bool ui = false) : log_(log), ui_(ui) {}
    void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
    void OnPointerDrag(const PointerEvent& e) override {
        Add("drag", e);
        lastDelta = e.delta;
    }
    void OnPointerUp(const PointerEvent& e) override { Add("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Add("click", e); }
    // True makes the object a listener for interface hits; the tower leaves it false and is
    // reached through its collider.
    [[nodiscard]] bool WantsPointerEvents() const override { return ui_; }
    // Holds only the latest drag, so a frame without movement overwrites it with zero.
    Vec2 lastDelta;

  private:
    void Add(const char* what, const PointerEvent&) { log_.push_back(gameObject().name() + ":" + what); }
    std::vector<std::string>& log_;
    bool ui_;
};

class PointerDispatch : public ::testing::Test {
  protected:
    void SetUp() override {
        cam = &w.AddCamera();
        tower = &w.world->CreateObject("tower");
        tower->AddComponent<engine::BoxCollider>().size = {2, 2, 2};
        recorder = &tower->AddComponent<Recorder>(log);
        // Projects the centre of the tower's box, so a press at this pixel hits it without a
        // hard-coded screen position.
        const engine::Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
        at = {s.x, s.y};
    }

    // Several events may be pushed before one Step; they are then handled in that order within the
    // frame.
    void Push(PlatformEventKind kind, Vec2 p) {
        PlatformEvent e;
        e.kind = kind;
        e.position = p;
        w.world->PushEvent(e);
    }

    scene_test::SceneWorld w;
    engine::Camera* cam = nullptr;
    engine::GameObject* tower = nullptr;
    Recorder* recorder = nullptr;
    std::vector<std::string> log;
    Vec2 at;
};

using Log = std::vector<std::string>;

TEST_F(PointerDispatch, PressDragReleaseOnACollider) {
    Push(PlatformEventKind::PointerDown, at);
    w.Step();
    EXPECT_EQ(log, Log{"tower:down"});
    EXPECT_EQ(w.world->input().pressedObject(), tower);

    // Ten pixels is a small fraction of a world unit here, so the pointer is still over the box
    // and the later release counts as a click.
    Push(PlatformEventKind::PointerMove, at + Vec2{10, 4});
    w.Step();
    EXPECT_EQ(recorder->lastDelta, (Vec2{10, 4}));
    w.Step();  // held without moving: still one drag per frame
    EXPECT_EQ(recorder->lastDelta, (Vec2{0, 0}));

    Push(PlatformEventKind::PointerUp, at + Vec2{10, 4});
    w.Step();
    EXPECT_EQ(log, (Log{"tower:down", "tower:drag", "tower:drag", "tower:up", "tower:click"}));
    EXPECT_EQ(w.world->input().pressedObject(), nullptr);
}

TEST_F(PointerDispatch, ReleaseAwayFromTheObjectIsNoClick) {
    Push(PlatformEventKind::PointerDown, at);
    // About 124 pixels cover one unit at this distance, so 400 is more than three units away and
    // clear of the box. The up still goes to the pressed object, but the click needs the release
    // to be over it.
    Push(PlatformEventKind::PointerUp, at + Vec2{0, 400});
    w.Step();
    EXPECT_EQ(log, (Log{"tower:down", "tower:up"}));

    // A press on empty ground reaches nobody.
    log.clear();
    Push(PlatformEventKind::PointerDown, at + Vec2{0, 400});
    w.Step();
    // The release is over the tower, yet it gets neither up nor click, because the press did not
    // start there.
    Push(PlatformEventKind::PointerUp, at);
    w.Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerDispatch, InterfaceTakesPriorityOverTheWorld) {
    engine::GameObject& button = w.world->CreateObject("button");
    button.AddComponent<Recorder>(log, true);
    engine::GameObject& label = w.world->CreateObject("label", &button.transform());
    engine::GameObject& banner = w.world->CreateObject("banner");
    // Captured by reference, so each part of the test changes what the raycaster finds by
    // assigning this pointer. The position is ignored.
    engine::GameObject* underPointer = &label;
    w.world->input().SetUiRaycaster([&](Vec2) { return underPointer; });

    // The hit graphic bubbles up to the button that listens; the tower behind gets nothing.
    Push(PlatformEventKind::PointerDown, at);
    w.Step();
    Push(PlatformEventKind::PointerUp, at);
    w.Step();
    EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click"}));
    EXPECT_TRUE(w.world->input().IsPointerOverUI());

    // A graphic nobody listens to still shields the world.
    log.clear();
    underPointer = &banner;
    Push(PlatformEventKind::PointerDown, at);
    Push(PlatformEventKind::PointerUp, at);
    w.Step();
    EXPECT_TRUE(log.empty());

    // With no graphic under the pointer, the same press falls through to the colliders.
    underPointer = nullptr;
    Push(PlatformEventKind::PointerDown, at);
    w.Step();
    EXPECT_EQ(log, Log{"tower:down"});
}

TEST_F(PointerDispatch, ObjectLostMidPressIsDropped) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        // Both rounds share the fixture's log, so entries from the first would spoil the second.
        log.clear();
        engine::GameObject& target = w.world->CreateObject("victim");
        target.transform().SetPosition({0, 2, -2});  // on the camera ray, in front of the tower
        // Its near side is about 10.8 from the camera and the tower's nearest edge about 12.7, so
        // the press lands on this object first.
        target.AddComponent<engine::SphereCollider>().radius = 0.5f;
        target.AddComponent<Recorder>(log);
        Push(PlatformEventKind::PointerDown, at);
        w.Step();
        ASSERT_EQ(log, Log{"victim:down"});
        if (destroy)
            w.world->Destroy(target);
        else
            target.SetActive(false);
        // Neither the move nor the release may go to the lost object or pass to the tower, which
        // now lies directly under the pointer.
        Push(PlatformEventKind::PointerMove, at + Vec2{5, 0});
        w.Step();
        Push(PlatformEventKind::PointerUp, at);
        w.Step();
        EXPECT_EQ(log, Log{"victim:down"});
        EXPECT_EQ(w.world->input().pressedObject(), nullptr);
        // The deactivated object still exists and has to go before the next round; the other was
        // already destroyed above.
        if (!destroy) w.world->Destroy(target);
        w.Step();
    }
}

TEST_F(PointerDispatch, ButtonAndKeyEdgesLastOneFrame) {
    PlatformEvent key;
    key.kind = PlatformEventKind::KeyDown;
    key.key = engine::Key::Back;
    w.world->PushEvent(key);
    PlatformEvent text;
    text.kind = PlatformEventKind::TextInput;
    text.text = "码";
    w.world->PushEvent(text);
    Push(PlatformEventKind::PointerDown, at);

    // Read the edges from inside the frame, as game code does.
    struct Probe : engine::Component {
        // Has to be set before the first Step, since Update writes through it unchecked.
        std::vector<std::string>* out = nullptr;
        void Update() override {
            const engine::Input& in = world().input();
            out->push_back(std::string(in.GetMouseButtonDown(0) ? "down " : "") +
                           (in.GetMouseButton(0) ? "held " : "") +
                           (in.GetKeyDown(engine::Key::Back) ? "back " : "") +
                           (in.GetKey(engine::Key::Back) ? "key " : "") + in.typedText());
        }
    };
    std::vector<std::string> seen;
    w.world->CreateObject("probe").AddComponent<Probe>().out = &seen;
    // One entry per frame. No release is pushed, so the held states last into the second frame
    // while the down edges and the typed text are gone.
    w.Step(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "down held back key 码");
    EXPECT_EQ(seen[1], "held key ");
    EXPECT_EQ(w.world->input().mousePosition(), at);
}

}  // namespace
