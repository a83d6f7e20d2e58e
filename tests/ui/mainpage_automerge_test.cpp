// The automatic-merge button: a watched advertisement grants the boost and starts the board's
// merging with its countdown on the button; a refused one changes nothing and says so.

#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "progression/boosts/TimeItemManage.h"
#include "sdk/KorvoSDK.h"
#include "tests/ui/mainpage_fixture.h"
#include "ui/core/MessagePop.h"

namespace {

using mainpage_test::GameWorld;

TEST(MainPageAutoMerge, AWatchedAdvertisementStartsTheMergingWithItsCountdown) {
    GameWorld g;
    game::KorvoSDK::SetEditorAdResult(true);
    EXPECT_EQ(g.main->autoMergeTimeTxt->text(), "00:00:00");
    g.Tap(*g.main->autoMergeBtn);
    g.StepSeconds(1.5f);
    const float left = game::TimeItemManage::Instance()->AutoMergeSecondsLeft();
    EXPECT_GE(left, 590.0f);
    EXPECT_TRUE(g.board().autoMergeRunning);
    EXPECT_NE(g.main->autoMergeTimeTxt->text(), "00:00:00") << "the countdown shows on the button";
}

TEST(MainPageAutoMerge, ARefusedAdvertisementChangesNothing) {
    GameWorld g;
    game::KorvoSDK::SetEditorAdResult(false);
    g.Tap(*g.main->autoMergeBtn);
    g.StepSeconds(1.5f);
    game::KorvoSDK::SetEditorAdResult(true);
    EXPECT_EQ(game::TimeItemManage::Instance()->AutoMergeSecondsLeft(), 0.0f);
    EXPECT_FALSE(g.board().autoMergeRunning);
    auto* message = g.ui().GetPage<game::MessagePop>();
    ASSERT_TRUE(message->IsVisible());
    EXPECT_EQ(message->messageTxt->text(), game::LanguageManager::Translate("WATCH_FAILED"));
}

}  // namespace
