/*
 * Keeps a key-value save in an SQLite file: Open loads it into the caller's map, and Commit writes
 * changed entries back, one transaction per call. A file is judged before it is altered; a damaged
 * or foreign one is moved aside and replaced by a backup or a new store, and one that cannot be
 * written is played from read-only. The connection, its prepared statements, the highest sequence
 * number and the failing and read-only flags are shared by the methods. TryOpen has to succeed
 * before anything can be written, and Close drops the connection so that another attempt can
 * start.
 */
#include "platform/SqliteFile.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SqliteFileDetail.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include <sqlite3.h>

namespace platform {

namespace fs = std::filesystem;
using namespace sqlite_detail;

namespace {

// Long enough to ride out another connection's checkpoint, short enough not to freeze the game.
constexpr int kBusyTimeoutMs = 250;

// "<name>.<what>-<yyyyMMdd-HHmmss>", with a counter when that name is taken.
fs::path AsideName(const std::string& path, const char* what) {
    const DateTime now = SystemClock().Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string base = path + "." + what + "-" + stamp;
    fs::path candidate = base;
    // A rename would replace an existing file, so both the name and its journal twin must be free.
    // Taken names lead to base-1, then base-2 and so on.
    for (int n = 1; Exists(candidate) || Exists(candidate.string() + "-wal"); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Moves the file (and its journal, so the pair can still be examined) out of the way.
std::optional<std::string> MoveAside(const std::string& path, bool foreign) {
    const fs::path aside = AsideName(path, foreign ? "foreign" : "corrupt");
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        LogError("cannot move the store " + path + " aside: " + ec.message());
        return std::nullopt;
    }
    if (Exists(path + "-wal")) {
        fs::rename(path + "-wal", aside.string() + "-wal", ec);
        if (ec) LogError("cannot move the store journal " + path + "-wal aside: " + ec.message());
    }
    // The shared-memory index is rebuilt from the journal; it holds no data of its own.
    fs::remove(path + "-shm", ec);
    LogError("store " + path + (foreign ? " is another program's file" : " is damaged") +
             "; moved aside to " + aside.string());
    return aside.string();
}

// Backups are numbered from 1 to count; a count of zero gives false.
bool AnyBackup(const std::string& path, int count) {
    for (int n = 1; n <= count; ++n) {
        if (Exists(SqliteFile::BackupPath(path, n))) return true;
    }
    return false;
}

// A missing file is not a regular file and so gives false, which leaves Open to create it the
// usual way.
bool IsEmptyFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

}  // namespace

// Touches no file yet; Open does the work and decides whether the object is handed out at all.
SqliteFile::SqliteFile(std::string path, const SqliteStoreOptions& options)
    : path_(std::move(path)), options_(options) {}

SqliteFile::~SqliteFile() {
    Close();
}

// For "save.db" and 2 this gives "save.db.backup-2".
std::string SqliteFile::BackupPath(const std::string& path, int n) {
    return path + ".backup-" + std::to_string(n);
}

// Ends in one of three ways: a writable store, a read-only one, or null with the map emptied.
// Damage and foreign files go through the recovery branch; Failed and Newer skip it and go
// straight to the read-only attempt, so such a file is not moved.
std::unique_ptr<SqliteFile> SqliteFile::Open(const std::string& path, const SqliteStoreOptions& options,
                                             StoreMap& into) {
    std::unique_ptr<SqliteFile> file(new SqliteFile(path, options));
    Verdict verdict = Verdict::Ok;
    // We always write our table first, so an empty file is a save cut to nothing; without a
    // backup to fall back on it is simply a new save.
    if (IsEmptyFile(path)) {
        if (AnyBackup(path, options.backupCount)) {
            LogError("store " + path + " is empty");
            verdict = Verdict::Damaged;
        } else {
            LogWarning("store " + path + " is empty; a fresh store starts");
        }
    }
    if (verdict == Verdict::Ok) verdict = file->TryOpen(into, false);
    if (verdict == Verdict::Damaged || verdict == Verdict::Foreign) {
        file->Close();
        // A load that broke off midway may have left rows here, and they must not mix with those
        // of the replacement.
        into.clear();
        StoreStatus& status = file->status_;
        std::optional<std::string> aside = MoveAside(path, verdict == Verdict::Foreign);
        // With the old file still in its place, writing a new store would destroy it, so reading
        // it is all that is tried.
        if (!aside) return file->OpenReadOnly(into) ? std::move(file) : nullptr;
        status.damaged = true;
        status.foreign = verdict == Verdict::Foreign;
        status.asidePath = *aside;
        const bool restored = file->RestoreNewestBackup();
        // With no backup restored the path is now free, and this creates a new, empty store there.
        verdict = file->TryOpen(into, false);
        if (verdict != Verdict::Ok && restored) {
            // The restored copy would not open here after all: start from nothing instead.
            file->Close();
            into.clear();
            std::error_code ec;
            fs::remove(path, ec);
            status.restoredBackup.clear();
            verdict = file->TryOpen(into, false);
        }
        if (verdict == Verdict::Ok) {
            // Counted before ApplyRescued adds its own rows to the map.
            status.rowsFromBackup = restored ? static_cast<int>(into.size()) : 0;
            if (!status.foreign) {
                std::vector<std::string> probes;
                probes.reserve(into.size());
                for (const auto& [key, entry] : into) probes.push_back(key);
                const std::vector<StoredRow> rows = RescueRows(*aside, options.vfs, probes);
                // With a backup, only rows newer than its highest sequence number are taken;
                // without one, every rescued row is wanted. A foreign file is not searched at all.
                file->ApplyRescued(rows, restored ? std::optional(file->seq_) : std::nullopt, into);
            }
            // Taken after ApplyRescued, whose commit raises seq_.
            file->backupSeq_ = file->seq_;
            LogError("store " + path + ": " +
                     (restored ? "restored " + std::to_string(status.rowsFromBackup) + " values from " +
                                     status.restoredBackup
                               : std::string("no usable backup")) +
                     ", " + std::to_string(status.rowsRescued) + " taken from the damaged file");
            file->Changed();
            return file;
        }
    }
    if (verdict == Verdict::Ok) {
        file->backupSeq_ = file->seq_;
        return file;
    }
    file->Close();
    into.clear();
    // A newer game's file stays as it is: trying to write it again later would not help.
    file->keepReadOnly_ = verdict == Verdict::Newer;
    if (file->OpenReadOnly(into)) return file;
    LogError("cannot open the store " + path);
    return nullptr;
}

// On failure db_ usually still holds a handle, which Describe reads for its message and Close must
// release.
SqliteFile::Verdict SqliteFile::OpenConnection(const std::string& name, int flags) {
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    // The store's own mutex serialises every call, so SQLite's is not needed.
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, vfs);
    if (rc != SQLITE_OK) {
        LogError("cannot open store " + path_ + ": " + Describe(db_, rc));
        return Verdict::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return Verdict::Ok;
}

// Rows are added to the map as they are read, so after any result but Ok the caller has to Close
// and clear the map. The read-only way stops after loading: it changes no setting, migrates
// nothing and prepares no write statements.
SqliteFile::Verdict SqliteFile::TryOpen(StoreMap& into, bool readOnly) {
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (const Verdict opened = OpenConnection(path_, flags); opened != Verdict::Ok) return opened;
    // SQLite quietly falls back to read-only access when the system refuses writing, and the open
    // still reports success.
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
        LogError("store " + path_ + " cannot be written");
        return Verdict::Failed;
    }
    // Judge the file before writing anything to it: a foreign file is moved aside untouched.
    Layout layout = Layout::None;
    // A newer file may still be read, so only a writable open turns back here.
    if (const Verdict judged = CheckFile(layout); judged != Verdict::Ok) {
        if (judged != Verdict::Newer || !readOnly) return judged;
    }
    if (readOnly) return LoadRows(into, layout);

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
        return Verdict::Failed;
    }
    // Automatic checkpoints stall a frame for milliseconds; we checkpoint at pause, quit and Save.
    if (!Exec("PRAGMA synchronous=NORMAL") || !Exec("PRAGMA wal_autocheckpoint=0") || !MakeCurrent(layout)) {
        return Verdict::Failed;
    }
    sqlite3_wal_hook(db_, &SqliteFile::OnWalCommit, this);
    if (const Verdict loaded = LoadRows(into, Layout::Current); loaded != Verdict::Ok) return loaded;

    sqlite3_stmt* size = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &size, nullptr) == SQLITE_OK &&
        sqlite3_step(size) == SQLITE_ROW) {
        pageSize_ = sqlite3_column_int64(size, 0);
    }
    sqlite3_finalize(size);
    // Last, because the statements compile against the kv table and its seq column, which
    // MakeCurrent may only just have added.
    return PrepareWrites() ? Verdict::Ok : Verdict::Failed;
}

// Goes from the general to the particular: soundness of the file, then the application id, then
// the shape of the table. Only reads, and sets layout when the result is Ok or Newer.
SqliteFile::Verdict SqliteFile::CheckFile(Layout& layout) {
    // The first read of the header: a file that is not a database fails here.
    std::string verdict;
    int rc = QueryText(db_, "PRAGMA quick_check", verdict);
    if (rc != SQLITE_ROW) {
        LogError("store " + path_ + ": " + Describe(db_, rc));
        // Codes that speak of the file's content mean damage and lead to recovery; others, such as
        // a lock held elsewhere, give Failed so that a sound file is not moved aside.
        return IsUnusableCode(rc) ? Verdict::Damaged : Verdict::Failed;
    }
    if (verdict != "ok") {
        LogError("store " + path_ + " fails its check: " + Abbreviate(verdict));
        return Verdict::Damaged;
    }
    std::int64_t appId = 0;
    std::int64_t version = 0;
    std::int64_t tables = 0;
    rc = QueryInt(db_, "PRAGMA application_id", appId);
    if (rc == SQLITE_ROW) rc = QueryInt(db_, "PRAGMA user_version", version);
    if (rc == SQLITE_ROW)
        rc = QueryInt(db_, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", tables);
    if (rc != SQLITE_ROW) {
        LogError("store " + path_ + ": " + Describe(db_, rc));
        return IsUnusableCode(rc) ? Verdict::Damaged : Verdict::Failed;
    }
    const KvColumns columns = ReadKvColumns(db_);
    if (appId == kStoreApplicationId) {
        if (version > kStoreSchemaVersion) {
            LogError("store " + path_ + " was written by a newer version of the game (schema " +
                     std::to_string(version) + "); it is read but not written");
            layout = columns.seq ? Layout::Current : Layout::Legacy;
            return Verdict::Newer;
        }
        if (!columns.ours) {
            LogError("store " + path_ + " is marked as ours but its table is not: " + columns.why);
            return Verdict::Damaged;
        }
        layout = columns.seq ? Layout::Current : Layout::Legacy;
        return Verdict::Ok;
    }
    // Neither a mark nor content: a file just created, or a database nothing was stored in.
    if (appId == 0 && tables == 0) {
        layout = Layout::None;
        return Verdict::Ok;
    }
    // Saves from before the mark: exactly our one table, in our old layout.
    if (appId == 0 && tables == 1 && columns.ours && !columns.seq) {
        layout = Layout::Legacy;
        return Verdict::Ok;
    }
    LogError("store " + path_ + " is not a save of this game (application id " + std::to_string(appId) +
             ", " + std::to_string(tables) + " tables" + (columns.why.empty() ? "" : ", " + columns.why) +
             ")");
    return Verdict::Foreign;
}

// The table change and both marks share one transaction, so a crash leaves either the old layout
// unmarked or the new one marked. Rows from an older layout get sequence 0, below any number that
// Commit hands out.
bool SqliteFile::MakeCurrent(Layout layout) {
    if (layout == Layout::Current) {
        std::int64_t appId = 0;
        if (QueryInt(db_, "PRAGMA application_id", appId) == SQLITE_ROW && appId == kStoreApplicationId)
            return true;
    }
    const std::string mark = "PRAGMA application_id=" + std::to_string(kStoreApplicationId) +
                             "; PRAGMA user_version=" + std::to_string(kStoreSchemaVersion) + ";";
    std::string sql = "BEGIN IMMEDIATE;";
    if (layout == Layout::None) {
        sql +=
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value,"
            " seq INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;";
    } else if (layout == Layout::Legacy) {
        sql += "ALTER TABLE kv ADD COLUMN seq INTEGER NOT NULL DEFAULT 0;";
    }
    sql += mark + "COMMIT;";
    if (Exec(sql.c_str())) return true;
    // sqlite3_exec stops at the first statement that fails, which can leave the BEGIN open.
    Rollback();
    return false;
}

SqliteFile::Verdict SqliteFile::LoadRows(StoreMap& into, Layout layout) {
    if (layout == Layout::None) return Verdict::Ok;
    // The constant 0 gives old rows the same four columns, so ReadRow serves both layouts.
    const char* sql = layout == Layout::Current ? "SELECT key, kind, value, seq FROM kv"
                                                : "SELECT key, kind, value, 0 FROM kv";
    sqlite3_stmt* select = nullptr;
    int step = sqlite3_prepare_v2(db_, sql, -1, &select, nullptr);
    if (step == SQLITE_OK) {
        StoredRow row;
        std::string why;
        while ((step = sqlite3_step(select)) == SQLITE_ROW) {
            if (!ReadRow(select, row, why)) {
                // Left in the file untouched; the next write of the key replaces it.
                LogError("store " + path_ + ": " + why + "; it reads as absent");
                continue;
            }
            // Ends up as the highest number seen: rows with 3, 7 and 5 leave 7, and the next
            // commit uses 8. It is only ever raised here, so whoever starts over must reset it.
            if (row.seq > seq_) seq_ = row.seq;
            into.insert_or_assign(std::move(row.key), std::move(row.entry));
        }
    }
    sqlite3_finalize(select);
    // Also catches a failed prepare, whose code is still in step.
    if (step != SQLITE_DONE) {
        LogError("store " + path_ + ": " + Describe(db_, step));
        return IsUnusableCode(step) ? Verdict::Damaged : Verdict::Failed;
    }
    return Verdict::Ok;
}

// Stops at the first failure; the statements made so far are finalized by Close.
bool SqliteFile::PrepareWrites() {
    return Prepare("BEGIN IMMEDIATE", begin_) && Prepare("COMMIT", commit_) &&
           Prepare("ROLLBACK", rollback_) &&
           Prepare("INSERT OR REPLACE INTO kv(key, kind, value, seq) VALUES(?1, ?2, ?3, ?4)", upsert_) &&
           Prepare("DELETE FROM kv WHERE key = ?1", delete_) &&
           Prepare("PRAGMA synchronous=FULL", syncFull_) && Prepare("PRAGMA synchronous=NORMAL", syncNormal_);
}

bool SqliteFile::OpenReadOnly(StoreMap& into) {
    if (!Exists(path_)) return false;
    Verdict verdict = TryOpen(into, true);
    if (verdict != Verdict::Ok) {
        // A folder that is not writable cannot hold the journal's index: read the file as it
        // stands (what the last quit left checkpointed).
        Close();
        into.clear();
        seq_ = 0;
        // immutable makes SQLite skip locks and the journal, so only the main file is read and no
        // index file is needed beside it.
        const std::string uri = "file:" + UriPath(path_) + "?immutable=1";
        if (OpenConnection(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) == Verdict::Ok) {
            Layout layout = Layout::None;
            verdict = CheckFile(layout);
            // CheckFile is called directly here, so Newer has to be let through as TryOpen does.
            if (verdict == Verdict::Ok || verdict == Verdict::Newer) verdict = LoadRows(into, layout);
        }
    }
    if (verdict != Verdict::Ok) {
        Close();
        into.clear();
        return false;
    }
    readOnly_ = true;
    status_.readOnly = true;
    Changed();
    LogError("store " + path_ + " cannot be written: the game plays from it, but progress is not saved");
    return true;
}

// The rows go to a scratch map and are dropped, because the caller's map holds the newer values.
// If the file still cannot be written, the old sequence number is put back and a read-only
// connection is tried; should that fail too, db_ stays null, which Commit checks.
void SqliteFile::ReopenWritable() {
    Close();
    StoreMap scratch;
    const std::int64_t seq = seq_;
    if (TryOpen(scratch, false) == Verdict::Ok) {
        readOnly_ = false;
        status_.readOnly = false;
        Changed();
        LogInfo("store " + path_ + " can be written again; progress is saved from now on");
        return;
    }
    Close();
    scratch.clear();
    seq_ = seq;
    if (TryOpen(scratch, true) != Verdict::Ok) Close();
}

void SqliteFile::ApplyRescued(const std::vector<StoredRow>& rows, std::optional<std::int64_t> newerThan,
                              StoreMap& into) {
    StoreMap rescued;
    for (const StoredRow& row : rows) {
        // With a backup that ends at 40, a rescued row numbered 38 is skipped as already covered
        // and one numbered 41 is kept.
        if (newerThan && row.seq <= *newerThan) continue;
        rescued.insert_or_assign(row.key, row.entry);
    }
    if (rescued.empty()) return;
    DirtyList dirty;
    dirty.reserve(rescued.size());
    // The list points into rescued, which therefore must not change until Commit returns.
    for (auto& item : rescued) dirty.push_back(&item);
    if (!Commit(dirty, true)) {
        LogError("store " + path_ +
                 ": the rescued values could not be written; they are used for this run only");
    }
    // Done even if the commit failed, so the player still has the values in this run.
    for (auto& [key, entry] : rescued) into.insert_or_assign(key, entry);
    status_.rowsRescued = static_cast<int>(rescued.size());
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
    // Silent while already failing, or each retry would log the same trouble.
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
    // Autocommit is off only inside a transaction. After some errors, such as a full disk, SQLite
    // may have rolled back by itself, and a second ROLLBACK would be an error.
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteFile::SetFailing(bool failing) {
    // Acts on a change of state only, so a long failure is logged once when it starts and once
    // when it ends.
    if (failing == failing_) return;
    failing_ = failing;
    framesSinceTry_ = 0;
    if (readOnly_) return;  // the read-only state already says progress is not kept
    status_.writeFailing = failing;
    Changed();
    if (failing)
        LogError("store " + path_ + ": progress cannot be written; it is kept in memory and retried");
    else
        LogInfo("store " + path_ + " writes again");
}

// Writes all entries or none; false means the caller must keep them dirty and offer them again. A
// durable commit is synced to disk before it returns, while others wait for SyncIfNeeded or a
// checkpoint.
bool SqliteFile::Commit(const DirtyList& dirty, bool durable) {
    if (dirty.empty()) return true;
    if (readOnly_ || failing_) {
        // Retrying every frame would cost every frame. A durable save tries a failing file at
        // once, but reopening an unwritable one waits its turn like a frame.
        if ((readOnly_ || !durable) && ++framesSinceTry_ < options_.retryFrames) return false;
        framesSinceTry_ = 0;
        if (readOnly_ && !keepReadOnly_) ReopenWritable();
        if (readOnly_ || db_ == nullptr) return false;
    }
    // SQLite does not change the sync level inside a transaction, so it is raised before BEGIN and
    // lowered after the commit or rollback.
    if (durable && !StepDone(syncFull_, "sync mode")) {
        SetFailing(true);
        return false;
    }
    // All rows of one commit share a number: with seq_ at 7 they get 8. seq_ itself moves only
    // once the commit succeeds, so a failed attempt uses 8 again.
    const std::int64_t seq = seq_ + 1;
    bool ok = StepDone(begin_, "begin");
    for (std::size_t i = 0; ok && i < dirty.size(); ++i) {
        const auto& [key, entry] = *dirty[i];
        // An entry of kind None stands for a removed key. A reset keeps old bindings, so an upsert
        // has to bind all four parameters anew each time.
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
        if (entry.kind != StoreKind::None) sqlite3_bind_int64(stmt, 4, seq);
        ok = StepDone(stmt, "write");
    }
    if (ok) ok = StepDone(commit_, "commit");
    if (!ok) Rollback();
    if (durable) StepDone(syncNormal_, "sync mode");
    if (ok) {
        seq_ = seq;
        synced_ = durable;
    }
    SetFailing(!ok);
    return ok;
}

void SqliteFile::SyncIfNeeded() {
    if (synced_ || readOnly_ || db_ == nullptr) return;
    // Earlier frames sit in the journal unsynced: sync the journal file itself, which is far
    // cheaper than a checkpoint.
    sqlite3_file* journal = nullptr;
    // pMethods is null while the journal file is not open; syncing is then left to the checkpoint
    // below.
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK &&
        journal != nullptr && journal->pMethods != nullptr) {
        if (journal->pMethods->xSync(journal, SQLITE_SYNC_NORMAL) == SQLITE_OK) {
            synced_ = true;
            return;
        }
    }
    Checkpoint();
}

// Copies the journal into the database and cuts it to zero length. If that is incomplete,
// journalPages_ and synced_ keep their values, so a later call tries again.
void SqliteFile::Checkpoint() {
    if (readOnly_ || db_ == nullptr) return;
    int logPages = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &logPages, &copied);
    if (rc != SQLITE_OK) {
        if (!failing_) LogWarning("store " + path_ + ": checkpoint incomplete: " + Describe(db_, rc));
        return;
    }
    journalPages_ = 0;
    synced_ = true;
}

void SqliteFile::CheckpointIfLarge() {
    // Widened so the product is not formed in int. With 4096-byte pages and a limit of 1048576,
    // 256 pages just fit and 257 bring on a checkpoint.
    if (static_cast<long long>(journalPages_) * pageSize_ >
        static_cast<long long>(options_.checkpointJournalBytes)) {
        Checkpoint();
    }
}

void SqliteFile::CheckpointIfHuge() {
    const auto bound = static_cast<long long>(options_.frameCheckpointJournalBytes);
    if (static_cast<long long>(journalPages_) * pageSize_ > bound) Checkpoint();
}

// SQLite passes the total number of pages in the journal, so the count is assigned, not added. Any
// other return value would surface as an error of the statement that committed.
int SqliteFile::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    static_cast<SqliteFile*>(self)->journalPages_ = pages;
    return SQLITE_OK;
}

// May be called repeatedly or after a half-finished open, since finalizing null does nothing.
// Statements go first, as sqlite3_close_v2 keeps the connection alive while any remain. seq_ and
// the failing and read-only flags survive, which ReopenWritable relies on.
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
}

}  // namespace platform
