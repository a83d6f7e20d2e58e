// The tutorial, walked as a new player would: taps and drags at the places the guide shows,
// the stored steps after each lesson and after a restart in the middle of one, and the saves
// the guide cannot teach from.

#include <gtest/gtest.h>

#include "battle/towers/Tower.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "platform/Log.h"
#include "tests/ui/guide_fixture.h"
#include "ui/guide/Hole.h"
#include "ui/guide/TeachObject.h"
#include "ui/main/LevelBarControl.h"

namespace {

using game::TeachStep;
using guide_test::TutorialWorld;

int Towers(game::PlatformMgr& board) {
    int n = 0;
    for (const game::Platform* p : board.allPlatforms) n += p->RelativeTower() != nullptr;
    return n;
}

TEST(Tutorial, ANewPlayerIsLedThroughBuyingMergingAndPlacingAndTheFirstLevelStarts) {
    TutorialWorld t;
    game::GuideManager& guide = t.guide();
    ASSERT_TRUE(guide.MaskShowing());
    EXPECT_EQ(t.StoredGuideStep(), 0);
    const engine::Vec2 buy = TutorialWorld::Centre(*t.main->buyBtn);
    EXPECT_TRUE(guide.HoleRect().Contains(buy));
    // Outside the hole the overlay takes the press; inside it the buy button gets it.
    EXPECT_EQ(t.UiAt(TutorialWorld::Centre(*t.main->mapBtn)), &guide.hole->gameObject());
    EXPECT_EQ(t.UiAt(buy), &t.main->buyBtn->gameObject());
    t.TapAt(TutorialWorld::Centre(*t.main->optionBtn));
    EXPECT_EQ(t.data().CurStep, TeachStep::FirstBuy);

    t.TapAt(buy);
    EXPECT_EQ(t.data().CurStep, TeachStep::SceondBuy);
    EXPECT_EQ(t.StoredGuideStep(), 1);
    EXPECT_EQ(Towers(t.board()), 1);
    ASSERT_TRUE(guide.MaskShowing());  // the second purchase is shown again

    t.TapAt(buy);
    EXPECT_EQ(t.data().CurStep, TeachStep::DoMerge);
    EXPECT_EQ(t.StoredMainStep(), 2);
    EXPECT_FALSE(guide.MaskShowing());
    ASSERT_TRUE(guide.inMergeGuide);
    EXPECT_TRUE(guide.guideFinger->activeSelf());
    EXPECT_EQ(t.starts, 0);  // the level waits for the lessons

    // A drop on an empty platform does not merge: the tower goes back and the finger returns.
    const game::Platform* empty = nullptr;
    for (const game::Platform* p : t.board().platformsBattle)
        if (p->State() == game::PlatformState::Empty) empty = p;
    ASSERT_NE(empty, nullptr);
    t.Drag(guide.FingerFrom(), engine::WorldToScreenPoint(*t.world, empty->transform().position()));
    EXPECT_EQ(t.data().CurStep, TeachStep::DoMerge);
    EXPECT_TRUE(guide.guideFinger->activeSelf());
    EXPECT_EQ(empty->State(), game::PlatformState::Empty);

    t.Drag(guide.FingerFrom(), guide.FingerTo());
    EXPECT_EQ(t.data().CurStep, TeachStep::DoMove);
    EXPECT_FALSE(guide.inMergeGuide);
    ASSERT_TRUE(guide.inBattleGuide);
    EXPECT_EQ(Towers(t.board()), 1);

    t.Drag(guide.FingerFrom(), guide.FingerTo());
    EXPECT_EQ(t.data().CurStep, TeachStep::TowerUp);
    EXPECT_EQ(t.StoredMainStep(), 4);
    EXPECT_FALSE(guide.inBattleGuide);
    EXPECT_FALSE(guide.guideFinger->activeSelf());
    EXPECT_EQ(t.starts, 1);
    int inBattle = 0;
    for (const game::Platform* p : t.board().platformsBattle) inBattle += p->RelativeTower() != nullptr;
    EXPECT_EQ(inBattle, 1);
    t.Step(2);
    EXPECT_EQ(t.StoredGuideStep(), 4);  // the mask step caught up with the lessons the finger taught
}

TEST(Tutorial, ARestartInTheMiddleOfALessonKeepsTheStepAndShowsTheLessonAgain) {
    auto store = platform::MakeMemoryStore();
    {
        TutorialWorld t(store.get());
        const engine::Vec2 buy = TutorialWorld::Centre(*t.main->buyBtn);
        t.TapAt(buy);
        t.TapAt(buy);
        ASSERT_EQ(t.data().CurStep, TeachStep::DoMerge);
    }
    TutorialWorld again(store.get());
    EXPECT_EQ(again.data().CurStep, TeachStep::DoMerge);
    EXPECT_EQ(again.guide().curStep, TeachStep::DoMerge);
    ASSERT_TRUE(again.guide().inMergeGuide);
    EXPECT_FALSE(again.guide().MaskShowing());
    again.Step(60);  // the restored towers land on their cells
    again.Drag(again.guide().FingerFrom(), again.guide().FingerTo());
    EXPECT_EQ(again.data().CurStep, TeachStep::DoMove);
}

TEST(Tutorial, TheStoredGuideStepWinsOverTheScenesStartingStep) {
    auto store = platform::MakeMemoryStore();
    store->SetInt("teachStep", 1);
    store->SetInt("Teach_Step_Key", 1);
    TutorialWorld t(store.get());
    EXPECT_EQ(t.guide().testStartTeachStep, TeachStep::FirstBuy);
    EXPECT_EQ(t.guide().curStep, TeachStep::SceondBuy);
    EXPECT_EQ(t.StoredGuideStep(), 1);
}

TEST(Tutorial, ADamagedStepRestartsTheLessonItFallsIn) {
    struct Case {
        const char* what;
        int guideStep;
        int mainStep;
        TeachStep expected;
    };
    const Case cases[] = {
        {"guide step out of range", 42, 0, TeachStep::FirstBuy},
        {"negative guide step", -5, 1, TeachStep::SceondBuy},
        {"main step on no lesson", 0, -1, TeachStep::FirstBuy},
        // The merge lesson on a board without its towers goes back to buying them.
        {"merge lesson without towers", 2, 2, TeachStep::FirstBuy},
        {"placement lesson without a tower", 3, 3, TeachStep::FirstBuy},
    };
    for (const Case& c : cases) {
        auto store = platform::MakeMemoryStore();
        store->SetInt("teachStep", c.guideStep);
        store->SetInt("Teach_Step_Key", c.mainStep);
        platform::LogCapture log;
        TutorialWorld t(store.get());
        t.Step(2);
        EXPECT_EQ(t.data().CurStep, c.expected) << c.what;
        EXPECT_EQ(t.guide().curStep, c.expected) << c.what;
        EXPECT_FALSE(log.Lines().empty()) << c.what;
        EXPECT_TRUE(t.guide().MaskShowing()) << c.what;  // the buy lesson shows again
    }
}

TEST(Tutorial, WithoutTheTutorialTheGuideIsAtItsEnd) {
    auto store = platform::MakeMemoryStore();
    store->SetInt("Teach_Step_Key", 4);
    store->SetInt("CHECKPOINT_CUR_KEY", 3);
    store->SetInt("CHECKPOINT_PASS_KEY", 3);
    TutorialWorld t(store.get());
    t.data().isNotTeach = true;
    EXPECT_FALSE(t.guide().MaskShowing());
    t.guide().DestorySingleton();
    game::GuideManager* fresh = game::GuideManager::Instance(*t.world);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->curStep, TeachStep::Teach_End);
    EXPECT_EQ(t.StoredGuideStep(), 9);
    t.Step(3);
    EXPECT_FALSE(fresh->MaskShowing());
}

TEST(Tutorial, AnOptionalLessonEndsOnATapOutsideTheHoleAndTheTapStillReachesBelow) {
    auto store = platform::MakeMemoryStore();
    store->SetInt("Teach_Step_Key", 9);
    store->SetInt("teachStep", 9);
    store->SetInt("Teachnology_Teach", 1);
    store->SetInt("CHECKPOINT_CUR_KEY", 6);
    store->SetInt("CHECKPOINT_PASS_KEY", 5);
    TutorialWorld t(store.get());
    // A one-off lesson of the shipped table: the boss button once it is offered.
    game::LevelBarControl* bar = t.main->levelBarControl;
    ASSERT_NE(bar, nullptr);
    bar->bossBtn->gameObject().SetActive(true);
    t.Step(2);
    game::GuideManager& guide = t.guide();
    ASSERT_TRUE(guide.MaskShowing());
    EXPECT_TRUE(guide.HoleRect().Contains(TutorialWorld::Centre(*bar->bossBtn)));
    EXPECT_EQ(guide.hole->color.a, 0.0f);  // an optional lesson leaves the battle in view
    int clicks = 0;
    t.main->doubleRewardBtn->onClick.AddListener([&clicks] { ++clicks; });
    t.TapAt(TutorialWorld::Centre(*t.main->doubleRewardBtn));
    EXPECT_FALSE(guide.MaskShowing());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(t.storage->GetInt("Teach_Once_Boss", 0), 1);
    EXPECT_EQ(guide.curStep, TeachStep::Teach_End);  // a one-off lesson leaves the sequence alone
    t.Step(3);
    EXPECT_FALSE(guide.MaskShowing());  // done for good
}

TEST(Tutorial, ALessonOfTheSequenceAtTheLastStepStaysThere) {
    auto store = platform::MakeMemoryStore();
    store->SetInt("Teach_Step_Key", 9);
    store->SetInt("teachStep", 9);
    TutorialWorld t(store.get());
    game::RelativeTeachStep entry;
    entry.relativeStep = TeachStep::Teach_End;
    t.guide().SetTeachMaskDisable(entry, false);
    EXPECT_EQ(t.guide().curStep, TeachStep::Teach_End);
    EXPECT_EQ(t.StoredGuideStep(), 9);
}

}  // namespace
