// Offline gold: one payout per absence, driven by the application's pause, resume and quit
// and the fixed clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "flow_fixture.h"
#include "foundation/save/RecorderKey.h"
#include "platform/Log.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/items/CurrencyDataManage.h"

namespace {

using engine::PlatformEventKind;
using flow_test::FlowWorld;

// Multiplier in the expected payouts: each full minute away is worth this many coins, so ten
// minutes at level 3 pay 30.
constexpr int kTowerLevel = 3;
const std::string kZeroDate = "0001-01-01 00:00:00";

float Gold() {
    return game::CurrencyDataManage::Instance()->GetCount(game::CurrencyType::Coin);
}

// Writes the card's save data directly. The level has to be set before the event that pays, or
// before the first flow() call when the payout happens at creation.
void SetTowerLevel(int level) {
    game::ToolCardDataManage::Instance()->GetData(game::ToolCardType::LevelUpTool)->saveData.level = level;
}

std::string Stored(const FlowWorld& f) {
    return f.store->GetString(game::DataRecoderKey::OfflineTime_Key);
}

struct AwayCase {
    std::int64_t seconds;
    int paid;
};

class FlowOffline : public ::testing::TestWithParam<AwayCase> {};

TEST_P(FlowOffline, ReturningFromTheBackgroundPaysOncePerAbsence) {
    const AwayCase c = GetParam();
    FlowWorld f;
    (void)f.flow();
    SetTowerLevel(kTowerLevel);
    // Read after flow() has been called, so anything paid at creation is already in the baseline.
    const float before = Gold();

    f.Push(PlatformEventKind::Pause);
    EXPECT_EQ(Stored(f), f.clock.Now().ToString());
    f.clock.Advance(c.seconds);
    f.Push(PlatformEventKind::Resume);

    EXPECT_EQ(f.flow().offlineGlodNum, c.paid);
    EXPECT_FLOAT_EQ(Gold(), before + static_cast<float>(c.paid));
    EXPECT_EQ(Stored(f), kZeroDate) << "the absence is consumed";

    // A second return without a new absence pays nothing more.
    f.clock.Advance(3600);
    // Without the reset to the zero date, this hour would pay another 60 * 3 = 180 coins.
    f.Push(PlatformEventKind::Resume);
    EXPECT_FLOAT_EQ(Gold(), before + static_cast<float>(c.paid));
}

// 599 seconds stay under the ten-minute minimum and pay nothing, while 600 pay 10 * 3 = 30. 30
// hours are 1800 minutes but count as 720, so they pay 2160, the same as two days. A clock set
// back by an hour pays nothing.
INSTANTIATE_TEST_SUITE_P(Absences, FlowOffline,
                         ::testing::Values(AwayCase{9 * 60 + 59, 0}, AwayCase{10 * 60, 10 * kTowerLevel},
                                           AwayCase{20 * 60, 20 * kTowerLevel},
                                           AwayCase{30 * 3600, 720 * kTowerLevel},
                                           AwayCase{2 * 24 * 3600, 720 * kTowerLevel}, AwayCase{-3600, 0}));

TEST(FlowOfflineHooks, TheLatestDepartureCountsAndAQuitPaysAtTheNextStart) {
    auto store = platform::MakeMemoryStore();
    platform::KeyValueStore* kept = store.get();
    platform::DateTime quitAt;
    {
        FlowWorld f(std::move(store));
        (void)f.flow();
        SetTowerLevel(kTowerLevel);
        const float before = Gold();
        f.Push(PlatformEventKind::Pause);
        f.clock.Advance(30 * 60);
        // Overwrites the first departure. Counting from that one would give 45 minutes and 135
        // coins instead of 15 minutes and 45.
        f.Push(PlatformEventKind::Pause);  // no return in between
        f.clock.Advance(15 * 60);
        f.Push(PlatformEventKind::Resume);
        EXPECT_EQ(f.flow().offlineGlodNum, 15 * kTowerLevel);
        EXPECT_FLOAT_EQ(Gold(), before + 15 * kTowerLevel);

        f.Push(PlatformEventKind::Quit);
        quitAt = f.clock.Now();
        EXPECT_EQ(kept->GetString(game::DataRecoderKey::OfflineTime_Key), quitAt.ToString());
        // Taken back before the block ends, because f owns the store and would destroy the saved
        // time with it.
        store = std::move(f.store);
    }
    // The next run an hour later: the manager pays when it is created.
    FlowWorld next(std::move(store));
    // Clock, level and baseline must all be in place before next.flow() is first called, since
    // that call creates the manager and pays.
    next.clock.Set(quitAt.AddSeconds(3600));
    SetTowerLevel(kTowerLevel);
    const float before = Gold();
    EXPECT_EQ(next.flow().offlineGlodNum, 60 * kTowerLevel);
    EXPECT_FLOAT_EQ(Gold(), before + 60 * kTowerLevel);
}

TEST(FlowOfflineHooks, ADamagedStoredTimeIsReportedAndPaysNothing) {
    FlowWorld f;
    f.store->SetString(game::DataRecoderKey::OfflineTime_Key, "yesterday at noon");
    const float before = Gold();
    // Capturing has to start before flow() is called, because the bad text is read and reported
    // during that call.
    platform::LogCapture log;
    EXPECT_EQ(f.flow().offlineGlodNum, 0);
    EXPECT_TRUE(log.Contains("OfflineTime_Key"));
    EXPECT_FLOAT_EQ(Gold(), before);
    EXPECT_EQ(Stored(f), kZeroDate);
}

}  // namespace
