// Damage numbers in a busy fight: quick hits on one enemy sum up in one rising number, and no
// number climbs into the top bar.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/ui/mainpage_fixture.h"
#include "ui/core/UIPool.h"
#include "ui/main/HurtUIEffect.h"

namespace {

using game::HugeFloat;
using game::HurtUIEffect;
using game::TOWER_TYPE;
using mainpage_test::GameWorld;

HugeFloat H(double value) {
    HugeFloat h;
    h.Reset(value, 0);
    return h;
}

int ShownNumbers(engine::World& world) {
    int n = 0;
    for (HurtUIEffect* h : world.FindObjectsOfType<HurtUIEffect>(true)) n += h->gameObject().activeSelf();
    return n;
}

TEST(DamageNumbers, QuickHitsOnOneEnemySumUpInOneNumber) {
    GameWorld w;
    game::UIManager& ui = w.ui();
    const engine::Vec3 at{0, 0, 4};
    ui.SetEnemyHurt(at, H(10), TOWER_TYPE::BingNv, false, 7);
    HurtUIEffect* first = HurtUIEffect::FindMergeable(*w.world, 7);
    ASSERT_NE(first, nullptr);
    w.StepSeconds(0.2f);
    ui.SetEnemyHurt(at, H(20), TOWER_TYPE::HuoNv, false, 7);
    w.StepSeconds(0.3f);  // each hit opens the window again
    ui.SetEnemyHurt(at, H(5), TOWER_TYPE::BingNv, true, 7);
    EXPECT_EQ(ShownNumbers(*w.world), 1);
    EXPECT_FLOAT_EQ(first->Total().GetFloat(), 35);
    EXPECT_EQ(first->critNumTxt->text(), "35") << "a critical hit makes the sum critical";
    EXPECT_TRUE(first->critObj->activeSelf());

    // Another enemy has its own number; so does a hit after the window closed.
    ui.SetEnemyHurt(at, H(3), TOWER_TYPE::BingNv, false, 8);
    EXPECT_EQ(ShownNumbers(*w.world), 2);
    w.StepSeconds(HurtUIEffect::kMergeWindow + 0.1f);
    ui.SetEnemyHurt(at, H(4), TOWER_TYPE::BingNv, false, 7);
    EXPECT_EQ(ShownNumbers(*w.world), 3);
    EXPECT_FLOAT_EQ(first->Total().GetFloat(), 35);
    // Hits without an enemy (0) never merge.
    ui.SetEnemyHurt(at, H(1), TOWER_TYPE::BingNv, false, 0);
    ui.SetEnemyHurt(at, H(1), TOWER_TYPE::BingNv, false, 0);
    EXPECT_EQ(ShownNumbers(*w.world), 5);
}

TEST(DamageNumbers, NoNumberRisesIntoTheTopBar) {
    GameWorld w;
    const auto* bar = w.main->transform().Find("TopBar")->gameObject().GetComponent<engine::RectTransform>();
    // Interface positions are screen points with y up: the bar's lower edge is its y.
    const float barBottom = bar->GetWorldRect().y;
    for (const float z : {6.0f, 12.0f, 18.0f}) {
        w.ui().SetEnemyHurt({0, 0, z}, H(15), TOWER_TYPE::BingNv, false, 100 + static_cast<int>(z));
        HurtUIEffect* number = HurtUIEffect::FindMergeable(*w.world, 100 + static_cast<std::uint64_t>(z));
        ASSERT_NE(number, nullptr);
        for (int frame = 0; frame < 80; ++frame) {
            w.Step();
            ASSERT_LT(number->transform().position().y, barBottom) << "z " << z << ", frame " << frame;
        }
    }
}

}  // namespace
