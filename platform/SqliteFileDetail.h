#pragma once
// Small SQLite helpers shared by the store file's opening, backup and rescue code.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/SqliteFile.h"

namespace platform::sqlite_detail {

[[nodiscard]] bool IsUnusableCode(int rc);
[[nodiscard]] std::string Describe(sqlite3* db, int rc);
// The check lists every damaged page; the first few lines tell enough.
[[nodiscard]] std::string Abbreviate(std::string text);
[[nodiscard]] bool Exists(const std::filesystem::path& p);
// A path as the path part of a "file:" URI.
[[nodiscard]] std::string UriPath(const std::string& path);

// The first column of the first row; the step's result code (SQLITE_ROW on success).
int QueryText(sqlite3* db, const char* sql, std::string& out);
int QueryInt(sqlite3* db, const char* sql, std::int64_t& out);

// Whether the file's "kv" table is ours: key (the primary key), kind, value, and maybe seq.
struct KvColumns {
    bool ours = false;
    bool seq = false;
    std::string why;  // what is wrong when not ours
};
[[nodiscard]] KvColumns ReadKvColumns(sqlite3* db);

// Reads a row of (key, kind, value, seq). False with `why` when any part of it is not sound.
bool ReadRow(sqlite3_stmt* stmt, StoredRow& row, std::string& why);
// Rows read from a damaged file must also be text the game could have written.
[[nodiscard]] bool IsSoundRescue(const StoredRow& row);

}  // namespace platform::sqlite_detail
