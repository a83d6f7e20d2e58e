// Buying and selling on a real save file while the process is killed at random: whatever
// survives, the gold spent matches the towers on the board and the towers sold.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "engine/core/Component.h"
#include "platform/Json.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tests/battle/board_fixture.h"
#include "tests/platform/TempDir.h"
#include "tests/support/PipeInts.h"

namespace {

using test_support::ReadInt;
using test_support::WriteInt;

// The gold spent is kPrice * (towers + sold) - kResale * sold. With 4 towers on the bench and 3
// sold that is 2 * 7 - 3 = 11.
constexpr int kPrice = 2;  // passed level 1
constexpr int kResale = 1;
constexpr float kStartGold = 100000;
constexpr const char* kSoldKey = "test.sold";
constexpr const char* kGoldKey = "CURRENCY_DATA_KEY8192";
constexpr int kBench = 8;
constexpr int kCycle = 90;

int FilledBench(game::PlatformMgr& board) {
    int n = 0;
    for (game::Platform* p : board.platformsIlde)
        if (p->State() == game::PlatformState::Filled) ++n;
    return n;
}

// Plays the player inside frames, as the buttons and the pointer do: two buys and one sale
// into the trash per cycle. Every sale it sees is counted in the store in the same frame.
class Trader final : public engine::Component {
  public:
    board_test::BoardWorld* w = nullptr;

    void Update() override {
        const int t = frame_++ % kCycle;
        game::PlatformMgr& board = w->board();
        if (t == 0 || t == 15) {
            if (board.BuyTowerWithGold()) ++boughtThisFrame_;
        } else if (t == 60) {
            // Cleared first, so an empty bench at frame 60 leaves -1, and frames 61 and 64 push
            // nothing instead of reusing the index from the cycle before.
            sellFrom_ = -1;
            for (game::Platform* p : board.platformsIlde)
                if (p->State() == game::PlatformState::Filled && sellFrom_ < 0) sellFrom_ = p->index;
            if (sellFrom_ >= 0) Push(engine::PlatformEventKind::PointerDown, w->TowerPoint(sellFrom_));
        } else if (t == 61 && sellFrom_ >= 0) {
            Push(engine::PlatformEventKind::PointerMove, w->TrashPoint());
        } else if (t == 64 && sellFrom_ >= 0) {
            Push(engine::PlatformEventKind::PointerUp, w->TrashPoint());
        }
    }

    void LateUpdate() override {
        const int now = FilledBench(w->board());
        // Whatever is missing from last_ plus this frame's buys was sold: 3 before, 1 bought and 3
        // now gives 1 sale. Without boughtThisFrame_, a buy and a sale in one frame would cancel
        // out and go uncounted.
        const int sold = last_ + boughtThisFrame_ - now;
        if (sold > 0) world().store().SetInt(kSoldKey, world().store().GetInt(kSoldKey) + sold);
        last_ = now;
        boughtThisFrame_ = 0;
    }

    // Must run after LoadBoard: towers restored from earlier rounds become the baseline and count
    // as neither bought nor sold.
    void Begin() { last_ = FilledBench(w->board()); }

  private:
    void Push(engine::PlatformEventKind kind, engine::Vec2 at) {
        engine::PlatformEvent e;
        e.kind = kind;
        e.position = at;
        world().PushEvent(e);
    }

    int frame_ = 0;
    int last_ = 0;
    int boughtThisFrame_ = 0;
    int sellFrom_ = -1;
};

// Body of the forked child. It leaves only through _exit or the kill, so the copy of the test
// runner made by fork never continues here.
[[noreturn]] void RunTrader(const std::string& path, bool first, int report) {
    auto store = platform::OpenSqliteStore(path);
    if (!store) _exit(2);
    board_test::BoardWorld w(std::move(store));
    w.LoadBoard();
    game::CheckPointDataManager::Instance()->PassLevel = 1;
    // Later rounds must carry on with the gold and sale count found in the file. The Save puts
    // both starting values in the store before the first trade.
    if (first) {
        game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::Coin)->SetCount(kStartGold);
        w.store->SetInt(kSoldKey, 0);
        w.store->Save();
    }
    auto& trader = w.world->CreateObject("Trader").AddComponent<Trader>();
    trader.w = &w;
    trader.Begin();
    for (int frame = 1;; ++frame) {
        w.Step();
        // The number goes out after the whole step, so reading n means n frames are complete. The
        // child does not wait for the parent, so the kill may land inside a later frame.
        if (!WriteInt(report, frame)) _exit(0);
    }
}

// The -1 defaults mark values that could not be read; a negative sold count fails the test
// outright.
struct Ledger {
    float gold = -1;
    int towers = 0;
    int sold = -1;
};

Ledger ReadLedger(const std::string& path) {
    Ledger l;
    auto store = platform::OpenSqliteStore(path);
    if (!store) return l;
    const std::optional<platform::Json> gold = platform::ParseJson(store->GetString(kGoldKey));
    if (gold && gold->is_object() && gold->contains("count")) l.gold = (*gold)["count"].get<float>();
    for (int i = 0; i < kBench; ++i)
        if (store->GetInt("Platform" + std::to_string(i)) != 0) ++l.towers;
    l.sold = store->GetInt(kSoldKey, -1);
    return l;
}

TEST(BoardCrash, AKilledTraderNeverKeepsATowerItDidNotPayFor) {
    platform::test::TempDir dir;
    const std::string path = dir.File("save.db");
    std::mt19937 random(23);
    int totalSold = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            RunTrader(path, round == 0, fds[1]);
        }
        // The parent must drop its copy of the write end, or reading would block forever after the
        // child dies instead of seeing the end of the pipe.
        close(fds[1]);
        // Anywhere in a cycle, buys and sales included.
        const int target = std::uniform_int_distribution<int>(40, 400)(random);
        int frame = 0;
        while (frame < target && ReadInt(fds[0], frame)) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        // Reaping the child first guarantees that it no longer has the save file open when
        // ReadLedger opens it.
        waitpid(pid, &status, 0);
        close(fds[0]);
        // Checked only after the child is reaped and the pipe closed, so a failure leaves neither
        // behind.
        ASSERT_EQ(frame, target) << "the trader stopped early";

        const Ledger l = ReadLedger(path);
        ASSERT_GE(l.sold, 0);
        EXPECT_FLOAT_EQ(kStartGold - l.gold,
                        static_cast<float>(kPrice * (l.towers + l.sold) - kResale * l.sold))
            << "towers " << l.towers << ", sold " << l.sold;
        // The stored count runs on across rounds, so it is assigned, not added.
        totalSold = l.sold;
    }
    EXPECT_GT(totalSold, 0) << "the trader never sold: the test proves nothing about sales";
}

}  // namespace
