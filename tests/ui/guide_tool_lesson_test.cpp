// The level tool's lesson, walked by tapping where the guide points: it opens as soon as the tool
// can be upgraded, whatever step the star lesson stands at, leads to the upgrade and back, and
// resumes sanely from saves made before or in the middle of it.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Selectable.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/items/CurrencyAttr.h"
#include "progression/items/CurrencyDataManage.h"
#include "tests/ui/guide_fixture.h"
#include "ui/guide/LevelToolLesson.h"
#include "ui/guide/TeachObject.h"

namespace {

using game::TeachStep;
using guide_test::TutorialWorld;

game::ToolCardAttr& Tool() {
    return *game::ToolCardDataManage::Instance()->GetData(game::ToolCardType::LevelUpTool);
}
float Essence() {
    return game::CurrencyDataManage::Instance()->GetCount(game::CurrencyType::PartCoin);
}

// An old save past the board lessons: the given steps, and copies of the tool with the essence
// for as many upgrades.
void MakeSave(platform::KeyValueStore& store, TeachStep mainStep, int guideStep, int upgrades,
              int toolLevel = 1) {
    TutorialWorld t(&store);
    t.data().SetTeach(mainStep);
    store.SetInt("teachStep", guideStep);
    Tool().saveData.level = toolLevel;
    Tool().GetReward(upgrades);
    game::CurrencyDataManage::Instance()
        ->GetData(game::CurrencyType::PartCoin)
        ->GetReward(upgrades * Tool().cfg->upPriceNum);
    t.Step();
}

// The name of the element the mask points at, or "" when no lesson shows.
std::string Pointed(TutorialWorld& t) {
    const game::TeachObject* lesson = t.guide().MaskShowing() ? t.guide().curTeachObject() : nullptr;
    return lesson ? lesson->gameObject().name() : "";
}

// Taps the hole as a player (or the bot) following the lesson does, and lets the page settle.
void TapHole(TutorialWorld& t) {
    t.TapAt(t.guide().HoleRect().Center());
    t.Step(40);
}

struct SaveCase {
    const char* what;
    TeachStep mainStep;
    int guideStep;
    int upgrades;
    TeachStep stepAfter;
    const char* nextLesson;  // what the guide shows once back on the battle
};

class ToolLesson : public ::testing::TestWithParam<SaveCase> {};

TEST_P(ToolLesson, OpensFromAnOldSaveAndLeadsToTheUpgradeAndBack) {
    const SaveCase c = GetParam();
    auto store = platform::MakeMemoryStore();
    MakeSave(*store, c.mainStep, c.guideStep, c.upgrades);

    TutorialWorld t(store.get());
    t.main->Refresh();
    t.Step(2);
    ASSERT_EQ(Pointed(t), "TurretBtn");
    const game::TeachObject* lesson = t.guide().curTeachObject();
    ASSERT_NE(lesson->CurEntry(), nullptr);
    EXPECT_FALSE(lesson->CurEntry()->Optional) << "a tap elsewhere must not skip the upgrade";
    EXPECT_TRUE(t.guide().HoleRect().Contains(TutorialWorld::Centre(*t.main->turretBtn)));

    TapHole(t);
    ASSERT_EQ(Pointed(t), "LevelCard");
    TapHole(t);
    for (int i = 0; i < c.upgrades; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(Pointed(t), "UpgradeBtn");
        TapHole(t);
    }
    EXPECT_EQ(Tool().Level(), 1 + c.upgrades);
    EXPECT_FLOAT_EQ(Essence(), 0);
    ASSERT_EQ(Pointed(t), "CloseBtn");  // the pop-up's
    TapHole(t);
    ASSERT_EQ(Pointed(t), "CloseBtn");  // the tower page's
    TapHole(t);
    EXPECT_EQ(Pointed(t), c.nextLesson);
    EXPECT_FALSE(t.guide().LevelToolLessonRunning());
    EXPECT_TRUE(t.main->IsVisible());
    EXPECT_EQ(t.data().CurStep, c.stepAfter);
    EXPECT_EQ(t.StoredMainStep(), static_cast<int>(c.stepAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ToolLesson,
    ::testing::Values(
        // The star lesson waits for debris; the tool lesson does not wait for it, nor moves it.
        SaveCase{"StarLessonWaiting", TeachStep::TowerUp, 4, 1, TeachStep::TowerUp, ""},
        SaveCase{"StarHintDismissed", TeachStep::TowerUp, 5, 1, TeachStep::TowerUp, ""},
        // The old tool step finishes with the upgrade, as before.
        SaveCase{"OldToolStep", TeachStep::LevelCard, 6, 1, TeachStep::Skill, ""},
        // The box lesson waits until the player is back.
        SaveCase{"TwoUpgradesAtOnce", TeachStep::OpenBox, 5, 2, TeachStep::OpenBox, "StoreBtn"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ToolLessonResume, ARestartInTheMiddleStartsAgainOrFindsNothingLeft) {
    auto store = platform::MakeMemoryStore();
    MakeSave(*store, TeachStep::TowerUp, 4, 1);
    {
        // Quit with the tool pop-up open, before the upgrade.
        TutorialWorld t(store.get());
        t.main->Refresh();
        t.Step(2);
        TapHole(t);
        TapHole(t);
        ASSERT_EQ(Pointed(t), "UpgradeBtn");
    }
    {
        TutorialWorld t(store.get());
        t.main->Refresh();
        t.Step(2);
        EXPECT_EQ(Pointed(t), "TurretBtn") << "the lesson starts again from the battle";
        TapHole(t);
        TapHole(t);
        TapHole(t);
        ASSERT_EQ(Tool().Level(), 2);
        ASSERT_EQ(Pointed(t), "CloseBtn");
        // Quit before the way back.
    }
    TutorialWorld t(store.get());
    t.main->Refresh();
    t.Step(2);
    EXPECT_EQ(Pointed(t), "");
    EXPECT_EQ(Tool().Level(), 2);
    EXPECT_FALSE(t.guide().LevelToolLessonRunning());
}

TEST(ToolLessonResume, TheSkipSettingTheBoardLessonsAndAnOldHandKeepItHidden) {
    struct Case {
        const char* what;
        TeachStep mainStep;
        int guideStep;
        bool skip;
        int toolLevel;
    };
    const Case cases[] = {
        {"the tutorial is switched off", TeachStep::TowerUp, 4, true, 1},
        {"the board lessons come first", TeachStep::DoMerge, 2, false, 1},
        {"the tool is past the guided levels", TeachStep::Skill, 7, false,
         game::LevelToolLesson::kGuidedUpToLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = platform::MakeMemoryStore();
        MakeSave(*store, c.mainStep, c.guideStep, 1, c.toolLevel);
        TutorialWorld t(store.get(), c.skip);
        t.main->Refresh();
        t.Step(2);
        EXPECT_NE(Pointed(t), "TurretBtn");
        EXPECT_FALSE(t.guide().LevelToolLessonRunning());
        EXPECT_EQ(Tool().Level(), c.toolLevel);
    }
}

}  // namespace
