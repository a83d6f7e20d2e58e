// The board's info panel on the main page: a tap on a tower or an enemy tells of it, any
// other press closes it.

#include <gtest/gtest.h>

#include <string>

#include "battle/enemies/EnemyBase.h"
#include "battle/towers/Tower.h"
#include "battle/towers/TowerInfo.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/render/Camera.h"
#include "foundation/config/ConfigMgr.h"
#include "tests/ui/mainpage_fixture.h"
#include "ui/info/BoardInfoPanel.h"

namespace {

using game::BoardInfoPanel;

// Puts one bought tower on the board, taps projected world points with pointer events and reads
// the panel's state and body text. The constructor finds the panel, pays for the tower and lets
// 0.6 s pass before it looks for it on the platforms. Screen gives the pointer position that TapAt
// presses and releases, and Has searches the text the panel then shows.
struct InfoWorld : mainpage_test::GameWorld {
    InfoWorld() {
        panel = world->FindObjectOfType<BoardInfoPanel>();
        SetGold(1e6f);
        EXPECT_TRUE(board().BuyTower(game::TOWER_TYPE::GuangFa));
        StepSeconds(0.6f);
        // One purchase leaves one candidate; if several platforms held a tower the last would win,
        // and if none did the pointer stays null.
        for (game::Platform* p : board().platformsIlde)
            if (p->RelativeTower()) tower = p->RelativeTower();
    }
    engine::Vec2 Screen(engine::Vec3 p) const {
        const engine::Vec3 s = world->mainCamera()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    void TapAt(engine::Vec2 at) {
        // Press and release get a frame each, so the press is handled before the release arrives.
        for (auto kind : {engine::PlatformEventKind::PointerDown, engine::PlatformEventKind::PointerUp}) {
            engine::PlatformEvent ev;
            ev.kind = kind;
            ev.position = at;
            world->PushEvent(ev);
            Step();
        }
    }
    [[nodiscard]] bool Has(const std::string& part) const {
        return panel->BodyText().find(part) != std::string::npos;
    }

    BoardInfoPanel* panel = nullptr;
    game::Tower* tower = nullptr;
};

TEST(BoardInfo, ATowerTapShowsItsDamagePerSecondAndAPressElsewhereCloses) {
    InfoWorld w;
    ASSERT_NE(w.panel, nullptr);
    ASSERT_NE(w.tower, nullptr);
    EXPECT_EQ(w.panel->Showing(), BoardInfoPanel::Shows::Nothing);
    w.TapAt(w.Screen(w.tower->transform().position() + engine::Vec3{0, 0.6f, 0}));
    ASSERT_EQ(w.panel->Showing(), BoardInfoPanel::Shows::Tower);
    EXPECT_TRUE(w.panel->panel->activeInHierarchy());
    // The expected numbers come from the tower itself, so a change of balance values does not
    // break the test.
    const game::TowerInfo info = game::TowerInfo::Of(*w.tower);
    EXPECT_TRUE(w.Has("DPS " + info.dps.ToString())) << w.panel->BodyText();
    EXPECT_TRUE(w.Has("Next merge Lv." + std::to_string(info.level + 1))) << w.panel->BodyText();

    // The path's ground far from the board: nothing there to tell of.
    w.TapAt(w.Screen(w.tower->transform().position() + engine::Vec3{0, 0, 40}));
    EXPECT_EQ(w.panel->Showing(), BoardInfoPanel::Shows::Nothing);
    EXPECT_FALSE(w.panel->panel->activeInHierarchy());
}

TEST(BoardInfo, AnEnemyTapShowsItsHitPointsAndFollowsThemUntilItDies) {
    InfoWorld w;
    game::EnemyBase* enemy = game::EnemyGenerator::Instance()->CreateEnemy(
        *game::ConfigMgr::Instance()->FindEnemy(game::EnemyType::Normal1), 0);
    ASSERT_NE(enemy, nullptr);
    // The enemy's position is read after these frames, since it may have moved by then and an
    // earlier point could miss it.
    w.Step(30);
    w.TapAt(w.Screen(enemy->transform().position() + engine::Vec3{0, 0.5f, 0}));
    ASSERT_EQ(w.panel->Showing(), BoardInfoPanel::Shows::Enemy);
    EXPECT_TRUE(w.Has("HP " + enemy->hp.ToString())) << w.panel->BodyText();
    EXPECT_TRUE(w.Has("Effects: none")) << w.panel->BodyText();

    // The field is halved with no new tap, so the text can only match if the open panel reads the
    // hit points again.
    enemy->hp = enemy->hp * 0.5f;
    w.Step();
    EXPECT_TRUE(w.Has("HP " + enemy->hp.ToString())) << w.panel->BodyText();
    // Twice the maximum is far more than the half that is left, so this one hit kills and the
    // panel must let go of the enemy.
    enemy->OnHit(enemy->MaxHp() * 2.0f, game::TowerDamageType::Normal, game::TOWER_TYPE::GuangFa, false);
    w.Step();
    EXPECT_EQ(w.panel->Showing(), BoardInfoPanel::Shows::Nothing);
}

}  // namespace
