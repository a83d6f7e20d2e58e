#include "platform/SqliteFile.h"

#include "platform/Clock.h"
#include "platform/Log.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include <sqlite3.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out another connection's checkpoint, short enough not to freeze the game.
constexpr int kBusyTimeoutMs = 250;

bool IsUnusableCode(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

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

// The check lists every damaged page; the first few lines tell enough.
std::string Abbreviate(std::string text) {
    constexpr std::size_t kMaxChars = 240;
    if (text.size() > kMaxChars) text = text.substr(0, kMaxChars) + "...";
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// "<name>.corrupt-<yyyyMMdd-HHmmss>", with a counter when that name is taken.
fs::path AsideName(const std::string& path) {
    const DateTime now = SystemClock().Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string base = path + ".corrupt-" + stamp;
    fs::path candidate = base;
    for (int n = 1; Exists(candidate) || Exists(candidate.string() + "-wal"); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Moves the file (and its journal, so the pair can still be examined) out of the way.
bool MoveAside(const std::string& path) {
    const fs::path aside = AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        LogError("cannot move the damaged store " + path + " aside: " + ec.message());
        return false;
    }
    if (Exists(path + "-wal")) {
        fs::rename(path + "-wal", aside.string() + "-wal", ec);
        if (ec) {
            LogError("cannot move the store journal " + path + "-wal aside: " + ec.message());
            return false;
        }
    }
    // The shared-memory index is rebuilt from the journal; it holds no data of its own.
    fs::remove(path + "-shm", ec);
    LogError("store " + path + " is not a usable database; moved aside to " + aside.string() +
             ", starting a fresh store");
    return true;
}

}  // namespace

SqliteFile::SqliteFile(std::string path, const SqliteStoreOptions& options)
    : path_(std::move(path)), options_(options) {}

SqliteFile::~SqliteFile() {
    Close();
}

std::unique_ptr<SqliteFile> SqliteFile::Open(const std::string& path, const SqliteStoreOptions& options,
                                             StoreMap& into) {
    std::unique_ptr<SqliteFile> file(new SqliteFile(path, options));
    OpenResult result = file->TryOpen(into);
    if (result == OpenResult::Unusable) {
        file->Close();
        into.clear();
        if (!MoveAside(path)) return nullptr;
        result = file->TryOpen(into);
    }
    if (result != OpenResult::Ok) {
        file->Close();
        into.clear();
        LogError("cannot open the store " + path);
        return nullptr;
    }
    return file;
}

SqliteFile::OpenResult SqliteFile::TryOpen(StoreMap& into) {
    // The store's own mutex serialises every call, so SQLite's is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        LogError("cannot open store " + path_ + ": " + Describe(db_, rc));
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Judge the file before writing anything to it: a foreign file is moved aside untouched.
    if (const OpenResult judged = CheckFile(); judged != OpenResult::Ok) return judged;

    sqlite3_stmt* mode = nullptr;
    int step = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (step == SQLITE_OK) step = sqlite3_step(mode);
    if (step == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        if (text == nullptr || std::string_view(text) != "wal") {
            LogWarning("store " + path_ + " runs without a write-ahead journal");
        }
        step = SQLITE_OK;
    }
    sqlite3_finalize(mode);
    if (step != SQLITE_OK) {
        LogError("store " + path_ + ": " + Describe(db_, step));
        return OpenResult::Failed;
    }
    // Automatic checkpoints stall a frame for milliseconds; we checkpoint at pause, quit and Save.
    if (!Exec("PRAGMA synchronous=NORMAL") || !Exec("PRAGMA wal_autocheckpoint=0") ||
        !Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
              " WITHOUT ROWID")) {
        return OpenResult::Failed;
    }
    sqlite3_wal_hook(db_, &SqliteFile::OnWalCommit, this);

    sqlite3_stmt* select = nullptr;
    step = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM kv", -1, &select, nullptr);
    if (step == SQLITE_OK) {
        while ((step = sqlite3_step(select)) == SQLITE_ROW) LoadRow(select, into);
    }
    sqlite3_finalize(select);
    if (step != SQLITE_DONE) {
        LogError("store " + path_ + ": " + Describe(db_, step));
        return IsUnusableCode(step) ? OpenResult::Unusable : OpenResult::Failed;
    }

    sqlite3_stmt* size = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &size, nullptr) == SQLITE_OK &&
        sqlite3_step(size) == SQLITE_ROW) {
        pageSize_ = sqlite3_column_int64(size, 0);
    }
    sqlite3_finalize(size);

    const bool prepared =
        Prepare("BEGIN IMMEDIATE", begin_) && Prepare("COMMIT", commit_) && Prepare("ROLLBACK", rollback_) &&
        Prepare("INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)", upsert_) &&
        Prepare("DELETE FROM kv WHERE key = ?1", delete_) && Prepare("PRAGMA synchronous=FULL", syncFull_) &&
        Prepare("PRAGMA synchronous=NORMAL", syncNormal_);
    return prepared ? OpenResult::Ok : OpenResult::Failed;
}

SqliteFile::OpenResult SqliteFile::CheckFile() {
    // The first read of the header: a file that is not a database fails here.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text != nullptr ? text : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) {
        LogError("store " + path_ + ": " + Describe(db_, rc));
        return IsUnusableCode(rc) ? OpenResult::Unusable : OpenResult::Failed;
    }
    if (verdict != "ok") {
        LogError("store " + path_ + " fails its check: " + Abbreviate(verdict));
        return OpenResult::Unusable;
    }

    sqlite3_stmt* tables = nullptr;
    rc =
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'kv'", -1, &tables, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(tables);
    const bool hasTable = rc == SQLITE_ROW && sqlite3_column_int(tables, 0) > 0;
    sqlite3_finalize(tables);
    if (rc != SQLITE_ROW) {
        LogError("store " + path_ + ": " + Describe(db_, rc));
        return IsUnusableCode(rc) ? OpenResult::Unusable : OpenResult::Failed;
    }
    if (!hasTable) return OpenResult::Ok;  // new, or empty

    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM kv", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        // Another program's database that happens to have a table of the same name.
        LogError("store " + path_ + " has a foreign layout: " + Describe(db_, rc));
        return OpenResult::Unusable;
    }
    return OpenResult::Ok;
}

void SqliteFile::LoadRow(sqlite3_stmt* row, StoreMap& into) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    const int keyBytes = sqlite3_column_bytes(row, 0);
    if (keyText == nullptr) return;
    std::string key(keyText, static_cast<std::size_t>(keyBytes));
    const long long kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);

    StoreEntry entry;
    bool ok = false;
    if (kind == static_cast<int>(StoreKind::Int) && type == SQLITE_INTEGER) {
        const long long v = sqlite3_column_int64(row, 2);
        ok = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        entry.kind = StoreKind::Int;
        entry.intValue = static_cast<int>(v);
    } else if (kind == static_cast<int>(StoreKind::Float) &&
               (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
        // SQLite keeps a NaN as NULL.
        entry.kind = StoreKind::Float;
        entry.floatValue = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                               : static_cast<float>(sqlite3_column_double(row, 2));
        ok = true;
    } else if (kind == static_cast<int>(StoreKind::String) && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        entry.kind = StoreKind::String;
        entry.stringValue.assign(text != nullptr ? text : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
        ok = true;
    }
    if (!ok) {
        // Left in the file untouched; the next write of the key replaces it.
        LogError("store " + path_ + ": key \"" + key + "\" holds a damaged value (kind " +
                 std::to_string(kind) + "); it reads as absent");
        return;
    }
    into.insert_or_assign(std::move(key), std::move(entry));
}

bool SqliteFile::Prepare(const char* sql, sqlite3_stmt*& stmt) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        LogError(std::string("store ") + path_ + ": cannot prepare \"" + sql + "\": " + Describe(db_, rc));
        return false;
    }
    return true;
}

bool SqliteFile::StepDone(sqlite3_stmt* stmt, const char* what) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    if (!failing_) LogError("store " + path_ + ": " + what + " failed: " + Describe(db_, rc));
    return false;
}

bool SqliteFile::Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    LogError("store " + path_ + ": \"" + sql + "\" failed: " + Describe(db_, rc));
    return false;
}

void SqliteFile::Rollback() {
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
}

bool SqliteFile::Commit(const DirtyList& dirty, bool durable) {
    if (dirty.empty()) return true;
    if (durable && !StepDone(syncFull_, "sync mode")) return false;
    bool ok = StepDone(begin_, "begin");
    for (std::size_t i = 0; ok && i < dirty.size(); ++i) {
        const auto& [key, entry] = *dirty[i];
        sqlite3_stmt* stmt = entry.kind == StoreKind::None ? delete_ : upsert_;
        // The key lives in the map until this returns: no copy needed.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        switch (entry.kind) {
            case StoreKind::None:
                break;
            case StoreKind::Int:
                sqlite3_bind_int(stmt, 2, static_cast<int>(StoreKind::Int));
                sqlite3_bind_int(stmt, 3, entry.intValue);
                break;
            case StoreKind::Float:
                sqlite3_bind_int(stmt, 2, static_cast<int>(StoreKind::Float));
                sqlite3_bind_double(stmt, 3, entry.floatValue);
                break;
            case StoreKind::String:
                sqlite3_bind_int(stmt, 2, static_cast<int>(StoreKind::String));
                sqlite3_bind_text(stmt, 3, entry.stringValue.data(),
                                  static_cast<int>(entry.stringValue.size()), SQLITE_STATIC);
                break;
        }
        ok = StepDone(stmt, "write");
    }
    if (ok) ok = StepDone(commit_, "commit");
    if (!ok) Rollback();
    if (durable) StepDone(syncNormal_, "sync mode");
    if (ok) {
        if (failing_) LogInfo("store " + path_ + " writes again");
        synced_ = durable;
    } else if (!failing_) {
        LogError("store " + path_ + ": frame not written; it is kept and retried");
    }
    failing_ = !ok;
    return ok;
}

void SqliteFile::SyncIfNeeded() {
    if (synced_) return;
    // Earlier frames sit in the journal unsynced: sync the journal file itself, which is far
    // cheaper than a checkpoint.
    sqlite3_file* journal = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK &&
        journal != nullptr && journal->pMethods != nullptr) {
        if (journal->pMethods->xSync(journal, SQLITE_SYNC_NORMAL) == SQLITE_OK) {
            synced_ = true;
            return;
        }
    }
    Checkpoint();
}

void SqliteFile::Checkpoint() {
    int logPages = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &logPages, &copied);
    if (rc != SQLITE_OK) {
        LogWarning("store " + path_ + ": checkpoint incomplete: " + Describe(db_, rc));
        return;
    }
    journalPages_ = 0;
    synced_ = true;
}

void SqliteFile::CheckpointIfLarge() {
    if (static_cast<long long>(journalPages_) * pageSize_ >
        static_cast<long long>(options_.checkpointJournalBytes)) {
        Checkpoint();
    }
}

void SqliteFile::CheckpointIfHuge() {
    const auto bound = static_cast<long long>(options_.frameCheckpointJournalBytes);
    if (static_cast<long long>(journalPages_) * pageSize_ > bound) Checkpoint();
}

int SqliteFile::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    static_cast<SqliteFile*>(self)->journalPages_ = pages;
    return SQLITE_OK;
}

void SqliteFile::Close() {
    for (sqlite3_stmt** stmt :
         {&begin_, &commit_, &rollback_, &upsert_, &delete_, &syncFull_, &syncNormal_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    journalPages_ = 0;
    synced_ = true;
    failing_ = false;
}

}  // namespace platform
