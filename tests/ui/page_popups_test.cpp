// The message pop-up and the black fade, driven as the player and the start-up sequence use
// them: clicks through pointer events, fades stepped while the battle is paused.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "tests/ui/page_fixture.h"
#include "ui/core/BlackPage.h"
#include "ui/core/MessagePop.h"
#include "ui/core/UIDoTweenAnim.h"

namespace {

using game::BlackState;
using game::MessagePop;
using ui_pages_test::PageWorld;

// Clicks the buttons of the message pop-up and takes the black fade through its states, checking
// which action runs, when and how often. Each ClickCase is one run of the parameterised test, with
// ran left null where no action is expected. Both pages come from the manager, which reuses them,
// so a test can show the same page again and look for an action left over from before. The click
// test and the fade test set the time scale to 0 first, and the animations must still move on.
struct ClickCase {
    const char* name;
    bool question;    // asked with both buttons
    bool pressOk;     // the confirm button, else cancel
    const char* ran;  // the action that ran
};

class MessagePopClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(MessagePopClicks, CloseFirstThenRunTheChosenActionOnce) {
    const ClickCase& c = GetParam();
    PageWorld w;
    game::UIManager& ui = w.ui();
    std::vector<std::string> ran;
    // Null until the page is fetched below. The actions hold this variable by reference, so they
    // see the page by the time a click runs them.
    MessagePop* pop = nullptr;
    // The label is captured by value, because the parameter is gone once action has returned; ran
    // and pop outlive the click and can be held by reference.
    auto action = [&](const char* which) {
        return [&ran, &pop, which] {
            // The pop-up is already closed when the action runs.
            ran.push_back(std::string(which) + (pop->IsVisible() ? " while open" : ""));
        };
    };
    if (c.question) {
        ui.DestoryTowerPop(action("confirm"), action("cancel"));
    } else {
        ui.ShowMessage("WATCH_FAILED");
    }
    pop = ui.GetPage<MessagePop>();
    ASSERT_NE(nullptr, pop);
    w.world->SetTimeScale(0);  // the opening plays on real time
    w.StepSeconds(0.5f);
    EXPECT_TRUE(pop->IsVisible());
    EXPECT_EQ(c.question, pop->cancelBtn->gameObject().activeInHierarchy());
    EXPECT_EQ(c.question ? "Destroy this tower?" : "The video did not finish. No reward this time.",
              pop->messageTxt->text());
    EXPECT_EQ("Notice", pop->titleTxt->text());
    EXPECT_EQ("OK", pop->confirmTxt->text());
    // Full scale after 0.5 s shows that the opening has finished although the time scale is 0.
    EXPECT_FLOAT_EQ(1.0f, pop->gameObject().GetComponent<game::UIDoTweenAnim>()->contentNode->localScale().x);

    w.Click(c.pressOk ? static_cast<engine::Component&>(*pop->confirmBtn) : *pop->cancelBtn);
    EXPECT_FALSE(pop->IsVisible());
    // A null ran stands for an empty list; it is tested first because a std::string must not be
    // built from a null pointer.
    EXPECT_EQ(c.ran ? std::vector<std::string>{c.ran} : std::vector<std::string>{}, ran);
    // Forgotten after running: a plain message later runs nothing.
    ui.ShowMessage("WATCH_FAILED");
    w.StepSeconds(0.5f);
    w.Click(*pop->confirmBtn);
    // The count stays at 1 or 0: the plain message uses the same page object and must not inherit
    // the confirm action of the question before it.
    EXPECT_EQ(c.ran ? 1u : 0u, ran.size());
}

const ClickCase kClickCases[] = {
    {"question_confirmed", true, true, "confirm"},
    {"question_cancelled", true, false, "cancel"},
    {"message_confirmed", false, true, nullptr},
};

// The case name becomes the end of the test name, so a failure reads question_cancelled and not an
// index. The names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pages, MessagePopClicks, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessagePop, ClickOutsideThePanelDoesNothing) {
    PageWorld w;
    std::vector<std::string> ran;
    w.ui().DestoryTowerPop([&] { ran.push_back("confirm"); }, [&] { ran.push_back("cancel"); });
    MessagePop* pop = w.ui().GetPage<MessagePop>();
    w.StepSeconds(0.5f);
    // Press and release go into separate steps, so they arrive as a complete click at a point
    // beside the panel.
    w.Push(engine::PlatformEventKind::PointerDown, {40, 40});
    w.Step();
    w.Push(engine::PlatformEventKind::PointerUp, {40, 40});
    w.Step();
    EXPECT_TRUE(pop->IsVisible());
    EXPECT_TRUE(ran.empty());
}

TEST(BlackPage, FadesInStaysAndFadesOutOnRealTimeWhilePaused) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    w.world->SetTimeScale(0);
    int fadedIn = 0;
    int fadedOut = 0;

    ui.ShowBlackPanel(
        true, [&] { ++fadedIn; }, 3.0f);  // the time applies to fading out only
    game::BlackPage* black = ui.GetPage<game::BlackPage>();
    ASSERT_NE(nullptr, black);
    EXPECT_EQ(BlackState::FadingIn, black->state());
    // The fade starts from 0 within the call itself; no step has run yet.
    EXPECT_FLOAT_EQ(0.0f, black->alpha());
    w.StepSeconds(0.25f);
    // Half-way after 0.25 s, so fading in takes about 0.5 s. If the 3.0 were used here, alpha
    // would be near 0.25 / 3 = 0.08.
    EXPECT_NEAR(0.5f, black->alpha(), 0.05f);
    EXPECT_EQ(0, fadedIn);
    // Now 0.55 s in total, just past the end: the action runs once, as the page turns opaque.
    w.StepSeconds(0.3f);
    EXPECT_EQ(BlackState::Opaque, black->state());
    EXPECT_FLOAT_EQ(1.0f, black->alpha());
    EXPECT_EQ(1, fadedIn);
    w.StepSeconds(1.0f);
    EXPECT_EQ(BlackState::Opaque, black->state());  // stays opaque
    EXPECT_TRUE(black->IsVisible());

    ui.ShowBlackPanel(
        false, [&] { ++fadedOut; }, 0.2f);
    EXPECT_EQ(BlackState::FadingOut, black->state());
    EXPECT_FLOAT_EQ(1.0f, black->alpha());
    w.StepSeconds(0.1f);
    // 0.1 of 0.2 s is half. The tolerance is wider than before because one frame is a larger share
    // of so short a fade.
    EXPECT_NEAR(0.5f, black->alpha(), 0.1f);
    w.StepSeconds(0.15f);
    EXPECT_EQ(BlackState::Done, black->state());
    EXPECT_FALSE(black->IsVisible());
    EXPECT_EQ(1, fadedOut);
    EXPECT_EQ(1, fadedIn);

    // A zero time takes the page's own fade-out time.
    ui.ShowBlackPanel(
        false, [&] { ++fadedOut; }, 0);
    // Still fading at 0.4 s and finished at 0.55 s, so a time of 0 does not mean an instant cut.
    w.StepSeconds(0.4f);
    EXPECT_EQ(BlackState::FadingOut, black->state());
    w.StepSeconds(0.15f);
    EXPECT_EQ(2, fadedOut);

    // Skips the fade in and is opaque at once. The page holds for 0.3 s, so it is still opaque at
    // 0.25 s and fading at 0.35 s, and it has closed itself by 0.9 s.
    ui.ShowBlackPanelStay("Loading", 0.3f);
    EXPECT_EQ(BlackState::Opaque, black->state());
    w.StepSeconds(0.25f);
    EXPECT_EQ(BlackState::Opaque, black->state());
    w.StepSeconds(0.1f);
    EXPECT_EQ(BlackState::FadingOut, black->state());
    w.StepSeconds(0.55f);
    EXPECT_EQ(BlackState::Done, black->state());
    EXPECT_FALSE(black->IsVisible());
}

TEST(BlackPage, CoversEverythingAndBlocksPresses) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    int confirmed = 0;
    ui.DestoryTowerPop([&] { ++confirmed; }, {});
    MessagePop* pop = ui.GetPage<MessagePop>();
    w.StepSeconds(0.5f);
    ui.ShowBlackPanel(true, {}, 0);
    // Longer than the fade in, so the cover is complete when the click is sent.
    w.StepSeconds(0.6f);
    w.Click(*pop->confirmBtn);
    // The click is aimed at the confirm button, but the black page lies above it, so neither the
    // action nor the closing of the pop-up happens.
    EXPECT_EQ(0, confirmed);
    EXPECT_TRUE(pop->IsVisible());
}

}  // namespace
