#pragma once
// Reading the shipped tables in data/Configs/ for the table tests: as text, or typed through
// the game's own loader.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/config/ConfigLoader.h"

namespace tables_test {

// Text of data/Configs/<name>.json; nullopt when it cannot be opened.
inline std::optional<std::string> ReadTableText(const std::string& name) {
    std::ifstream in(std::string(MD_DATA_DIR) + "/Configs/" + name + ".json", std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Table T from data/Configs/<file>.json; an empty table (and a failure) when it does not load.
template <class T>
T Load(const std::string& file) {
    std::string error;
    std::optional<T> table = game::ParseConfig<T>(ReadTableText(file).value_or(""), file, &error);
    if (!table) {
        ADD_FAILURE() << file << " does not load: " << error;
        return T{};
    }
    return *table;
}

// Table T from the file named after its type.
template <class T>
T Load() {
    return Load<T>(std::string(T::kTypeName));
}

}  // namespace tables_test
