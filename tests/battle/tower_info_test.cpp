// What a tap on a tower tells: damage per second from its attributes, what the next merge
// gives, and a tap told apart from a drag.
#include "battle/towers/TowerInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/board/BoardTaps.h"
#include "foundation/config/ConfigRecords.h"
#include "tests/battle/board_fixture.h"

using game::HugeFloat;
using game::TowerInfo;
using game::TowerStats;

namespace {

// Joins mantissa and power of ten into one double, which is wide enough for the largest case here,
// 1e30.
double Value(const HugeFloat& h) {
    return h.theDecimal * std::pow(10.0, h.thePow);
}

TEST(TowerInfo, DamagePerSecondIsTheExpectedHitOverTheInterval) {
    struct Case {
        double damage;
        float interval, prob, percent;
        double dps;
    };
    // The default row works out as 40 * (0.95 + 0.05 * 1.5) = 41 per hit, and 41 / 0.8 = 51.25 per
    // second. Chances outside 0 to 1 are clamped, so 1.7 gives 100 * 3 and -0.5 gives the plain
    // 100.
    const Case cases[] = {
        {100, 1.0f, 0.0f, 2.0f, 100},
        {100, 0.5f, 0.0f, 2.0f, 200},
        {100, 1.0f, 0.25f, 2.0f, 125},              // a quarter of the hits do double
        {40, 0.8f, 0.05f, 1.5f, 40 * 1.025 / 0.8},  // the default critical numbers
        {100, 1.0f, 1.7f, 3.0f, 300},               // a chance above one is every hit
        {100, 1.0f, -0.5f, 3.0f, 100},
        {100, 0.0f, 0.5f, 2.0f, 0},  // a broken interval shows nothing rather than infinity
        {1e30, 2.0f, 0.5f, 2.0f, 0.75e30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.damage << " every " << c.interval << " crit " << c.prob);
        TowerStats s;
        s.damage = HugeFloat(c.damage, 0) * 1.0f;
        // Filled in by hand to keep the relation that TowerStats::Compute produces: critical
        // damage is damage times the critical factor.
        s.damageCritical = s.damage * c.percent;
        s.attackInterval = c.interval;
        s.criticalProb = c.prob;
        s.criticalPercent = c.percent;
        // The relative part absorbs float rounding. The fixed 1e-9 keeps a nonzero tolerance for
        // the row that expects 0.
        EXPECT_NEAR(Value(TowerInfo::DamagePerSecond(s)), c.dps, c.dps * 1e-5 + 1e-9);
    }
}

// Starts each test with two equal level 3 towers on platforms 0 and 1, a pair that can merge, and
// records every tower reported as tapped.
class TowerTap : public ::testing::Test {
  protected:
    void SetUp() override {
        // The towers must be stored before LoadBoard, which builds the board from the stored
        // values.
        w.Store(0, game::TOWER_TYPE::GuangFa, 3);
        w.Store(1, game::TOWER_TYPE::GuangFa, 3);
        w.LoadBoard();
        listening = game::BoardTaps::Of(*w.world).towerTapped.Connect(
            [this](game::Tower& t) { tapped.push_back(&t); });
    }
    void Tap(engine::Vec2 at, engine::Vec2 release) {
        w.PushPointer(engine::PlatformEventKind::PointerDown, at);
        w.PushPointer(engine::PlatformEventKind::PointerMove, release);
        w.PushPointer(engine::PlatformEventKind::PointerUp, release);
    }
    board_test::BoardWorld w;
    std::vector<game::Tower*> tapped;
    // Declared last, so it is destroyed first: the connection ends before the vector its callback
    // writes to and before the world that sends the signal.
    engine::ScopedConnection listening;
};

TEST_F(TowerTap, APressReleasedInPlaceIsATapAndTheTowerStays) {
    game::Tower* t = w.P(0).RelativeTower();
    const engine::Vec2 at = w.TowerPoint(0);
    // Releases 5 units from the press (4 across, 3 up or down), so small finger movement must
    // still count as a tap.
    Tap(at, {at.x + 4, at.y - 3});
    ASSERT_EQ(tapped.size(), 1U);
    EXPECT_EQ(tapped[0], t);
    EXPECT_EQ(w.P(0).RelativeTower(), t);
    // Neither the board nor its saved copy may change through a tap.
    EXPECT_EQ(w.Stored(0), game::Platform::Pack(game::TOWER_TYPE::GuangFa, 3));
    EXPECT_FALSE(w.P(0).Selected());
}

TEST_F(TowerTap, ADragIsNoTapAndStillMerges) {
    w.DragTo(0, 1);
    EXPECT_TRUE(tapped.empty());
    ASSERT_NE(w.P(1).RelativeTower(), nullptr);
    // Two level 3 towers became one of level 4, so the drag was carried out as a merge and not
    // swallowed by the tap check.
    EXPECT_EQ(w.P(1).RelativeTower()->Level(), 4);
    // A short drag past the tap distance that comes back home is no tap either.
    const engine::Vec2 at = w.TowerPoint(1);
    w.PushPointer(engine::PlatformEventKind::PointerDown, at);
    w.PushPointer(engine::PlatformEventKind::PointerMove, {at.x + 40, at.y});
    w.PushPointer(engine::PlatformEventKind::PointerUp, {at.x + 40, at.y});
    EXPECT_TRUE(tapped.empty());
}

TEST_F(TowerTap, TheInfoOfATowerIsItsAttributesAndTheNextLevelsNumbers) {
    const game::Tower& t = *w.P(0).RelativeTower();
    const TowerInfo info = TowerInfo::Of(t);
    const TowerStats now = t.Stats();
    const double p = now.criticalProb;
    // The same expected-hit formula without clamping, which holds as long as the tower's own
    // critical chance lies between 0 and 1.
    const double expected = (Value(now.damage) * (1 - p) + Value(now.damageCritical) * p) /
                            static_cast<double>(now.attackInterval);
    EXPECT_NEAR(Value(info.dps), expected, expected * 1e-5);
    EXPECT_EQ(info.level, 3);
    EXPECT_EQ(info.dot, t.dotType);
    // Must stop the test here if empty, because info.next is dereferenced below.
    ASSERT_TRUE(info.next);
    // Only the level differs, 4 instead of 3. Star and current bonuses are the tower's own, so the
    // preview answers what a merge would give right now.
    const TowerStats next = TowerStats::Compute(*t.Config(), 4, t.star, game::Tower::CurrentBonuses());
    EXPECT_EQ(info.next->damage, next.damage);
    EXPECT_NEAR(Value(info.nextDps), Value(TowerInfo::DamagePerSecond(next)), Value(info.nextDps) * 1e-6);
    EXPECT_GT(Value(info.nextDps), Value(info.dps));
}

}  // namespace
