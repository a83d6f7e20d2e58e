/*
 * Runs ConfigMgr and the free loader functions against real JSON tables on disk, checking parsed
 * rows as well as what is logged and left empty when a table can't be read. The ConfigMgr tests
 * choose a data folder, build a world over it, and then call ConfigMgr::Instance(), which must
 * come back with its tables loaded. Files are therefore spoiled before the world that reads them
 * exists. Tests that spoil a file work in a private copy, because the fixture folder is shared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigLoader.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/foundation/foundation_options.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

// The macro expands to a string literal that the compiler joins with the path after it. Tests only
// read from here and send their writes to a copy.
const std::string kFixtureData = MD_FIXTURE_DIR "/config/data";

// A world over a data folder, current while the test runs.
struct TestWorld : foundation_test::GameTestWorld {
    explicit TestWorld(const std::string& dataDir)
        : GameTestWorld(
              {.dataDir = dataDir, .now = foundation_test::kNoon, .frame = foundation_test::kFrame}) {}
};

// A copy of the fixture data folder that a test may spoil.
std::string CopyOfFixture(const std::string& name) {
    // Callers each pass a different name, so tests running side by side do not overwrite one
    // another's files.
    const fs::path dir = fs::path(MD_BINARY_DIR) / "test_tmp" / ("config_" + name);
    // Clears what an earlier run left behind. Without it, fs::copy would report an error on the
    // first file that already exists. Removing a folder that is not there is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(kFixtureData, dir, fs::copy_options::recursive);
    return dir.string();
}

void Overwrite(const std::string& dataDir, const std::string& table, std::string_view text) {
    // The temporary stream closes at the end of this statement, so the new text is on disk before
    // a world reads it.
    std::ofstream(dataDir + "/Configs/" + table + ".json", std::ios::trunc) << text;
}

TEST(ConfigMgr, FirstResolutionLoadsEveryTable) {
    // Capturing starts before the world exists, so load errors raised at any point of its start
    // are seen.
    platform::LogCapture log;
    TestWorld t(kFixtureData);
    ConfigMgr* cfg = ConfigMgr::Instance();
    ASSERT_NE(cfg, nullptr);
    EXPECT_TRUE(cfg->HasLoaded());
    EXPECT_TRUE(cfg->failedTables().empty());
    EXPECT_FALSE(log.Contains("Load json error"));
    EXPECT_EQ(cfg->gameObject().name(), "ConfigMgr(Singleton)");

    EXPECT_EQ(cfg->FindConstant("Welcome")->strValue, "欢迎");
    EXPECT_EQ(cfg->languages.mDataList.at(1).TrChinese, "遊戲失敗");
    EXPECT_EQ(cfg->FindCheckPoint(2)->sceneStr, "BingYuan");
    // eTypeValue holds the enum form of the level's enemy types. Index 1 is the second entry, so
    // this also checks that a list is converted beyond its first element.
    EXPECT_EQ(cfg->FindGameLevel(5)->eTypeValue.at(1), EnemyType::Normal15);
    EXPECT_EQ(cfg->levelBatches.mDataList.at(1).batch, 1);
    // The two level files read with the level table's wrapper keep their own rows.
    EXPECT_EQ(cfg->FindSpecialLevel(1)->eType.at(0), "Normal8");
    EXPECT_EQ(cfg->FindCardLevel(1)->eTypeValue.at(1), EnemyType::Special1);
    EXPECT_EQ(cfg->FindBox(2)->itemID, 4097);
    EXPECT_EQ(cfg->FindBoxTech(101)->quality, 2);
    // 101 is a valid box tech id, as the line above shows, but not a box id, so the two lookups
    // must not share rows.
    EXPECT_EQ(cfg->FindBox(101), nullptr);
    EXPECT_EQ(cfg->FindBoxCard(BoxType::Normal)->cardNumber, 2);
    EXPECT_EQ(cfg->FindSkill(12289)->energyPowerArr, 40);
    EXPECT_EQ(cfg->FindTower(TOWER_TYPE::GuangFa)->id, 4096);
    EXPECT_EQ(cfg->FindTower(4097)->tTypeValue, TOWER_TYPE::BingNv);
    // The enumerator exists but the fixture has no tower of that type, so the lookup returns null
    // rather than some default row.
    EXPECT_EQ(cfg->FindTower(TOWER_TYPE::XiaoY), nullptr);
    EXPECT_EQ(cfg->FindTimeItem(20481)->addOnceTime, 3600);
    EXPECT_EQ(cfg->FindNumberOfItem(28673)->awardId, 4097);
    EXPECT_EQ(cfg->FindToolCard(24577)->maxLevel, 6);
    EXPECT_EQ(cfg->FindCurrency(8193)->name, "Diamond_Name");
    EXPECT_EQ(cfg->FindTechnology(2)->typeValue, Technology::OfflineReward);
    EXPECT_EQ(cfg->FindTechnology(2)->classifyValue, TechnologyType::Assist);
    EXPECT_EQ(cfg->FindStoreItem(16422)->priceTypeValue, CurrencyType::Diamond);
    // Here awardCount is a list of texts, unlike the plain number of the same name in the daily
    // award row.
    EXPECT_EQ(cfg->FindStoreItem(16422)->awardCount, (std::vector<std::string>{"1000", "1"}));
    EXPECT_TRUE(cfg->FindEnemy(EnemyType::Special1)->isBoss);
    EXPECT_EQ(cfg->FindTechSlot(2)->slotTypeValue, TechnologyType::Defend);
    EXPECT_EQ(cfg->FindActivity(2)->activityTypeValue, ActivityType::Activity_Card2);
    EXPECT_EQ(cfg->FindDailyTask(2)->taskTypeValue, DailyTaskType::KillEnemy);
    EXPECT_EQ(cfg->FindDailyAward(2)->awardCount, 20);
    EXPECT_EQ(cfg->FindAchievement(2)->achievementTypeValue, AchievementType::WatchAutoADS);
}

TEST(ConfigMgr, MalformedTowerTableIsLoggedAndTheOthersStillLoad) {
    const std::string data = CopyOfFixture("malformed_tower");
    // The text stops in the middle of a row, which makes it a syntax error for the parser rather
    // than a wrong field type.
    Overwrite(data, "CfgTower", R"({"mDataMap": {"4096": {"id": 4096,)");
    platform::LogCapture log;
    TestWorld t(data);
    ConfigMgr* cfg = ConfigMgr::Instance();
    ASSERT_NE(cfg, nullptr);

    bool logged = false;
    // Only the start of the parser's message is matched, as its remaining words belong to the JSON
    // library.
    for (const std::string& line : log.Lines())
        logged |= line.find("Load json error: CfgTower\n[json.exception.parse_error") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(cfg->failedTables(), (std::vector<std::string>{"CfgTower"}));
    // A table that failed is empty but still usable, so finders on it return null.
    EXPECT_TRUE(cfg->towers.mDataMap.empty());
    EXPECT_EQ(cfg->FindTower(4096), nullptr);
    // Tables on both sides of it in the load order are there.
    EXPECT_NE(cfg->FindSkill(12288), nullptr);
    EXPECT_NE(cfg->FindTimeItem(20480), nullptr);
    EXPECT_EQ(cfg->achievements.mDataMap.size(), 2u);
}

TEST(ConfigMgr, AWrongFieldTypeOrAMissingFileDropsOnlyThatTable) {
    const std::string data = CopyOfFixture("wrong_type");
    // The first row is valid and only the second has text where a number belongs. The whole table
    // is still dropped, good row included.
    Overwrite(data, "CfgEnemy",
              R"({"mDataList": [{"eType": "Normal1", "hp": 20}, {"eType": "Normal2", "hp": "lots"}]})");
    fs::remove(data + "/Configs/CfgGameCardLevel.json");
    platform::LogCapture log;
    TestWorld t(data);
    ConfigMgr* cfg = ConfigMgr::Instance();

    // The error gives the path to the bad value: index 1 is the second row.
    EXPECT_TRUE(
        log.Contains("Load json error: CfgEnemy\nmDataList[1].hp: expected float, found string \"lots\""));
    // The card levels are read with the level table's wrapper, so the error names that type.
    EXPECT_TRUE(log.Contains("Load json error: CfgGameLevel\ntext resource \"Configs/CfgGameCardLevel\""));
    // The names come in load order, not in the order the files were spoiled above. This list uses
    // the table's file name, CfgGameCardLevel, while the log line uses the wrapper type.
    EXPECT_EQ(cfg->failedTables(), (std::vector<std::string>{"CfgGameCardLevel", "CfgEnemy"}));
    EXPECT_TRUE(cfg->enemies.mDataList.empty());
    EXPECT_TRUE(cfg->cardLevels.mDataList.empty());
    // The special levels share the wrapper type with the card levels but come from another file,
    // so they keep their row.
    EXPECT_EQ(cfg->specialLevels.mDataList.size(), 1u);
    EXPECT_EQ(cfg->techSlots.mDataMap.size(), 2u);
}

TEST(ConfigMgr, ResolvingTwiceLoadsOnce) {
    const std::string data = CopyOfFixture("load_once");
    // A table that fails to load makes a reload visible: trying again would either log a second
    // error or fill the table.
    Overwrite(data, "CfgTower", "not json");
    platform::LogCapture log;
    TestWorld t(data);
    ConfigMgr* first = ConfigMgr::Instance();
    // Repairing the file afterwards changes nothing: the tables are never reloaded.
    fs::copy_file(kFixtureData + "/Configs/CfgTower.json", data + "/Configs/CfgTower.json",
                  fs::copy_options::overwrite_existing);
    ConfigMgr* second = ConfigMgr::Instance();
    // An explicit Load on a manager that has already loaded must do nothing, even though one of
    // its tables failed.
    second->Load();
    t.world->Step(1.0f / 60);
    EXPECT_EQ(first, second);
    EXPECT_EQ(ConfigMgr::Instance(), first);

    int errors = 0;
    for (const std::string& line : log.Lines())
        errors += line.find("Load json error: CfgTower") != std::string::npos;
    // Counting errors alone would not catch a reload of the repaired file, which would succeed
    // silently. The empty map checked next covers that case.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(second->towers.mDataMap.empty());
}

TEST(ConfigMgr, AFreshWorldLoadsItsOwnTables) {
    const std::string data = CopyOfFixture("per_world");
    const ConfigMgr* firstWorldMgr = nullptr;
    {
        // The braces end the first world before the second starts. The pointer taken from it is
        // read only inside this block.
        TestWorld t(kFixtureData);
        firstWorldMgr = ConfigMgr::Instance();
        ASSERT_NE(firstWorldMgr->FindTower(4096), nullptr);
    }
    // One row with an id and a type the fixture lacks. Finding 4100 and not 4096 shows that
    // nothing was carried over from the first world.
    Overwrite(data, "CfgTower", R"({"mDataMap": {"4100": {"id": 4100, "tType": "XiaoY"}}})");
    TestWorld t(data);
    const ConfigMgr* cfg = ConfigMgr::Instance();
    EXPECT_EQ(cfg->FindTower(4096), nullptr);
    // The row gives its type as text, so finding it by enum also shows that the text was
    // converted.
    EXPECT_EQ(cfg->FindTower(TOWER_TYPE::XiaoY)->id, 4100);
}

TEST(ConfigLoader, ReadsTablesAndLooseFilesOfTheWorldsData) {
    TestWorld t(kFixtureData);
    platform::LogCapture log;

    // Given the short name, the level wrapper reads the special level file.
    std::optional<CfgGameLevel> special = LoadJsonConfig<CfgGameLevel>(*t.world, "GameSpecialLevel");
    // Stops the test here if loading failed, because reading through an empty optional is
    // undefined.
    ASSERT_TRUE(special);
    EXPECT_EQ(special->mDataList.at(0).eType.at(0), "Normal8");

    EXPECT_NE(LoadJsonFile(*t.world, "CfgCurrency").find("PartCoin_Name"), std::string::npos);
    // An absent loose file gives empty text and no log line, whereas an absent table is logged as
    // a load error.
    EXPECT_EQ(LoadJsonFile(*t.world, "CfgNothing"), "");
    EXPECT_FALSE(log.Contains("CfgNothing"));

    // Paths never leave the data folder.
    EXPECT_EQ(LoadJsonFile(*t.world, "../Configs/CfgTower"), "");
    EXPECT_TRUE(log.Contains("LoadJsonFile: invalid path \"../Configs/CfgTower\""));
    // A climb in the middle of the name is refused as well, not only one at its start.
    EXPECT_FALSE(LoadJsonConfig<CfgTower>(*t.world, "Cfg/../../Configs/CfgTower"));
    EXPECT_TRUE(log.Contains("Load json error: CfgTower\ninvalid resource path"));
}

}  // namespace
