// The page manager: creating pages from their templates, the state lists, going back to the
// previous page, pausing the battle behind pages, the reserved-strip mode and fonts.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "foundation/Language.h"
#include "platform/Log.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tests/ui/page_fixture.h"
#include "ui/core/BlackPage.h"
#include "ui/core/MessagePop.h"

namespace {

using game::PageType;
using game::UIPageState;
using ui_pages_test::CountingPage;
using ui_pages_test::PageWorld;

// Drives a fresh PageWorld in each test and checks what the manager keeps: one object per page,
// the SHOW, HIDE and CLOSE lists, the battle's time scale, the camera rectangle and the result
// shown at the end of a level. Pages move between the lists through their own Show, Hide and
// Close, and the tests read the outcome back from the manager. Delays are checked by stepping the
// world to just before and then just past them. The reserved-strip test hands one store to several
// worlds, so that a setting can outlive the world that wrote it.
TEST(PageManager, CreatesAPageOnceFromItsTemplateUnderItsLayer) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    // Asked before the first ShowPage, because showing is what creates the page; the question
    // itself must not create one.
    EXPECT_FALSE(ui.PageExist<game::MessagePop>());
    game::MessagePop* first = ui.ShowPage<game::MessagePop>();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, first->confirmBtn);
    // Counted after the first show, so that the comparison below catches a second run of the
    // wiring: one listener more would let a single click run the confirm action twice.
    const int listeners = first->confirmBtn->onClick.listenerCount();
    game::MessagePop* again = ui.ShowPage<game::MessagePop>();
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, ui.GetPage<game::MessagePop>());
    EXPECT_TRUE(ui.PageExist<game::MessagePop>());
    // DOInit ran once: it wired the confirm button once.
    EXPECT_EQ(listeners, first->confirmBtn->onClick.listenerCount());
    EXPECT_EQ("MessagePop", first->gameObject().name());
    EXPECT_EQ(ui.LayerRoot(PageType::Popup), first->transform().parent());

    // GetPage alone yields a page that was not shown before, so a caller can fetch a page without
    // opening it first.
    game::BlackPage* black = ui.GetPage<game::BlackPage>();
    ASSERT_NE(nullptr, black);
    EXPECT_EQ(ui.LayerRoot(PageType::System), black->transform().parent());
    // Layers draw in order: their canvases sort Main < Popup < System.
    int pages = 0;
    // Counts by name and not by the number of children, so other objects in the layer do not
    // matter. Two shows and one GetPage must still leave a single MessagePop.
    for (engine::Transform* child : ui.LayerRoot(PageType::Popup)->children())
        if (child->gameObject().name() == "MessagePop") ++pages;
    EXPECT_EQ(1, pages);
}

TEST(PageManager, MissingTemplateIsLoggedAndServesNothing) {
    PageWorld w;
    platform::LogCapture log;
    EXPECT_EQ(nullptr, w.ui().ShowPageByName("NoSuchPage"));
    // The message joins its text and the path with no space between them, so the "URLUI" in the
    // expected string is intended.
    EXPECT_TRUE(log.Contains("can not find UIPageURLUI/UIPage/NoSuchPage"));
    // A failed request leaves no entry behind, so a later lookup does not take the missing page
    // for an existing one.
    EXPECT_FALSE(w.ui().PageExistByName("NoSuchPage"));
}

TEST(PageManager, StateListsHoldEachPageOnceInEntryOrder) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    CountingPage& a = w.AddCountingPage("PageA", PageType::Main, false);
    CountingPage& b = w.AddCountingPage("PageB", PageType::Popup, false);
    // Initialised as soon as it is added, before any Show.
    EXPECT_EQ(1, a.inits);

    a.Show();
    b.Show();
    EXPECT_EQ((std::vector<game::BaseUIForm*>{&a, &b}), ui.PagesIn(UIPageState::SHOW));
    EXPECT_EQ(&b, ui.currentPage);
    a.Show();  // shown again: moves to the end
    EXPECT_EQ((std::vector<game::BaseUIForm*>{&b, &a}), ui.PagesIn(UIPageState::SHOW));

    // With b still shown, hiding a just moves it to the HIDE list; no other page is brought back.
    a.Hide();
    EXPECT_EQ((std::vector<game::BaseUIForm*>{&b}), ui.PagesIn(UIPageState::SHOW));
    EXPECT_EQ((std::vector<game::BaseUIForm*>{&a}), ui.PagesIn(UIPageState::HIDE));
    EXPECT_FALSE(a.IsVisible());
    // Nothing else shown: closing brings back the last hidden page.
    b.Close();
    // b lands in CLOSE and not in HIDE. The one hidden page, a, is taken out of HIDE and shown,
    // which leaves HIDE empty.
    EXPECT_EQ((std::vector<game::BaseUIForm*>{&b}), ui.PagesIn(UIPageState::CLOSE));
    EXPECT_EQ((std::vector<game::BaseUIForm*>{&a}), ui.PagesIn(UIPageState::SHOW));
    EXPECT_TRUE(ui.PagesIn(UIPageState::HIDE).empty());
    EXPECT_TRUE(a.IsVisible());
}

TEST(PageManager, ClosingAPopupReturnsToTheMainPageAndResumesTheBattle) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    // The last argument is true for this page alone: mainPage() returns it at the end, and showing
    // it leaves the time scale at 1, while the pages added with false set it to 0.
    CountingPage& main = w.AddCountingPage("MainPage", PageType::Main, true);

    main.Show();
    w.Step();
    EXPECT_EQ(1.0f, w.world->time().timeScale);
    CountingPage& pop = w.AddCountingPage("SomePop", PageType::Popup, false);
    pop.Show();
    EXPECT_EQ(0.0f, w.world->time().timeScale);  // any page pauses the battle

    // Main page shown underneath: it is refreshed, and the battle runs again.
    const int refreshes = main.refreshes;
    pop.Close();
    EXPECT_EQ(refreshes + 1, main.refreshes);
    EXPECT_EQ(1.0f, w.world->time().timeScale);

    // Main page hidden (a full page opened over it): closing shows it again.
    main.Hide();
    CountingPage& full = w.AddCountingPage("FullPage", PageType::Main, false);
    full.Show();
    EXPECT_EQ(0.0f, w.world->time().timeScale);
    // Read after FullPage is open, so the one extra show below can only come from closing it.
    const int shows = main.shows;
    full.Close();
    EXPECT_EQ(shows + 1, main.shows);
    EXPECT_TRUE(main.IsVisible());
    EXPECT_EQ(1.0f, w.world->time().timeScale);
    // Brought back at the end of the list, like a page that is shown again.
    EXPECT_EQ(&main, ui.PagesIn(UIPageState::SHOW).back());
    EXPECT_EQ(&main, ui.mainPage());
}

TEST(PageManager, ReservedStripModeIsStoredAndAppliedAtEveryStart) {
    // One memory store plays the saved settings between two starts of the game. It is declared
    // before the worlds that hold a pointer to it, so it is destroyed after them.
    auto store = platform::MakeMemoryStore();
    {
        // The block ends this world before the next is built, so the second one has to take the
        // flag from the store and not from live state.
        PageWorld w(store.get());
        game::UIManager& ui = w.ui();
        EXPECT_FALSE(ui.isOtherUI);
        EXPECT_EQ(1.0f, ui.cameraRect().h);
        ui.SetIsOtherUI(true);
        // Written at once, before any step. The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(1, store->GetInt("isOtherUI", -1));
        EXPECT_FLOAT_EQ(0.94f, ui.cameraRect().h);
        // Half of the 0.06 taken off: 1 - 0.94 = 0.06, and 0.06 / 2 = 0.03.
        EXPECT_FLOAT_EQ(0.03f, ui.cameraRect().x);
        const engine::Rect r =
            ui.LayerRoot(PageType::Popup)->gameObject().GetComponent<engine::RectTransform>()->GetWorldRect();
        // The layers shrink by the same factor: 1280 * 0.94 = 1203.2 units. As y stays 0, the 76.8
        // units given up all lie at the other end.
        EXPECT_FLOAT_EQ(0, r.y);
        EXPECT_FLOAT_EQ(1280 * 0.94f, r.h);
        w.Step();
    }
    {
        PageWorld w(store.get());
        // Nothing sets the mode in this world; it is read from the store, and the camera and the
        // layers already have the reduced size before the first step.
        EXPECT_TRUE(w.ui().isOtherUI);
        EXPECT_FLOAT_EQ(0.94f, w.ui().cameraRect().h);
        const engine::Rect r = w.ui()
                                   .LayerRoot(PageType::Main)
                                   ->gameObject()
                                   .GetComponent<engine::RectTransform>()
                                   ->GetWorldRect();
        EXPECT_FLOAT_EQ(1280 * 0.94f, r.h);
        w.ui().SetIsOtherUI(false);
        EXPECT_EQ(0, store->GetInt("isOtherUI", -1));
        EXPECT_EQ(1.0f, w.ui().cameraRect().h);
    }
    // Neither 0 nor 1. Such a value must not count as "on" just because it is not zero: the mode
    // stays off and the key is named in the log.
    store->SetInt("isOtherUI", 7);
    // In place before the third world is built, so that a message logged during its start is
    // caught.
    platform::LogCapture log;
    PageWorld w(store.get());
    EXPECT_FALSE(w.ui().isOtherUI);
    EXPECT_TRUE(log.Contains("isOtherUI"));
}

TEST(PageManager, FontsFallBackToTheFirstEntry) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    // The third entry has size 0 and counts as missing, so index 2 gives the first font, {28,
    // false}. Index 4, one past the last entry, and -1 end up there too.
    ui.fonts = {{28, false}, {22, false}, {0, false}, {34, true}};
    struct Case {
        int index;
        game::UiFont font;
    };
    for (const Case& c : {Case{0, {28, false}}, Case{1, {22, false}}, Case{2, {28, false}},
                          Case{3, {34, true}}, Case{4, {28, false}}, Case{-1, {28, false}}})
        EXPECT_EQ(c.font, ui.GetFont(c.index)) << "index " << c.index;
    EXPECT_EQ((game::UiFont{34, true}), ui.GetFont(game::FontSize::Bold));
}

TEST(PageManager, SpinnerStaysOnTopAndTurnsEveryFrame) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    ASSERT_NE(nullptr, ui.refreshObj);
    ui.ShowRefresh();
    w.Step(5);
    EXPECT_TRUE(ui.refreshObj->activeSelf());
    // The angles are read in the range from 0 to 360, so a turn of -36 comes back as 324, hence
    // the 360 taken off. Five frames at -7.2 degrees make -36.
    EXPECT_NEAR(-36.0f, ui.refreshObj->transform().localRotation().EulerAngles().z - 360.0f, 0.01f);
    ui.HideRefresh();
    EXPECT_FALSE(ui.refreshObj->activeSelf());
}

TEST(PageManager, LevelEndShowsTheResultAfterADelayAndTheDetailedDefeatOnce) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    std::vector<std::string> calls;
    game::UIManager::Events& events = game::UIManager::Signals(*w.world);
    // The connections are scoped and declared after the list, so they are cut before the list that
    // their lambdas hold by reference is destroyed.
    engine::ScopedConnection ended = events.levelEnded.Connect([&](bool ok, int revives) {
        calls.push_back(std::string("log ") + (ok ? "win" : "lose") + " " + std::to_string(revives));
    });
    engine::ScopedConnection won = events.levelWonShown.Connect([&] { calls.push_back("mission"); });
    game::CheckPointDataManager& checkpoints = *game::CheckPointDataManager::Instance(*w.world);

    // The order of the cases matters, because they share one manager: the same loss on a normal
    // level gives GameFailedPop the first time and GameFailedTipPop the second time.
    struct Case {
        bool success;
        bool normalLevel;
        const char* page;
    };
    // Result pop-ups come later; the request for their template names the one chosen.
    for (const Case& c : {Case{true, true, "GameSuccessPop"}, Case{false, true, "GameFailedPop"},
                          Case{false, true, "GameFailedTipPop"}}) {
        checkpoints.nowLevelTpye = c.normalLevel ? game::LEVEL_TYPE::Normal : game::LEVEL_TYPE::Coin;
        // Set to the opposite of the coming result, so the last check in the loop proves that
        // ending the level writes it.
        checkpoints.levelSuccess = !c.success;
        calls.clear();
        platform::LogCapture log;
        ui.SetGameOver(c.success);
        // No result page is requested by 0.7 s and one is by 0.9 s, so the delay lies between the
        // two. "UIPage/Game" is the common start of the three expected paths.
        w.StepSeconds(0.7f);
        EXPECT_FALSE(log.Contains("UIPage/Game")) << c.page;
        w.StepSeconds(0.2f);
        EXPECT_TRUE(log.Contains(std::string("UIPage/") + c.page)) << c.page;
        // The check above would also pass if both loss pages were requested, so the short one is
        // ruled out here.
        if (std::string(c.page) == "GameFailedPop") {
            EXPECT_FALSE(log.Contains("GameFailedTipPop"));
        }
        // The log entry comes first and carries the number of revives, 0 here. A win gives "log
        // win 0" and then "mission"; a loss gives "log lose 0" alone.
        std::vector<std::string> expected{std::string("log ") + (c.success ? "win" : "lose") + " 0"};
        if (c.success) expected.push_back("mission");
        EXPECT_EQ(expected, calls) << c.page;
        EXPECT_EQ(checkpoints.levelSuccess, c.success) << c.page;
    }
    EXPECT_FALSE(ui.isFirstFailed);
}

}  // namespace
