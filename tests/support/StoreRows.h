#pragma once
// Every row of a save file's key-value table, read straight from the file with SQLite, for
// the tests that run the real executable and look at what it left behind.

#include <sqlite3.h>

#include <map>
#include <regex>
#include <string>

namespace test_support {

// Every stored value as text; empty when the file cannot be opened. With maskMoments, the
// wall-clock moments ("2024-05-01 12:00:00") read "<moment>", for runs started seconds apart.
inline std::map<std::string, std::string> ReadStoreRows(const std::string& file, bool maskMoments = false) {
    static const std::regex kMoment(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            if (!key) continue;
            const std::string text = value ? value : "";
            out[key] = maskMoments ? std::regex_replace(text, kMoment, "<moment>") : text;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

}  // namespace test_support
