/*
 * Checks how configuration tables are named and how their JSON text becomes typed records.
 * ParseConfig takes the text and a resource name, and returns either a whole table or nothing,
 * with a message in the optional error argument. Tables come in two shapes, a map of records under
 * mDataMap and a list under mDataList. The tests separate faults that are logged while the table
 * still loads, such as an unknown enumeration name or an odd key, from those that reject it, such
 * as a value of the wrong type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config/ConfigLoader.h"
#include "platform/Log.h"

namespace {

using namespace game;

// An empty name falls back to the table's own. A name that already starts with "Cfg" is used as it
// is, and any other gets the prefix, so "BoxTech" becomes "CfgBoxTech".
TEST(ConfigResourceName, FollowsTheNamingRules) {
    struct Case {
        std::string_view own, given, expected;
    };
    const Case cases[] = {
        {"CfgGameLevel", "", "CfgGameLevel"},
        {"CfgGameLevel", "CfgGameSpecialLevel", "CfgGameSpecialLevel"},
        {"CfgGameLevel", "GameSpecialLevel", "CfgGameSpecialLevel"},
        {"CfgBox", "BoxTech", "CfgBoxTech"},
        {"CfgTower", "Tower", "CfgTower"},
        // Only the exact prefix counts.
        {"CfgTower", "cfgTower", "CfgcfgTower"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConfigResourceName(c.own, c.given), c.expected) << c.given;
}

// 4097 stands before 4096 so that file order and sorted order differ. The first record also has a
// member that no field reads, which must not make parsing fail.
constexpr std::string_view kTowers = R"({"mDataMap": {
  "4097": {"id": 4097, "name": "B", "tType": "BingNv", "damage": 12, "attackInterval": 1.25,
           "extraAttr": [0, 2], "extraValue": [0.5, 1], "unknownMember": {"x": 1}},
  "4096": {"id": 4096, "name": "G", "tType": "GuangFa", "damage": 10.0}
}})";

TEST(ParseConfig, MapTableKeepsFileOrderAndFindsByDecimalId) {
    std::string error;
    std::optional<CfgTower> towers = ParseConfig<CfgTower>(kTowers, "CfgTower", &error);
    ASSERT_TRUE(towers) << error;

    std::vector<std::string> keys;
    for (const auto& [key, tower] : towers->mDataMap) keys.push_back(key);
    // A container sorted by key would give 4096 first and fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"4097", "4096"}));

    // A numeric lookup matches the decimal text of the id, so 4097 finds the key "4097".
    const TowerData* bingNv = towers->mDataMap.Find(4097);
    ASSERT_NE(bingNv, nullptr);
    EXPECT_EQ(bingNv->name, "B");
    EXPECT_EQ(bingNv->damage, 12);
    EXPECT_FLOAT_EQ(bingNv->attackInterval, 1.25f);
    EXPECT_EQ(bingNv->extraAttr, (std::vector<int>{0, 2}));
    EXPECT_EQ(bingNv->extraValue, (std::vector<float>{0.5f, 1.0f}));
    // The text in tType is also converted to its enumeration value while parsing, so callers
    // needn't convert it themselves.
    EXPECT_EQ(bingNv->tTypeValue, TOWER_TYPE::BingNv);
    EXPECT_EQ(bingNv->itemType(), ItemType::Tower);

    // An integral float reads into an int; absent fields keep their defaults.
    const TowerData* guangFa = towers->mDataMap.Find("4096");
    ASSERT_NE(guangFa, nullptr);
    EXPECT_EQ(guangFa->damage, 10);
    EXPECT_FLOAT_EQ(guangFa->range, 0.0f);
    EXPECT_TRUE(guangFa->hurtType.empty());

    EXPECT_EQ(towers->mDataMap.Find(4098), nullptr);
    // The sign is part of the number looked up, so -4097 must not reach the record 4097.
    EXPECT_EQ(towers->mDataMap.Find(-4097), nullptr);
}

// Lookup goes by key, not by the id inside the record. The number 4097 is sought as "4097", which
// the key "04097" doesn't match, so that record can't be found by number. The table still loads,
// with one log line counting such keys.
TEST(ParseConfig, KeysThatAreNotTheDecimalIdHideTheirRecords) {
    platform::LogCapture log;
    std::string error;
    auto towers = ParseConfig<CfgTower>(R"({"mDataMap": {
        "GuangFa": {"id": 4096}, "04097": {"id": 4097}, "4098": {"id": 4098}}})",
                                        "CfgTower", &error);
    ASSERT_TRUE(towers) << error;
    EXPECT_EQ(towers->mDataMap.Find(4096), nullptr);
    EXPECT_EQ(towers->mDataMap.Find(4097), nullptr);
    EXPECT_NE(towers->mDataMap.Find(4098), nullptr);
    // The record is still there under the exact text of its key.
    EXPECT_NE(towers->mDataMap.Find("GuangFa"), nullptr);
    EXPECT_TRUE(log.Contains("CfgTower: 2 key(s) differ from their record's id"));
}

TEST(ParseConfig, ConstantsAreKeyedByTheirTextId) {
    auto constants = ParseConfig<CfgConstant>(
        R"({"mDataMap": {"StartGold": {"id": "StartGold", "intValue": 100, "strValue": null}}})",
        "CfgConstant");
    ASSERT_TRUE(constants);
    const ConstantData* gold = constants->mDataMap.Find("StartGold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->intValue, 100);
    // A null reads as empty text in a string field, whereas a null in a number field rejects the
    // table.
    EXPECT_EQ(gold->strValue, "");
}

TEST(ParseConfig, ListTableReadsRecordsInOrderWithInheritedFields) {
    std::string error;
    auto batches = ParseConfig<CfgGameLevelBatch>(R"({"mDataList": [
        {"levelID": 1951, "batch": 2, "delay": [0, 1.5], "num": [3, 4], "interval": [1, 1],
         "path": [0, 2], "eType": ["Normal1", "Special1"]},
        {"levelID": 1952, "batch": 3}]})",
                                                  "CfgGameLevelBatch", &error);
    ASSERT_TRUE(batches) << error;
    // Stops the test before the indexing below if a record is missing.
    ASSERT_EQ(batches->mDataList.size(), 2u);
    const GameLevelBatchData& first = batches->mDataList[0];
    EXPECT_EQ(first.levelID, 1951);
    EXPECT_EQ(first.batch, 2);
    EXPECT_EQ(first.delay, (std::vector<float>{0.0f, 1.5f}));
    EXPECT_EQ(first.eType, (std::vector<std::string>{"Normal1", "Special1"}));
    // Runs parallel to eType: entry i holds the converted value of name i.
    EXPECT_EQ(first.eTypeValue,
              (std::vector<std::optional<EnemyType>>{EnemyType::Normal1, EnemyType::Special1}));
    EXPECT_EQ(batches->mDataList[1].batch, 3);
}

TEST(ParseConfig, UnknownEnumNameIsLoggedButTheTableLoads) {
    platform::LogCapture log;
    auto levels = ParseConfig<CfgGameLevel>(
        R"({"mDataList": [{"levelID": 7, "eType": ["Normal1", "normal2", ""]}]})", "CfgGameSpecialLevel");
    ASSERT_TRUE(levels);
    const auto& values = levels->mDataList[0].eTypeValue;
    // Names that fail to convert keep their slot as an empty optional, so the indexes still agree
    // with the list of names.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], EnemyType::Normal1);
    EXPECT_EQ(values[1], std::nullopt);
    EXPECT_EQ(values[2], std::nullopt);
    // The message carries the resource name passed in, not the table type's own name, because one
    // type can be loaded from several files.
    EXPECT_TRUE(
        log.Contains("\"normal2\" is not a member of EnemyType (CfgGameSpecialLevel mDataList[0].eType[1])"));
    // An empty name is an unset field, not a fault.
    EXPECT_FALSE(log.Contains("\"\" is not a member"));
}

// Values are not coerced: the text "12" is no int, 3.5 isn't rounded, and 3000000000 is refused
// because it exceeds the int maximum of 2147483647. One bad field discards the good records as
// well, as in the first case, where 4096 is valid and 4097 is not.
TEST(ParseConfig, AWrongFieldTypeFailsTheWholeTableNamingTheField) {
    struct Case {
        const char* what;
        std::string_view text;
        std::string_view fragment;
    };
    const Case cases[] = {
        {"text in an int field",
         R"({"mDataMap": {"4096": {"id": 4096}, "4097": {"id": 4097, "damage": "12"}}})",
         R"(mDataMap["4097"].damage: expected int, found string "12")"},
        {"fraction in an int field", R"({"mDataMap": {"4096": {"id": 4096, "maxStar": 3.5}}})",
         R"(mDataMap["4096"].maxStar: expected int, found number 3.5)"},
        {"int beyond range", R"({"mDataMap": {"4096": {"id": 4096, "damage": 3000000000}}})",
         R"(mDataMap["4096"].damage: expected int)"},
        {"bad list element", R"({"mDataMap": {"4096": {"id": 4096, "extraAttr": [0, "Crit"]}}})",
         R"(mDataMap["4096"].extraAttr[1]: expected int, found string)"},
        {"scalar for a list", R"({"mDataMap": {"4096": {"id": 4096, "extraValue": 0.5}}})",
         R"(mDataMap["4096"].extraValue: expected list of float, found number)"},
        {"number for a text", R"({"mDataMap": {"4096": {"id": 4096, "tType": 0}}})",
         R"(mDataMap["4096"].tType: expected string, found number 0)"},
        {"null for a number", R"({"mDataMap": {"4096": {"id": null}}})",
         R"(mDataMap["4096"].id: expected int, found null)"},
        {"record not an object", R"({"mDataMap": {"4096": [1, 2]}})",
         R"(mDataMap["4096"]: expected record object)"},
        {"list wrapper in a map file", R"({"mDataList": []})", R"(missing member "mDataMap")"},
        {"wrapper of the wrong kind", R"({"mDataMap": []})", "mDataMap: expected object, found array"},
        {"file not an object", R"([{"id": 4096}])", "file: expected an object"},
        {"malformed text", R"({"mDataMap": {"4096": {"id": 4096,}})", "parse error"},
        {"empty text", "", "parse error"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from one case can't satisfy the checks of the
        // next.
        std::string error;
        EXPECT_FALSE(ParseConfig<CfgTower>(c.text, "CfgTower", &error)) << c.what;
        // Only a fragment is compared, which leaves the rest of the wording free, above all the
        // parser's own text after "parse error".
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("(Configs/CfgTower)"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ParseConfig, BoolFieldsAreStrict) {
    std::string error;
    auto ok = ParseConfig<CfgEnemy>(R"({"mDataList": [{"eType": "Normal1", "isBoss": true, "hp": 20}]})",
                                    "CfgEnemy");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->mDataList[0].isBoss);
    EXPECT_FLOAT_EQ(ok->mDataList[0].hp, 20.0f);
    // The number 1 is not taken as true. An integer in the float field hp is accepted, so
    // strictness depends on the kind of field.
    EXPECT_FALSE(
        ParseConfig<CfgEnemy>(R"({"mDataList": [{"eType": "Normal1", "isBoss": 1}]})", "CfgEnemy", &error));
    EXPECT_NE(error.find("mDataList[0].isBoss: expected bool, found number 1"), std::string::npos) << error;
}

}  // namespace
