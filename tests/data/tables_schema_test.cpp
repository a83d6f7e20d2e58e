// The generators and the game agree on the shape of the data: every table's record fields
// (names and kinds) as the table generator writes them and as the game's reader reads them,
// and the tower and enemy lists the generators share with the game's enumerations.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "foundation/config/ConfigLoader.h"
#include "foundation/config/Enums.h"

namespace {

using game::ConfigField;
using nlohmann::json;

// The standard output of a tool under tools/, parsed; null (with a failure) when it cannot run.
json ToolJson(const std::string& command) {
    const std::string cmd = "python3 \"" + std::string(MD_SOURCE_DIR) + "/tools/" + command;
    std::string out;
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        if (pclose(pipe) != 0) ADD_FAILURE() << cmd << " failed";
    } else {
        ADD_FAILURE() << "cannot run " << cmd;
    }
    return json::parse(out, nullptr, false);
}

std::vector<ConfigField> Sorted(std::vector<ConfigField> fields) {
    std::sort(fields.begin(), fields.end(),
              [](const ConfigField& a, const ConfigField& b) { return a.name < b.name; });
    return fields;
}

// Every table the game reads, with the ones read through another table's type.
std::map<std::string, std::vector<ConfigField>> GameTables() {
    std::map<std::string, std::vector<ConfigField>> tables;
#define MD_TABLE_FIELDS(T) tables[std::string(game::T::kTypeName)] = Sorted(game::ConfigFields<game::T>());
    MD_FOR_EACH_CONFIG_TABLE(MD_TABLE_FIELDS)
#undef MD_TABLE_FIELDS
    tables["CfgGameSpecialLevel"] = tables["CfgGameLevel"];
    tables["CfgGameCardLevel"] = tables["CfgGameLevel"];
    tables["CfgBoxTech"] = tables["CfgBox"];
    return tables;
}

std::string Show(const std::vector<ConfigField>& fields) {
    std::string s;
    for (const ConfigField& f : fields) s += f.name + ":" + f.kind + " ";
    return s;
}

TEST(TableSchemas, TheGeneratorWritesTheFieldsTheGameReads) {
    const json schemas = ToolJson("gen_tables.py\" --schemas");
    ASSERT_TRUE(schemas.is_object());
    const auto game = GameTables();
    for (const auto& [table, fields] : game)
        EXPECT_TRUE(schemas.contains(table)) << table << " is not generated";
    for (const auto& [table, list] : schemas.items()) {
        SCOPED_TRACE(table);
        const auto it = game.find(table);
        if (it == game.end()) {
            ADD_FAILURE() << "the game reads no table " << table;
            continue;
        }
        std::vector<ConfigField> written;
        for (const json& field : list)
            written.push_back({field.at(0).get<std::string>(), field.at(1).get<std::string>()});
        EXPECT_EQ(Show(Sorted(written)), Show(it->second));
    }
}

template <class E>
std::vector<std::string> Members() {
    std::vector<std::string> names;
    for (const auto& entry : game::EnumEntriesOf(E{}))
        if (static_cast<int>(entry.value) >= 0) names.emplace_back(entry.name);  // None is no type
    return names;
}

TEST(TableSchemas, TheGeneratorsListTheGamesTowerAndEnemyTypesInOrder) {
    const json lists = ToolJson("common.py\"");
    ASSERT_TRUE(lists.is_object());
    EXPECT_EQ(lists.at("towers").get<std::vector<std::string>>(), Members<game::TOWER_TYPE>());
    EXPECT_EQ(lists.at("enemies").get<std::vector<std::string>>(), Members<game::EnemyType>());
    EXPECT_EQ(lists.at("paths").get<std::vector<std::string>>(), Members<game::PathType>());
}

}  // namespace
