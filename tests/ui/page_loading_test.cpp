// The two loading pages: the chapter scene loads behind them with a bar that only moves
// forward, and the battle, audio and level calls come in the order the level flow needs.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "platform/Log.h"
#include "tests/ui/page_fixture.h"
#include "ui/core/BlackPage.h"
#include "ui/core/LoadingPage.h"
#include "ui/core/LoadingPageBattle.h"

namespace {

namespace fs = std::filesystem;
using ui_pages_test::PageWorld;

// Runs both loading pages against a generated chapter and records the hooks they call.
// ChapterDataDir builds the data folder, and LoadingWorld starts a world on it and turns each hook
// into a word in calls. RunLoad then steps frame by frame until a given word arrives, checking the
// bar on the way. The tests compare the whole list, so a missing, extra or misplaced call fails.
constexpr const char* kChapter = "UiTestChapter";

// The shipped data with one extra chapter scene, big enough to load over several frames.
std::string ChapterDataDir() {
    // The folder links to the shipped data but has a Scenes directory of its own, so the extra
    // chapter is not written into the shipped one.
    const fs::path dir = fs::path(MD_BINARY_DIR) / "ui_loading_data";
    // The static's initializer runs once per process; later calls skip the building and just
    // return the path.
    static const bool made = [&dir] {
        // Links left by an earlier run would make create_symlink throw. remove_all deletes the
        // links themselves and not what they point to.
        fs::remove_all(dir);
        fs::create_directories(dir / "Scenes");
        for (const char* entry : {"UI", "Configs", "Art", "UIManager.json", "TimeManager.json"})
            fs::create_symlink(fs::path(MD_DATA_DIR) / entry, dir / entry);
        std::ofstream scene(dir / "Scenes" / (std::string(kChapter) + ".json"));
        scene << "{\"name\": \"" << kChapter << "\", \"objects\": [";
        // The comma goes before each object but the first, which keeps the JSON valid; the names
        // run from Rock0 to Rock399.
        for (int i = 0; i < 400; ++i) scene << (i ? "," : "") << "{\"name\": \"Rock" << i << "\"}";
        scene << "]}";
        return true;
    }();
    (void)made;
    return dir.string();
}

// The hooks capture this, so the object has to stay where it was built and must not be copied or
// moved.
struct LoadingWorld {
    PageWorld w{nullptr, ChapterDataDir()};
    std::vector<std::string> calls;

    LoadingWorld() {
        game::UiHooks& h = w.hooks();
        h.curChapterScene = [] { return std::string(kChapter); };
        h.clearScene = [this] { calls.push_back("clear"); };
        h.initScene = [this] { calls.push_back("init"); };
        h.prepareManagers = [this] { calls.push_back("prepare"); };
        h.startGame = [this] { calls.push_back("start"); };
        h.markFirstAndNeedLock = [this] { calls.push_back("first"); };
        h.showMainPage = [this] { calls.push_back("main"); };
        h.doLocked = [this](bool on) { calls.push_back(on ? "lock" : "unlock"); };
        h.setTimeRefreshFlag = [this](bool on) { calls.push_back(on ? "refresh on" : "refresh off"); };
        // This scene and its object play the chapter being left, and both must be gone after the
        // load.
        w.world->scenes().CreateScene("OldChapter");
        w.world->CreateObject("OldRock");
    }

    // Steps until `done` or the frame limit, checking the bar every frame.
    template <class Done>
    void RunLoad(game::LoadingPageBase& page, Done done) {
        float last = page.loadPrecent;
        // The limit of 1200 frames, 20 s at 60 frames a second, turns a load that hangs into a
        // failure of the check after the loop.
        for (int frame = 0; frame < 1200 && !done(); ++frame) {
            w.Step();
            EXPECT_GE(page.loadPrecent, last) << "frame " << frame;
            // One value strictly between 0 and 90 is enough to show that the bar did not jump
            // straight to its end.
            if (page.loadPrecent > 0 && page.loadPrecent < 90) sawLoadProgress = true;
            last = page.loadPrecent;
            // The page counts in percent and the slider from 0 to 1, so 45 must show as 0.45.
            if (page.loadingBar) {
                EXPECT_FLOAT_EQ(page.loadPrecent / 100, page.loadingBar->value());
            }
        }
        EXPECT_TRUE(done());
    }
    bool sawLoadProgress = false;
};

TEST(LoadingPage, LoadsTheChapterThenFadesInToTheNewBattle) {
    LoadingWorld t;
    game::LoadingPage* page = t.w.ui().ShowPage<game::LoadingPage>();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(page->IsVisible());
    t.RunLoad(*page, [&] { return !t.calls.empty() && t.calls.back() == "start"; });

    // Time refresh is off while the managers are prepared and the scene is set up, and comes back
    // on only after the main page is shown; the battle starts last.
    EXPECT_EQ((std::vector<std::string>{"clear", "refresh off", "prepare", "init", "main", "refresh on",
                                        "first", "start"}),
              t.calls);
    EXPECT_FLOAT_EQ(100, page->loadPrecent);
    EXPECT_TRUE(t.sawLoadProgress);  // the bar followed the load before counting on
    EXPECT_FALSE(page->IsVisible());
    ASSERT_NE(nullptr, t.w.world->scenes().GetSceneByName(kChapter));
    EXPECT_EQ(nullptr, t.w.world->scenes().GetSceneByName("OldChapter"));
    EXPECT_EQ(nullptr, t.w.world->FindByName("OldRock"));
    EXPECT_NE(nullptr, t.w.world->FindByName("Rock399"));
    EXPECT_EQ(game::BlackState::Done, t.w.ui().GetPage<game::BlackPage>()->state());

    // Shown again: the bar starts from zero for the new load.
    t.calls.clear();
    page->Show();
    EXPECT_FLOAT_EQ(0, page->loadPrecent);
}

TEST(LoadingPage, BarNeverMovesBack) {
    LoadingWorld t;
    game::LoadingPage* page = t.w.ui().GetPage<game::LoadingPage>();
    ASSERT_NE(nullptr, page);
    // 10 and 40 raise the bar, 25 is ignored as a step back, 140 is cut to 100, and -5 changes
    // nothing, so it ends at 100.
    for (float v : {10.0f, 40.0f, 25.0f, 140.0f, -5.0f}) page->SetLoadingBar(v);
    EXPECT_FLOAT_EQ(100, page->loadPrecent);
    EXPECT_FLOAT_EQ(1, page->loadingBar->value());
}

TEST(LoadingPageBattle, DoorsCloseLoadOpenAndThePageLeavesOnRealTime) {
    LoadingWorld t;
    t.w.world->SetTimeScale(0);  // a page is up: the battle is paused all along
    platform::LogCapture log;
    game::LoadingPageBattle* page = t.w.ui().ShowPage<game::LoadingPageBattle>();
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, page->imgLeft);
    EXPECT_EQ((std::vector<std::string>{"lock"}), t.calls);
    // Each door covers half of the 720 wide screen at its full height.
    EXPECT_EQ((engine::Vec2{360, 1280}), page->imgLeft->size());
    EXPECT_TRUE(log.Contains("720--1280"));
    EXPECT_FALSE(page->loadingBar->gameObject().activeSelf());

    // The left door travels from -720 to -360, so a position strictly between them means it is
    // still closing.
    t.w.StepSeconds(0.25f);
    const float midX = page->imgLeft->anchoredPosition().x;
    EXPECT_LT(midX, -360.0f);
    EXPECT_GT(midX, -720.0f);
    EXPECT_FALSE(page->doorsClosed());
    // The total is now 0.55 s, enough for the doors to meet, and only then does the bar appear.
    t.w.StepSeconds(0.3f);
    EXPECT_TRUE(page->doorsClosed());
    EXPECT_FLOAT_EQ(-360.0f, page->imgLeft->anchoredPosition().x);
    EXPECT_FLOAT_EQ(360.0f, page->imgRight->anchoredPosition().x);
    EXPECT_TRUE(page->loadingBar->gameObject().activeSelf());

    // The lock was taken when the page was shown and is given back only after the battle has
    // started.
    t.RunLoad(*page, [&] { return !t.calls.empty() && t.calls.back() == "unlock"; });
    EXPECT_EQ((std::vector<std::string>{"lock", "clear", "refresh off", "prepare", "init", "main",
                                        "refresh on", "first", "start", "unlock"}),
              t.calls);
    EXPECT_TRUE(log.Contains(std::string("场景跳转") + kChapter));
    EXPECT_NE(nullptr, t.w.world->scenes().GetSceneByName(kChapter));
    EXPECT_FALSE(page->loadingBar->gameObject().activeSelf());

    // The doors open and the page goes after dtTime, though game time stands still.
    t.w.StepSeconds(0.6f);
    // After 0.6 s the left door is back at its outer position but the page is still up; it goes
    // within the next 0.5 s.
    EXPECT_FLOAT_EQ(-720.0f, page->imgLeft->anchoredPosition().x);
    EXPECT_TRUE(page->IsVisible());
    t.w.StepSeconds(0.5f);
    EXPECT_FALSE(page->IsVisible());
}

}  // namespace
