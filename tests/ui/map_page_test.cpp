// The chapter map opened from the main page: passed, current and later chapters, and the
// current chapter's marker loading its scene through the loading page.

#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "tests/ui/tasks_fixture.h"
#include "ui/core/LoadingPage.h"
#include "ui/map/MapPage.h"

namespace {

using tasks_test::TasksWorld;

// Opens the map for a prepared level and checks the markers against the current chapter. The store
// must be prepared before TasksWorld is built on it, and it outlives that world because it is
// declared first. One test taps markers at a level in chapter 2, the other uses a level far along
// the path.
TEST(MapPage, MarksThePassedTheCurrentAndTheLaterChaptersAndReloadsTheCurrentOne) {
    auto store = platform::MakeMemoryStore();
    tasks_test::PrepareStore(*store, 60);  // chapter 2
    TasksWorld t(store.get());
    t.Tap(*t.main->mapBtn);
    t.Step(2);
    game::MapPage* map = t.ui().GetPage<game::MapPage>();
    ASSERT_TRUE(map->IsVisible());
    // The three markers read below need at least three items.
    ASSERT_GE(map->items.size(), 3u);
    EXPECT_EQ(map->FirstChapter(), 1);
    const game::MapPageItem& passed = *map->items[0];
    const game::MapPageItem& current = *map->items[1];
    const game::MapPageItem& later = *map->items[2];
    EXPECT_EQ(passed.chapter, 1);
    EXPECT_TRUE(passed.outImg->activeSelf());
    EXPECT_FALSE(passed.flag->activeSelf());
    EXPECT_TRUE(current.flag->activeSelf());
    EXPECT_TRUE(current.standImg->activeSelf());
    EXPECT_FALSE(later.flag->activeSelf());
    EXPECT_FALSE(later.outImg->activeSelf());
    EXPECT_FALSE(later.clickBack->interactable());

    // The marker of a later chapter is not interactable, so this tap must leave the map open.
    t.Tap(*later.clickBack);
    EXPECT_TRUE(map->IsVisible());
    t.Tap(*current.clickBack);
    EXPECT_FALSE(map->IsVisible());
    EXPECT_TRUE(t.ui().GetPage<game::LoadingPage>()->IsVisible());
}

TEST(MapPage, FarChaptersSlideThePathSoTheCurrentOneIsShown) {
    auto store = platform::MakeMemoryStore();
    tasks_test::PrepareStore(*store, 1000);
    TasksWorld t(store.get());
    game::MapPage* map = t.ui().ShowPage<game::MapPage>();
    t.Step(2);
    const int current = t.checkpoints().GetCurChapterID();
    int currentMarkers = 0;
    // The comparison adds 1 for each match, so a total of 1 rules out both a missing marker and a
    // doubled one.
    for (const game::MapPageItem* item : map->items) currentMarkers += item->chapter == current;
    EXPECT_EQ(currentMarkers, 1);
    t.Tap(*map->closeBtn);
    EXPECT_FALSE(map->IsVisible());
    EXPECT_TRUE(t.main->IsVisible());
}

}  // namespace
