/*
 * Turns what SQLite returns into checked values, and leaves it to the caller to decide what a
 * failure means. The query helpers pass SQLite's result code through, while the table and row
 * readers give a verdict with a reason that can be logged. A file is judged first by the columns
 * of its kv table, then row by row by kind, stored type and size. Rows rescued from a damaged file
 * pass one more test on their text and commit number. No state is kept between calls.
 */
#include "platform/SqliteFileDetail.h"

#include <cstdio>
#include <limits>
#include <system_error>

#include <sqlite3.h>

namespace platform::sqlite_detail {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned min = 0;
        unsigned cp = 0;
        // The lead byte gives the number of continuation bytes and the smallest code point that
        // needs that length. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is fine; C0 80 gives 0,
        // below 0x80, and is refused as overlong.
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            min = 0x80;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            min = 0x800;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            min = 0x10000;
            cp = c & 0x07;
        } else {
            // A continuation byte in lead position, or a lead byte of F8 and above.
            return false;
        }
        // The last continuation byte must lie inside the text: a three-byte lead at index 0 of a
        // two-byte text fails, since 0 + 2 >= 2.
        if (i + static_cast<std::size_t>(more) >= text.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

}  // namespace

bool IsUnusableCode(int rc) {
    // Extended result codes keep the primary code in their low byte, and connections may have them
    // switched on: 267 & 0xFF is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// sqlite3_errmsg tells of the latest call on the connection, so this must run before another call
// replaces the message. The detail is added only when it differs from the general text.
std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && text != detail) {
            text += ": ";
            text += detail;
        }
    }
    return text;
}

std::string Abbreviate(std::string text) {
    constexpr std::size_t kMaxChars = 240;
    if (text.size() > kMaxChars) text = text.substr(0, kMaxChars) + "...";
    // Line breaks become spaces so that the message stays on one log line.
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        // "%" has to be escaped as well, or a file named "a%20b" would be opened as "a b". "?"
        // becomes "%3F", which with its terminator fills the four bytes of buf.
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // The text belongs to the statement and dies with sqlite3_finalize, so it is copied first.
        // Without a row, `out` keeps its earlier value.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text != nullptr ? text : "";
    }
    sqlite3_finalize(stmt);
    return rc;
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) out = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return rc;
}

KvColumns ReadKvColumns(sqlite3* db) {
    KvColumns out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &stmt, nullptr) != SQLITE_OK) {
        // RescueRows compares `why` with this text and with "no kv table" below, so the wording
        // has to change in both places.
        out.why = "no readable kv table";
        return out;
    }
    int columns = 0;
    bool key = false;
    bool kind = false;
    bool value = false;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++columns;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string_view column = name != nullptr ? name : "";
        // 0 for a column outside the primary key, else its position in the key counting from 1.
        const int pk = sqlite3_column_int(stmt, 5);
        if (column == "key" && pk == 1) key = true;
        if (column == "kind" && pk == 0) kind = true;
        if (column == "value" && pk == 0) value = true;
        if (column == "seq" && pk == 0) out.seq = true;
        if (pk > 1) key = false;  // a compound key is not ours
    }
    sqlite3_finalize(stmt);
    // The exact count refuses a table with additional columns, even when all the expected ones are
    // there.
    const int expected = out.seq ? 4 : 3;
    out.ours = key && kind && value && columns == expected;
    if (columns == 0)
        out.why = "no kv table";
    else if (!out.ours)
        out.why = "kv table of another layout";
    return out;
}

bool ReadRow(sqlite3_stmt* stmt, StoredRow& row, std::string& why) {
    // Callers may reuse one row for a whole scan, so nothing of the previous row may remain.
    row.entry = StoreEntry{};
    row.key.clear();
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The length is asked for after the text, because fetching the text may convert the value and
    // change its size.
    const int keyBytes = sqlite3_column_bytes(stmt, 0);
    if (keyText == nullptr || static_cast<std::size_t>(keyBytes) > kMaxStoredKeyBytes) {
        why = "a row without a usable key";
        return false;
    }
    row.key.assign(keyText, static_cast<std::size_t>(keyBytes));
    const long long kind = sqlite3_column_int64(stmt, 1);
    // Read before the value is fetched: a conversion would make the reported type meaningless.
    const int type = sqlite3_column_type(stmt, 2);
    row.seq = sqlite3_column_int64(stmt, 3);
    StoreEntry& entry = row.entry;
    bool ok = false;
    if (kind == static_cast<int>(StoreKind::Int) && type == SQLITE_INTEGER) {
        const long long v = sqlite3_column_int64(stmt, 2);
        // The column holds 64 bits but the entry only an int: 2147483648 is refused rather than
        // wrapped.
        ok = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        entry.kind = StoreKind::Int;
        entry.intValue = static_cast<int>(v);
    } else if (kind == static_cast<int>(StoreKind::Float) &&
               (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
        // SQLite keeps a NaN as NULL.
        entry.kind = StoreKind::Float;
        entry.floatValue = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                               : static_cast<float>(sqlite3_column_double(stmt, 2));
        ok = true;
    } else if (kind == static_cast<int>(StoreKind::String) && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2));
        entry.kind = StoreKind::String;
        // Checked before the assignment, so an oversized value is never copied.
        if (bytes > kMaxStoredValueBytes) {
            why = "key \"" + row.key + "\" holds " + std::to_string(bytes) + " bytes, more than the " +
                  std::to_string(kMaxStoredValueBytes) + " a value may have";
            return false;
        }
        entry.stringValue.assign(text != nullptr ? text : "", bytes);
        ok = true;
    }
    // Also reached when kind and stored type disagree, or when the kind is none of the three that
    // carry a value.
    if (!ok) {
        why = "key \"" + row.key + "\" holds a damaged value (kind " + std::to_string(kind) + ")";
        return false;
    }
    return true;
}

// Rows read from a damaged page must also be text the game could have written.
bool IsSoundRescue(const StoredRow& row) {
    if (!IsUtf8(row.key)) return false;
    if (row.entry.kind == StoreKind::String && !IsUtf8(row.entry.stringValue)) return false;
    // Rows from files without seq arrive with 0 and pass.
    return row.seq >= 0;
}

}  // namespace platform::sqlite_detail
