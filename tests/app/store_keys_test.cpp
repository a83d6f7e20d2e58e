// A first start and a little play over the real SQLite store, then a second start from the
// file: the keys land under their exact names and formats and the first-run grants do not
// repeat.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/Json.h"
#include "platform/KeyValueStore.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/technology/TechnologyDataManage.h"
#include "tests/support/GameTestWorld.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

// Plays the game twice over one SQLite file, with the second clock an hour after the first. The
// first start lives in an inner scope, so its destructor has released the store before the second
// start opens the same file. The first start makes its managers on demand and changes money,
// teaching step and level. The second reads the raw keys before it asks for DataManager, then
// checks what the managers load from them.
const platform::DateTime kStart{2024, 3, 1, 9, 0, 0};

// One start of the game over the store file: the world, its managers and a frame.
class Start {
  public:
    Start(const std::string& file, platform::DateTime now)
        : game_(platform::OpenSqliteStore(file), {.now = now}) {
        RegisterFoundationComponents(game_.world->registry());
        RegisterDataManagerComponents(game_.world->registry());
    }
    // The body runs before game_ is destroyed, and the order inside it matters: Quit comes while
    // the store is still open, and only then is the store released.
    ~Start() {
        game_.Quit();
        game_.store.reset();  // commits and checkpoints, as a quit does
    }
    platform::KeyValueStore& store() { return *game_.store; }

  private:
    test_support::GameTestWorld game_;
};

// Deletes what an earlier run left behind. A leftover save.db would already hold the first-run
// marks, and the fresh-file check in the test would stop it.
std::string FreshStoreFile() {
    const fs::path dir = fs::path(MD_BINARY_DIR) / "test_tmp" / "store_keys";
    fs::remove_all(dir);
    fs::create_directories(dir);
    return (dir / "save.db").string();
}

TEST(StoreKeys, FirstStartAndPlayWriteTheirKeysAndASecondStartKeepsThem) {
    const std::string file = FreshStoreFile();
    {
        Start first(file, kStart);
        ASSERT_NE(first.store().GetInt("CURRENCY_DATA_KEYFirst"), 1) << "a fresh file";
        std::vector<std::string> refreshed;
        // Bound before DataManager is first asked for, because the day refresh runs while the
        // manager is being made. Bound later, the step would miss it and the count would be 0.
        DataManager::RegisterDayRefreshStep(DayRefreshStep::Store, Callback::Bind(&refreshed, "store", [&] {
                                                refreshed.push_back("store");
                                            }));
        DataManager* data = DataManager::Instance();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->gameObject().name(), "(singleton) DataManager") << "made from its resource template";
        EXPECT_EQ(refreshed.size(), 1u);

        ASSERT_NE(TowerDataManage::Instance(), nullptr);
        ASSERT_NE(TechnologyDataManage::Instance(), nullptr);
        data->CollectData(static_cast<int>(CurrencyType::Diamond), 300);
        // Spending 2 leaves the 98 coins expected below, so the first-run grant is 100.
        ASSERT_TRUE(CurrencyDataManage::Instance()->ReduceData(CurrencyType::Coin, 2));
        data->SetTeach(TeachStep::SceondBuy);
        CheckPointDataManager::Instance()->LevelUp();
        (void)CheckPointDataManager::Instance()->GetEnemyLevelData(LEVEL_TYPE::Normal, 1951);
    }

    // 3600 seconds after 09:00 is 10:00 on the same date, so the day has not changed for the
    // refresh.
    Start second(file, kStart.AddSeconds(3600));
    platform::KeyValueStore& store = second.store();
    // The whole text is compared, so the key number, the field name and the trailing .0 are all
    // part of the save format.
    EXPECT_EQ(store.GetString("CURRENCY_DATA_KEY8192"), R"({"count":98.0})");
    EXPECT_EQ(store.GetString("CURRENCY_DATA_KEY8193"), R"({"count":300.0})");
    EXPECT_EQ(store.GetInt("CURRENCY_DATA_KEYFirst"), 1);
    EXPECT_EQ(store.GetInt("Teach_Step_Key"), 1);
    EXPECT_EQ(store.GetInt("CHECKPOINT_CUR_KEY"), 2);
    EXPECT_EQ(store.GetInt("CHECKPOINT_PASS_KEY"), 2);
    // This is the first start's clock, not the 10:00 of the second.
    EXPECT_EQ(store.GetString("TIME_MANAGE_KEYDAY_TIME"), "2024-03-01 09:00:00");
    // The level passed to GetEnemyLevelData above. That call's result is dropped because only the
    // keys it records matter here.
    EXPECT_EQ(store.GetInt("recordeBatchLevel"), 1951);
    EXPECT_TRUE(store.HasKey("recordeBatchIndex"));
    EXPECT_EQ(store.GetInt("TOWER_DATA_KEYFirst"), 1);
    EXPECT_EQ(store.GetString("TOWER_DATA_KEY4096"),
              R"({"star":1,"debrisNum":0,"isNew":true,"isAttack":true})");
    EXPECT_EQ(store.GetInt("Technology_DATA_KEYFirst"), 1);
    // The record sits under the bare key, without a number as for towers and currencies. The
    // optional must be checked before it is read.
    std::optional<platform::Json> core = platform::ParseJson(store.GetString("Technology_DATA_KEY"));
    ASSERT_TRUE(core) << "one core, one record";
    EXPECT_EQ(core->value("level", 0), 1);

    // The second start the same day: no second grant, no second refresh.
    std::vector<std::string> refreshed;
    DataManager::RegisterDayRefreshStep(
        DayRefreshStep::Store, Callback::Bind(&refreshed, "store", [&] { refreshed.push_back("store"); }));
    ASSERT_NE(DataManager::Instance(), nullptr);
    EXPECT_TRUE(refreshed.empty());
    // A repeated grant would show here as a count other than 98.
    EXPECT_EQ(CurrencyDataManage::Instance()->GetCount(CurrencyType::Coin), 98.0f);
    EXPECT_EQ(CheckPointDataManager::Instance()->CurLevel, 2);
    EXPECT_EQ(DataManager::Instance()->CurStep, TeachStep::SceondBuy);
}

}  // namespace
