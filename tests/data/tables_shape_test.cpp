// The shipped tables: the generator reproduces them, and each has the wrapper and keys its loader reads.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>
#include <string>

#include "tables_fixture.h"

namespace {

using nlohmann::json;

// A missing file records a failure and yields an empty object. Text that is not JSON yields a
// discarded value, because the last argument of parse switches exceptions off. The wrapper test
// catches the second with is_discarded() and the first with its size check.
json LoadTable(const std::string& name) {
    const std::optional<std::string> text = tables_test::ReadTableText(name);
    if (!text) {
        ADD_FAILURE() << name << ".json is missing";
        return json::object();
    }
    return json::parse(*text, nullptr, false);
}

// Runs the generator through the shell, so python3 must be on the path. Only exit status 0 passes;
// a script that cannot start fails the test just like one that reports a difference.
TEST(TablesGenerator, CommittedFilesMatchTheBalanceDescription) {
    const std::string cmd = std::string("python3 \"") + MD_SOURCE_DIR + "/tools/gen_tables.py\" --check";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "run python3 tools/gen_tables.py and commit the tables";
}

struct TableShape {
    const char* name;
    bool isMap;
    const char* keyField;  // map tables: the record field whose decimal text is the key
};

// The wrapper and key rule for a table come from its row here, so a new table is covered by the
// wrapper test only once it is added. List tables carry a null keyField, which is not read because
// the loop moves on before using it.
constexpr TableShape kTables[] = {
    {"CfgConstant", true, "id"},
    {"CfgLanguage", false, nullptr},
    {"CfgCheckPoint", false, nullptr},
    {"CfgGameLevel", false, nullptr},
    {"CfgGameLevelBatch", false, nullptr},
    {"CfgGameSpecialLevel", false, nullptr},
    {"CfgGameCardLevel", false, nullptr},
    {"CfgBox", true, "id"},
    {"CfgBoxTech", true, "id"},
    {"CfgBoxCard", false, nullptr},
    {"CfgSkill", true, "id"},
    {"CfgTower", true, "id"},
    {"CfgTimeItem", true, "id"},
    {"CfgNumberOfItem", true, "id"},
    {"CfgToolCard", true, "id"},
    {"CfgCurrency", true, "id"},
    {"CfgTechnologyStatic", true, "id"},
    {"CfgStore", true, "id"},
    {"CfgEnemy", false, nullptr},
    {"CfgTechnologySlot", true, "id"},
    {"CfgActivity", true, "id"},
    {"CfgDailyTask", true, "id"},
    {"CfgDailyAward", true, "id"},
    {"CfgAchievement", true, "id"},
};

TEST(TablesShape, EveryTableHasItsWrapperAndMapKeysAreTheIds) {
    for (const auto& t : kTables) {
        SCOPED_TRACE(t.name);
        const json doc = LoadTable(t.name);
        ASSERT_FALSE(doc.is_discarded()) << "not valid JSON";
        ASSERT_EQ(doc.size(), 1u) << "one wrapper member only";
        const char* wrapper = t.isMap ? "mDataMap" : "mDataList";
        // Indexing a const document with an absent key is undefined in nlohmann::json, so the
        // member must be known to exist before the lookup below.
        ASSERT_TRUE(doc.contains(wrapper));
        const json& body = doc[wrapper];
        ASSERT_TRUE(t.isMap ? body.is_object() : body.is_array());
        EXPECT_FALSE(body.empty());
        if (!t.isMap) continue;
        for (const auto& [key, rec] : body.items()) {
            const json& id = rec.at(t.keyField);
            // A text id is compared as it stands and a number is first written in plain decimal,
            // so the number 4096 needs the key "4096", and "04096" fails.
            EXPECT_EQ(key, id.is_string() ? id.get<std::string>() : std::to_string(id.get<long long>()));
        }
    }
}

// Numbers the loader reads into int fields must be integers, float fields accept either.
TEST(TablesShape, RecordFieldsHaveTheirTypes) {
    struct Field {
        const char* table;
        const char* field;
        json::value_t type;
    };
    const Field fields[] = {
        {"CfgTower", "damage", json::value_t::number_unsigned},
        {"CfgTower", "bulletRange", json::value_t::number_unsigned},
        {"CfgTower", "upPriceNumArr", json::value_t::array},
        {"CfgStore", "awardID", json::value_t::array},
        {"CfgStore", "disCount", json::value_t::string},
        {"CfgEnemy", "isBoss", json::value_t::boolean},
        {"CfgGameLevel", "num", json::value_t::array},
        {"CfgTechnologyStatic", "level", json::value_t::number_unsigned},
        {"CfgToolCard", "maxLevel", json::value_t::number_integer},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(std::string(f.table) + "." + f.field);
        const json doc = LoadTable(f.table);
        const json& body = doc.contains("mDataMap") ? doc["mDataMap"] : doc["mDataList"];
        for (const auto& rec : body) {
            // at() throws when a record lacks the field, which googletest reports as a failure of
            // this test.
            const json& v = rec.at(f.field);
            // The parser stores non-negative integers as unsigned and negative ones as
            // number_integer, while is_number_integer() accepts both. A maxLevel of -1 or 5
            // therefore passes, where a plain type comparison would refuse 5. The unsigned branch
            // refuses -1 and 1.0 alike.
            if (f.type == json::value_t::number_integer) {
                EXPECT_TRUE(v.is_number_integer());
            } else if (f.type == json::value_t::number_unsigned) {
                EXPECT_TRUE(v.is_number_unsigned());
            } else {
                EXPECT_EQ(v.type(), f.type);
            }
        }
    }
    // Int lists hold integers only (a 1.0 would fail the typed loader).
    // Keep the document alive: a range over a member of a temporary dangles.
    const json levels = LoadTable("CfgGameLevel");
    for (const auto& rec : levels.at("mDataList")) {
        for (const auto& n : rec.at("num")) EXPECT_TRUE(n.is_number_integer());
        for (const auto& p : rec.at("path")) EXPECT_TRUE(p.is_number_integer());
    }
}

}  // namespace
