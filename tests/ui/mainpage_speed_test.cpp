// The main page's battle speed and pause controls, driven by taps and the Space key.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/ui/mainpage_fixture.h"
#include "ui/core/MessagePop.h"
#include "ui/main/BattleSpeedControl.h"

namespace {

using mainpage_test::GameWorld;

// Measures the speed and pause controls by what they do to the world: steps per frame and game
// time gained over a number of frames. SpeedWorld finds the control and sets the time scale to 1,
// so each test starts with a running game. Space and Tap feed input, GameTimeOver steps the world
// and returns the gain, and a paused game must gain exactly zero.
struct SpeedWorld : GameWorld {
    SpeedWorld() {
        control = world->FindObjectOfType<game::BattleSpeedControl>();
        world->SetTimeScale(1);
    }
    void Space() {
        // Key down and key up take a frame each, so one call counts as one complete press and
        // toggles the pause once.
        for (auto kind : {engine::PlatformEventKind::KeyDown, engine::PlatformEventKind::KeyUp}) {
            engine::PlatformEvent ev;
            ev.kind = kind;
            ev.key = engine::Key::Space;
            world->PushEvent(ev);
            Step();
        }
    }
    // Game time over `frames` frames.
    double GameTimeOver(int frames) {
        const double before = world->time().time;
        Step(frames);
        return world->time().time - before;
    }
    [[nodiscard]] bool OverlayShown() const { return control->pauseOverlay->activeInHierarchy(); }

    game::BattleSpeedControl* control = nullptr;
};

TEST(BattleSpeed, TheSpeedButtonCyclesOneTwoFourStepsAFrame) {
    SpeedWorld w;
    ASSERT_NE(w.control, nullptr);
    ASSERT_NE(w.control->speedBtn, nullptr);
    EXPECT_EQ(w.world->StepsThisFrame(), 1);
    EXPECT_EQ(w.control->speedText->text(), "\u00d71");
    // The control starts at 1, so the taps give 2, 4 and back to 1; the fourth shows that the
    // cycle starts over.
    for (const int expected : {2, 4, 1, 2}) {
        w.Tap(*w.control->speedBtn);
        EXPECT_EQ(w.world->StepsThisFrame(), expected);
        EXPECT_EQ(w.control->speedText->text(), "\u00d7" + std::to_string(expected));
    }
}

TEST(BattleSpeed, PauseStopsGameTimeUntilThePlayerGoesOn) {
    SpeedWorld w;
    // Ten frames of 1/60 s give about 0.167 s, clear of the limit; the six-frame checks further
    // down expect 6 / 60 = 0.1 s.
    EXPECT_GT(w.GameTimeOver(10), 0.1);
    EXPECT_FALSE(w.OverlayShown());

    w.Tap(*w.control->pauseBtn);
    EXPECT_TRUE(w.control->PausedByPlayer());
    EXPECT_TRUE(w.OverlayShown());
    EXPECT_EQ(w.GameTimeOver(30), 0.0);
    EXPECT_EQ(w.world->StepsThisFrame(), 1) << "no fast-forward while paused";

    // A tap anywhere on the overlay goes on; Space pauses and goes on too.
    w.Tap(*w.control->resumeBtn);
    EXPECT_FALSE(w.OverlayShown());
    EXPECT_NEAR(w.GameTimeOver(6), 0.1, 1e-4);
    w.Space();
    EXPECT_TRUE(w.OverlayShown());
    EXPECT_EQ(w.GameTimeOver(6), 0.0);
    w.Space();
    EXPECT_FALSE(w.control->PausedByPlayer());
    EXPECT_NEAR(w.GameTimeOver(6), 0.1, 1e-4);
}

TEST(BattleSpeed, APopUpKeepsSpaceAndClosingItKeepsThePlayersPause) {
    SpeedWorld w;
    game::MessagePop* pop = w.ui().ShowPage<game::MessagePop>();
    ASSERT_NE(pop, nullptr);
    w.Step();
    w.Space();
    EXPECT_FALSE(w.control->PausedByPlayer()) << "Space belongs to the pop-up in front";
    pop->Hide();
    w.ui().ShowPrevPage();
    w.Step();
    EXPECT_GT(w.GameTimeOver(6), 0.0);

    // The second half reverses the order: the player pauses first, then a pop-up opens and closes
    // over that pause.
    w.Space();
    ASSERT_TRUE(w.control->PausedByPlayer());
    pop = w.ui().ShowPage<game::MessagePop>();
    w.Step();
    pop->Hide();
    w.ui().ShowPrevPage();  // the main page in front continues the game...
    w.Step();
    EXPECT_EQ(w.GameTimeOver(6), 0.0) << "...but the player's pause holds";
    EXPECT_TRUE(w.OverlayShown());
}

}  // namespace
