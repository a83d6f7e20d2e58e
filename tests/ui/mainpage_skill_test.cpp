// The skill button: hidden below the skill's level, its bar follows the charge, and a full
// charge releases the skill into the battle once.

#include <gtest/gtest.h>

#include <vector>

#include "battle/effects/EffectsManager.h"
#include "battle/flow/BattleScene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/cards/SkillDataManage.h"
#include "tests/ui/mainpage_fixture.h"

namespace {

using mainpage_test::GameWorld;

// Charges the skill through SkillDataManage, taps the skill button and watches what reaches the
// battle. The first test swaps in a generator that records each hurt call, so the number of
// entries is the number of releases. The second looks at the particle effect that belongs to the
// chosen skill. In both, power must reach TargetPower before the tap has an effect.
TEST(MainPageSkill, ShowsFromItsLevelAndReleasesAFullCharge) {
    {
        // The inner block ends the level 19 world before the level 20 one is built, so the two
        // never exist together.
        GameWorld below(19);
        EXPECT_FALSE(below.main->skillBtn->gameObject().activeSelf()) << "Lighting opens at level 20";
    }
    // The skill's hits reach the wave generator; this one outlives the world that points at it.
    struct Hurts final : game::IEnemyGenerator {
        std::vector<float> shares;
        void GenerateEnemy(game::LEVEL_TYPE, int) override {}
        void RemoveAll() override {}
        void DoSkillHurt(float bossDamage) override { shares.push_back(bossDamage); }
    } generator;
    GameWorld g(20);
    game::BattleScene::SetEnemyGenerator(*g.world, &generator);
    const std::vector<float>& hurts = generator.shares;
    game::SkillDataManage& skills = *game::SkillDataManage::Instance();
    ASSERT_NE(skills.CurSkillAttr, nullptr);
    EXPECT_TRUE(g.main->skillBtn->gameObject().activeSelf());

    const int need = skills.CurSkillAttr->TargetPower();
    // Integer division can land just under half, for example 101 / 2 = 50 gives 0.495, which is
    // why the bar is checked with a tolerance.
    skills.AddPower(need / 2);
    EXPECT_NEAR(g.main->skillBar->fillAmount, 0.5f, 0.02f) << "the skill listener refreshed the bar";
    EXPECT_FALSE(g.main->skillEffect->activeSelf());
    g.Tap(*g.main->skillBtn);
    EXPECT_TRUE(hurts.empty()) << "half a charge releases nothing";

    // A full charge on top of the half overshoots the target, yet the release must leave exactly
    // 0, with no surplus carried over.
    skills.AddPower(need);
    EXPECT_TRUE(g.main->skillEffect->activeSelf()) << "ready";
    g.Tap(*g.main->skillBtn);
    ASSERT_EQ(hurts.size(), 1u);
    EXPECT_FLOAT_EQ(hurts[0], skills.SkillHurtValue());
    EXPECT_EQ(skills.CurSkillAttr->PowerPoint, 0);
    EXPECT_FALSE(g.main->skillEffect->activeSelf());
}

TEST(MainPageSkill, FireAndLightingPlayTheirEffectsOverTheBattle) {
    struct Case {
        int level;
        game::SkillType type;
    };
    // Each skill gets a fresh world, so its effect is known to be idle before the tap.
    for (const Case c : {Case{60, game::SkillType::Lighting}, Case{60, game::SkillType::Fire}}) {
        GameWorld g(c.level);
        game::SkillDataManage& skills = *game::SkillDataManage::Instance();
        skills.SetSkill(c.type);
        ASSERT_NE(skills.CurSkillAttr, nullptr);
        game::EffectsManager& effects = *game::EffectsManager::Instance();
        engine::ParticleSystem* effect =
            c.type == game::SkillType::Fire ? effects.fireSkillEffect : effects.thunderSkillEffect;
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->isPlaying());
        skills.AddPower(skills.CurSkillAttr->TargetPower());
        g.Tap(*g.main->skillBtn);
        EXPECT_TRUE(effect->isPlaying()) << static_cast<int>(c.type);
    }
}

}  // namespace
