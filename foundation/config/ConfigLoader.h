#pragma once
// Reading configuration tables: resource naming, the text readers and typed deserialisation.
// A table either loads whole or not at all; a failure is logged and the caller gets nullopt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/ConfigTables.h"

namespace engine {
class World;
}

namespace game {

// Resource name of a table: `ownTypeName` when `typeName` is empty, `typeName` when it
// already starts with "Cfg", else "Cfg" + `typeName`.
[[nodiscard]] std::string ConfigResourceName(std::string_view ownTypeName, std::string_view typeName);

// Text of the text resource "Configs/" + `path` (<dataDir>/Configs/<path>.json). nullopt with
// `error` set when it is missing or unreadable, or the path leaves the data folder.
[[nodiscard]] std::optional<std::string> ReadConfigResource(engine::World& world, std::string_view path,
                                                            std::string* error = nullptr);

// Text of <dataDir>/Game/Configs/<path>.json, for tables kept as loose files. A missing file
// gives the empty text; a read failure (or a path that leaves the folder) is logged and gives
// the empty text.
[[nodiscard]] std::string LoadJsonFile(const engine::World& world, std::string_view path);

// Deserialises `text` as table T. `resourceName` only labels messages. Field types are
// checked: a wrong type anywhere fails the whole table, with `error` naming the field.
// Missing fields keep their defaults; members the records lack are ignored.
template <ConfigTable T>
[[nodiscard]] std::optional<T> ParseConfig(std::string_view text, std::string_view resourceName,
                                           std::string* error = nullptr);

// One field the records of a table read: its name and kind ("int", "float", "str", "bool", or a
// list of one of them, "[int]").
struct ConfigField {
    std::string name;
    std::string kind;
    bool operator==(const ConfigField&) const = default;
};

// The fields a record of table T reads, in reading order: what the table generator must write.
template <ConfigTable T>
[[nodiscard]] std::vector<ConfigField> ConfigFields();

// Logs "Load json error: " + typeName + "\n" + message.
void LogLoadJsonError(std::string_view typeName, std::string_view message);

// Reads table T from its resource (see ConfigResourceName); on any failure logs the load
// error under T's own type name and returns nullopt.
template <ConfigTable T>
[[nodiscard]] std::optional<T> LoadJsonConfig(engine::World& world, std::string_view typeName = {}) {
    const std::string name = ConfigResourceName(T::kTypeName, typeName);
    std::string error;
    std::optional<T> table;
    if (std::optional<std::string> text = ReadConfigResource(world, name, &error))
        table = ParseConfig<T>(*text, name, &error);
    if (!table) LogLoadJsonError(T::kTypeName, error);
    return table;
}

// Every table type, once: ParseConfig is instantiated for each in ConfigLoader.cpp.
// clang-format off
#define MD_FOR_EACH_CONFIG_TABLE(X) \
    X(CfgConstant) \
    X(CfgLanguage) \
    X(CfgCheckPoint) \
    X(CfgGameLevel) \
    X(CfgGameLevelBatch) \
    X(CfgBox) \
    X(CfgBoxCard) \
    X(CfgSkill) \
    X(CfgTower) \
    X(CfgTimeItem) \
    X(CfgNumberOfItem) \
    X(CfgToolCard) \
    X(CfgCurrency) \
    X(CfgTechnologyStatic) \
    X(CfgStore) \
    X(CfgEnemy) \
    X(CfgTechnologySlot) \
    X(CfgActivity) \
    X(CfgDailyTask) \
    X(CfgDailyAward) \
    X(CfgAchievement)
// clang-format on

#define MD_EXTERN_CONFIG(T)                                                                            \
    extern template std::optional<T> ParseConfig<T>(std::string_view, std::string_view, std::string*); \
    extern template std::vector<ConfigField> ConfigFields<T>();
MD_FOR_EACH_CONFIG_TABLE(MD_EXTERN_CONFIG)
#undef MD_EXTERN_CONFIG

}  // namespace game
