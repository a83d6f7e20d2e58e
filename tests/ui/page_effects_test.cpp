// The pooled interface effects: damage numbers on game time, coins on real time, reuse of
// finished effects, and the tower level labels.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"
#include "tests/ui/page_fixture.h"
#include "ui/core/UIPool.h"
#include "ui/main/EarnMoneyEffect.h"
#include "ui/main/HurtUIEffect.h"
#include "ui/main/TowerLevelTxt.h"

namespace {

using ui_pages_test::PageWorld;

TEST(UiEffects, DamageNumberLivesOneAndAHalfSecondsOfGameTime) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    ui.SetEnemyHurt({0, 0, 0}, "12.5K", game::TOWER_TYPE::BingNv, false);
    game::HurtUIEffect* hurt = ui.uiPool->GetUIPool<game::HurtUIEffect>();
    ASSERT_NE(nullptr, hurt);
    EXPECT_EQ("12.5K", hurt->hurtNumTxt->text());
    EXPECT_TRUE(hurt->normalObj->activeSelf());
    EXPECT_FALSE(hurt->critObj->activeSelf());
    EXPECT_EQ(hurt->colors[1].r, hurt->hurtNumTxt->color.r);

    w.world->SetTimeScale(0);
    w.StepSeconds(3);
    EXPECT_TRUE(hurt->gameObject().activeSelf());  // waits while the game is paused
    w.world->SetTimeScale(1);
    w.StepSeconds(1.4f);
    EXPECT_TRUE(hurt->gameObject().activeSelf());
    w.StepSeconds(0.15f);
    EXPECT_FALSE(hurt->gameObject().activeSelf());

    // The finished number is reused; a critical one shows the other look.
    const std::size_t pooled = ui.uiPool->size();
    ui.SetEnemyHurt({0, 0, 0}, "99", game::TOWER_TYPE::HuoNv, true);
    EXPECT_EQ(pooled, ui.uiPool->size());
    EXPECT_EQ(hurt, ui.uiPool->GetUIPool<game::HurtUIEffect>());
    EXPECT_TRUE(hurt->critObj->activeSelf());
    EXPECT_EQ("99", hurt->critNumTxt->text());
}

TEST(UiEffects, CoinsFlyToTheirTargetOnRealTime) {
    PageWorld w;
    game::UIManager& ui = w.ui();
    engine::GameObject& target =
        engine::CreateUiObject(*w.world, "BuyButton", ui.LayerRoot(game::PageType::Main));
    target.transform().SetPosition({600, 100, 0});
    w.world->SetTimeScale(0);
    ui.SetEnemyDieMoney({0, 0, 0}, 3, &target.transform());
    int flying = 0;
    for (game::EarnMoneyEffect* c : w.world->FindObjectsOfType<game::EarnMoneyEffect>(true))
        if (c->gameObject().activeSelf()) ++flying;
    EXPECT_EQ(3, flying);
    game::EarnMoneyEffect* coin = ui.uiPool->GetUIPool<game::EarnMoneyEffect>();
    ASSERT_NE(nullptr, coin);
    EXPECT_GE(coin->delay, 0.1f);
    EXPECT_LE(coin->delay, 0.3f);
    // The wait is at most 0.3 s and the flight 2/3 s.
    w.StepSeconds(0.3f);
    EXPECT_TRUE(coin->gameObject().activeSelf());
    w.StepSeconds(0.7f);
    EXPECT_EQ(nullptr, ui.uiPool->GetUIPool<game::EarnMoneyEffect>());  // all landed
    EXPECT_NEAR(600, coin->transform().position().x, 1.0f);
    EXPECT_NEAR(100, coin->transform().position().y, 1.0f);
}

TEST(UiPool, ReusesInactiveEntriesAndForgetsDestroyedOnes) {
    PageWorld w;
    game::UIPool* pool = w.ui().uiPool;
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(8u, pool->size());  // four of each pre-created kind
    engine::Transform* parent = w.ui().LayerRoot(game::PageType::Main);
    auto* a = pool->SetUIPool<game::HurtUIEffect>(parent, false, {5, 6, 0});
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(parent, a->transform().parent());
    EXPECT_EQ((engine::Vec3{5, 6, 0}), a->transform().localPosition());
    a->gameObject().SetActive(true);
    auto* b = pool->SetUIPool<game::HurtUIEffect>(parent, false, {});
    EXPECT_NE(a, b);
    // Recovering takes the first entry of the kind whatever its state.
    EXPECT_EQ(a, pool->SetUIPool<game::HurtUIEffect>(parent, true, {}));

    pool->HideUIPool<game::HurtUIEffect>();
    EXPECT_EQ(nullptr, pool->GetUIPool<game::HurtUIEffect>());
    w.world->Destroy(a->gameObject());
    w.Step();
    EXPECT_EQ(nullptr, pool->GetUIPool<game::HurtUIEffect>());
    EXPECT_EQ(7u, pool->size());
}

TEST(TowerLevelTxt, ShowsTheLevelOverAWorldPointAndGoesAway) {
    PageWorld w;
    game::TowerLevelTxt* label = w.ui().CreatTowerLvTxt();
    ASSERT_NE(nullptr, label);
    label->SetState(true, {0, 0, 0}, 7);
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_EQ("Lv.7", label->levelTxt->text());
    // No camera: the world point maps to the screen centre; the label sits above it.
    EXPECT_FLOAT_EQ(360, label->transform().position().x);
    EXPECT_FLOAT_EQ(640 + 60, label->transform().position().y);
    label->SetState(false, {0, 0, 0}, 8);
    EXPECT_FALSE(label->gameObject().activeSelf());
    const engine::ObjectId id = label->gameObject().id();
    label->DestoryThis();
    w.Step();
    EXPECT_EQ(nullptr, w.world->Find(id));
}

}  // namespace
