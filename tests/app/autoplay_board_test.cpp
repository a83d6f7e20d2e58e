// The built-in player's decisions on a real board: the whole game in a headless world over a
// prepared save, the player acting only through its taps and drags, the test reading the
// board and the player's lines.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Wiring.h"
#include "app/bot/Autoplay.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/towers/Tower.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "platform/KeyValueStore.h"
#include "progression/items/CurrencyAttr.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tests/support/GameTestWorld.h"
#include "ui/core/UIManager.h"
#include "ui/main/MainPage.h"

namespace {

using game::Platform;
using game::PlatformState;
using game::TOWER_TYPE;

constexpr TOWER_TYPE kBench = TOWER_TYPE::HuoQiangShou;
constexpr TOWER_TYPE kBattle = TOWER_TYPE::BingNv;

// A save at `level` with the lessons over and no gold to buy with.
std::unique_ptr<platform::KeyValueStore> SaveAt(int level, int passed) {
    auto store = platform::MakeMemoryStore();
    store->SetInt("CHECKPOINT_CUR_KEY", level);
    store->SetInt("CHECKPOINT_PASS_KEY", passed);
    store->SetInt("Teach_Step_Key", 9);
    store->SetInt("Teachnology_Teach", 1);
    return store;
}

struct Cells {
    std::vector<int> bench, battle;  // the open platforms' indices, in board order
};

struct BotWorld : test_support::GameTestWorld {
    explicit BotWorld(std::unique_ptr<platform::KeyValueStore> store) : GameTestWorld(std::move(store)) {
        Boot();
    }
    ~BotWorld() { Close(); }

    // The game as the executable starts it, up to the main page.
    void Boot() {
        app::RegisterGameComponents(world->registry());
        app::WireGame(*world);
        ASSERT_NE(world->scenes().LoadScene("Start"), nullptr);
        ASSERT_TRUE(StepUntil([this] { return MainShown(); }, 30)) << "the game did not start";
    }
    // The same save in a new world: the board comes back from the store.
    void Restart() {
        Close();
        Open();
        Boot();
    }
    bool MainShown() {
        game::UIManager* ui = game::UIManager::Instance(*world);
        game::BaseUIForm* main = ui ? ui->mainPage() : nullptr;
        return main && main->IsVisible() && game::PlatformMgr::Existing() != nullptr;
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Play(app::AutoplayMode mode, int stopAt = 0) {
        app::Autoplay::Attach(*world, {.mode = mode, .stopAtLevel = stopAt},
                              [this](std::string_view line) { lines.emplace_back(line); });
    }
    [[nodiscard]] Cells OpenCells() const {
        Cells cells;
        const game::PlatformMgr& board = *game::PlatformMgr::Existing();
        for (const Platform* p : board.platformsIlde)
            if (p->State() != PlatformState::Locked) cells.bench.push_back(p->index);
        for (const Platform* p : board.platformsBattle)
            if (p->State() != PlatformState::Locked) cells.battle.push_back(p->index);
        return cells;
    }
    // The levels of the `type` towers on the bench, in board order (0: empty cell).
    [[nodiscard]] std::vector<int> BenchLevels() const {
        std::vector<int> levels;
        for (const Platform* p : game::PlatformMgr::Existing()->platformsIlde)
            if (p->State() != PlatformState::Locked)
                levels.push_back(p->State() == PlatformState::Filled && p->RelativeTower()
                                     ? p->RelativeTower()->Level()
                                     : 0);
        return levels;
    }
    // Nothing in a hand or on the way between cells.
    [[nodiscard]] bool BoardAtRest() const {
        const game::PlatformMgr& board = *game::PlatformMgr::Existing();
        if (board.RunningMerges() > 0) return false;
        for (const Platform* p : board.allPlatforms)
            if (p->Selected() || p->IncomingMerge()) return false;
        return true;
    }
    [[nodiscard]] int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : lines) n += line.starts_with(prefix);
        return n;
    }
    void SetGold(float gold) {
        game::CurrencyAttr* attr =
            game::CurrencyDataManage::Instance(*world)->GetData(game::CurrencyType::Coin);
        attr->SetCount(gold);
        attr->Save();
        attr->Refresh();
    }

    std::vector<std::string> lines;
};

// A locked board: every open cell filled and no two towers equal; the battle towers stand at
// 20, 21, ... and the bench holds `benchLevels`.
std::unique_ptr<BotWorld> LockedBoard(const std::vector<int>& benchLevels) {
    auto w = std::make_unique<BotWorld>(SaveAt(3, 3));
    const Cells cells = w->OpenCells();
    EXPECT_EQ(cells.bench.size(), benchLevels.size()) << "the fixture expects this many bench cells";
    for (std::size_t i = 0; i < cells.bench.size() && i < benchLevels.size(); ++i)
        w->storage->SetInt("Platform" + std::to_string(cells.bench[i]),
                           Platform::Pack(kBench, benchLevels[i]));
    for (std::size_t i = 0; i < cells.battle.size(); ++i)
        w->storage->SetInt("Platform" + std::to_string(cells.battle[i]),
                           Platform::Pack(kBattle, 20 + static_cast<int>(i)));
    w->Restart();
    w->SetGold(0);
    return w;
}

int StrongestOnBoard() {
    int strongest = 0;
    for (const Platform* p : game::PlatformMgr::Existing()->allPlatforms)
        if (p->State() == PlatformState::Filled && p->RelativeTower())
            strongest = std::max(strongest, p->RelativeTower()->Level());
    return strongest;
}

TEST(AutoplayBoard, TheFullPlayerSellsTheWeakestBenchTowerOfALockedBoardAndKeepsTheStrongest) {
    const struct {
        std::vector<int> bench, after;
    } cases[] = {
        {{3, 1, 2, 4}, {3, 0, 2, 4}},
        // Above the buy level the game asks before it sells; the player confirms.
        {{3, 5, 2, 4}, {3, 5, 0, 4}},
        // The strongest tower of the board waits on the bench: it goes into battle in place of
        // the weakest there (20), and the weakest bench tower is sold, not the strong one.
        {{3, 1, 40, 4}, {3, 0, 20, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bench));
        auto w = LockedBoard(c.bench);
        ASSERT_EQ(w->BenchLevels(), c.bench);
        const int strongest = StrongestOnBoard();
        w->Play(app::AutoplayMode::Full);
        ASSERT_TRUE(w->StepUntil(
            [&] {
                for (int level : w->BenchLevels())
                    if (level == 0) return w->BoardAtRest();
                return false;
            },
            20))
            << "a full bench that cannot merge is not kept";
        EXPECT_EQ(w->BenchLevels(), c.after);
        EXPECT_EQ(StrongestOnBoard(), strongest);
        EXPECT_EQ(w->Count("deadlock"), 0) << "only the basic player reports a locked board";
    }
}

TEST(AutoplayBoard, TheBasicPlayerNeverSellsAndSaysTheDeadlockOncePerLevel) {
    auto w = LockedBoard({3, 1, 2, 4});
    w->Play(app::AutoplayMode::Basic);
    w->StepUntil([&] { return false; }, 15);
    EXPECT_EQ(w->BenchLevels(), (std::vector<int>{3, 1, 2, 4})) << "nothing sold";
    EXPECT_EQ(w->Count("deadlock 3"), 1);
    EXPECT_EQ(w->Count("deadlock"), w->Count("deadlock 3"));
}

// The word after "level" of each result line: "<level> <won|lost>".
std::vector<std::string> Results(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (!line.starts_with("level ")) continue;
        const std::size_t second = line.find(' ', line.find(' ', 6) + 1);
        out.push_back(line.substr(6, second - 6));
    }
    return out;
}

TEST(AutoplayBoard, AfterALostBossTheFullPlayerWinsTheLevelBeforeOnceThenTriesTheBossAgain) {
    const struct {
        app::AutoplayMode mode;
        bool lostBefore;                   // the save comes from a run that lost the boss
        std::vector<std::string> results;  // how the first results begin
    } cases[] = {
        {app::AutoplayMode::Full, false, {"10 lost", "9 won", "10 "}},
        {app::AutoplayMode::Full, true, {"9 won", "10 "}},
        // The basic player takes the boss as soon as the level bar offers it.
        {app::AutoplayMode::Basic, false, {"10 lost", "10 "}},
        {app::AutoplayMode::Basic, true, {"10 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode == app::AutoplayMode::Full ? "full" : "basic") +
                     (c.lostBefore ? ", lost before" : ""));
        auto store = SaveAt(c.lostBefore ? 9 : 10, 10);
        if (c.lostBefore) store->SetInt(game::CheckPointDataManager::isFailed, 1);
        BotWorld w(std::move(store));
        w.Play(c.mode);
        if (!c.lostBefore) {
            // An empty board and no gold lose the boss.
            w.SetGold(0);
            ASSERT_TRUE(w.StepUntil([&] { return !w.lines.empty(); }, 300)) << "the boss never ended";
            ASSERT_EQ(Results(w.lines).front(), "10 lost");
            EXPECT_TRUE(
                w.StepUntil([] { return game::CheckPointDataManager::Instance()->CurLevel == 9; }, 10))
                << "the game steps back to the level before itself";
        }
        // Gold enough for a strong board.
        w.SetGold(1e6f);
        ASSERT_TRUE(w.StepUntil([&] { return Results(w.lines).size() >= c.results.size(); }, 900));
        const std::vector<std::string> results = Results(w.lines);
        for (std::size_t i = 0; i < c.results.size(); ++i)
            EXPECT_TRUE(results[i].starts_with(c.results[i])) << ::testing::PrintToString(w.lines);
        // A second go at the boss in this run is its second try.
        const std::string& boss = w.lines[c.results.size() - 1];
        EXPECT_NE(boss.find(c.lostBefore ? " try 1 " : " try 2 "), std::string::npos) << boss;
    }
}

TEST(AutoplayBoard, StopsWhenTheLevelIsFirstReachedNotAfterSoManyWins) {
    // From level 3, `stop at 4` is one won level away.
    BotWorld w(SaveAt(3, 3));
    w.SetGold(1e5f);
    w.Play(app::AutoplayMode::Full, 4);
    ASSERT_TRUE(w.StepUntil([&] { return w.world->quitRequested(); }, 600))
        << ::testing::PrintToString(w.lines);
    ASSERT_EQ(w.lines.size(), 2u) << ::testing::PrintToString(w.lines);
    EXPECT_TRUE(w.lines[0].starts_with("level 3 won ")) << w.lines[0];
    EXPECT_EQ(w.lines[1], "reached 4");
    EXPECT_EQ(game::CheckPointDataManager::Instance()->CurLevel, 4);
}

TEST(AutoplayBoard, APageLeftOpenIsClosedSoThePlayGoesOn) {
    for (const char* page : {"TurretPage", "OptionPop"}) {
        SCOPED_TRACE(page);
        BotWorld w(SaveAt(3, 3));
        w.Play(app::AutoplayMode::Basic);
        ASSERT_NE(game::UIManager::Instance()->ShowPageByName(page), nullptr);
        w.Step();
        ASSERT_TRUE(w.world->time().timeScale == 0 || !w.MainShown());
        EXPECT_TRUE(w.StepUntil([&] { return w.MainShown() && w.world->time().timeScale > 0; }, 15));
    }
}

}  // namespace
