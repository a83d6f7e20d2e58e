// Rotating backups of the store file, and what is done with them when the file is damaged.

#include "platform/Log.h"
#include "platform/SqliteFile.h"
#include "platform/SqliteFileDetail.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include <sqlite3.h>

namespace platform {

namespace fs = std::filesystem;
using namespace sqlite_detail;

namespace {

// A connection that closes itself.
class Connection {
  public:
    // A failed sqlite3_open_v2 usually still hands out a handle, so it is closed here and db_ goes
    // back to null; callers test get() for null instead of reading an error code.
    Connection(const std::string& name, int flags, const std::string& vfs) {
        const int rc = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX,
                                       vfs.empty() ? nullptr : vfs.c_str());
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
        if (db_ != nullptr) sqlite3_extended_result_codes(db_, 1);
    }
    // sqlite3_close_v2 does nothing with null, so a failed open needs no case of its own.
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    [[nodiscard]] sqlite3* get() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// Opens a file as it stands on disk, without its journal and without touching it.
Connection OpenImmutable(const std::string& path, const std::string& vfs) {
    // UriPath is needed because a "?", "#" or "%" in the path would otherwise be read as URI
    // syntax.
    return Connection("file:" + UriPath(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
}

// Empty when `path` is a sound save of ours; else what is wrong with it.
std::string BackupProblem(const std::string& path, const std::string& vfs) {
    Connection db = OpenImmutable(path, vfs);
    if (db.get() == nullptr) return "cannot be opened";
    std::string verdict;
    // A sound file answers with the single row "ok", so the first row is enough to decide.
    const int rc = QueryText(db.get(), "PRAGMA quick_check", verdict);
    if (rc != SQLITE_ROW) return Describe(db.get(), rc);
    if (verdict != "ok") return "fails its check: " + Abbreviate(verdict);
    std::int64_t appId = 0;
    if (QueryInt(db.get(), "PRAGMA application_id", appId) != SQLITE_ROW || appId != kStoreApplicationId)
        return "is not a save of this game";
    if (!ReadKvColumns(db.get()).ours) return "has no store table";
    return {};
}

}  // namespace

void SqliteFile::Backup() {
    if (options_.backupCount <= 0 || readOnly_ || db_ == nullptr) return;
    std::int64_t pages = 0;
    if (QueryInt(db_, "PRAGMA page_count", pages) != SQLITE_ROW) return;
    // The size is an estimate from pages, before any copying: 1000 pages of 4096 bytes count as
    // 4,096,000.
    if (static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize_) >
        options_.maxBackupBytes) {
        if (!backupTooLargeLogged_)
            LogWarning("store " + path_ + " is larger than " + std::to_string(options_.maxBackupBytes) +
                       " bytes; no backup is taken");
        backupTooLargeLogged_ = true;
        return;
    }
    const std::string fresh = path_ + ".backup-new";
    std::error_code ec;
    // A leftover from an interrupted attempt must go first, so the copy starts from an empty file.
    fs::remove(fresh, ec);
    bool ok = false;
    std::string why = "cannot be created";
    {
        // The inner scope closes the copy before it is renamed or removed below; some platforms
        // refuse either on an open file.
        Connection dest(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, options_.vfs);
        if (dest.get() != nullptr) {
            // A half-written copy is never renamed into place, so it needs no journal.
            sqlite3_exec(dest.get(), "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
            if (sqlite3_backup* copy = sqlite3_backup_init(dest.get(), "main", db_, "main")) {
                // -1 copies all pages in a single step, so no commit can slip in between two parts
                // of the copy.
                const int rc = sqlite3_backup_step(copy, -1);
                sqlite3_backup_finish(copy);
                ok = rc == SQLITE_DONE;
                if (!ok) why = Describe(dest.get(), rc);
            } else {
                why = Describe(dest.get(), sqlite3_errcode(dest.get()));
            }
        }
    }
    // Failure leaves before the rotation, so the existing backups keep their places and backupSeq_
    // still shows that a backup is due.
    if (!ok) {
        if (!backupFailedLogged_) LogError("store " + path_ + ": backup failed: " + why);
        backupFailedLogged_ = true;
        fs::remove(fresh, ec);
        return;
    }
    // Shifts from the oldest end so that no file is overwritten before it has moved. With
    // backupCount 3, 2 becomes 3 (replacing the old 3), then 1 becomes 2, which frees 1 for the
    // fresh copy.
    for (int n = options_.backupCount; n > 1; --n) {
        if (Exists(BackupPath(path_, n - 1))) fs::rename(BackupPath(path_, n - 1), BackupPath(path_, n), ec);
    }
    fs::rename(fresh, BackupPath(path_, 1), ec);
    if (ec) {
        if (!backupFailedLogged_) LogError("store " + path_ + ": backup not kept: " + ec.message());
        backupFailedLogged_ = true;
        return;
    }
    backupFailedLogged_ = false;
    // Makes ChangedSinceBackup() false until seq_ moves on.
    backupSeq_ = seq_;
}

// Walks from the newest backup to the oldest and checks each one before it replaces the store
// file. It copies rather than renames, so the backup itself survives. False means that none could
// be put in place.
bool SqliteFile::RestoreNewestBackup() {
    for (int n = 1; n <= options_.backupCount; ++n) {
        const std::string backup = BackupPath(path_, n);
        if (!Exists(backup)) continue;
        if (const std::string problem = BackupProblem(backup, options_.vfs); !problem.empty()) {
            LogError("store backup " + backup + " " + problem + "; an older one is tried");
            continue;
        }
        std::error_code ec;
        fs::copy_file(backup, path_, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            LogError("cannot restore the store backup " + backup + ": " + ec.message());
            // A failed copy may have left part of a file, which must not be taken for the store.
            fs::remove(path_, ec);
            continue;
        }
        status_.restoredBackup = backup;
        return true;
    }
    return false;
}

std::vector<StoredRow> SqliteFile::RescueRows(const std::string& path, const std::string& vfs,
                                              const std::vector<std::string>& probes) {
    std::map<std::string, StoredRow, std::less<>> found;
    // Run on one connection at a time; a second run would add to the same map, where the first
    // copy found of a key stays.
    auto rescueFrom = [&](sqlite3* db) {
        const KvColumns columns = ReadKvColumns(db);
        // A table of another layout is still tried: if a needed column is missing, the prepare in
        // scan fails and nothing is read.
        if (columns.why == "no readable kv table" || columns.why == "no kv table") return;
        // Files without the seq column supply a constant 0, so ReadRow still finds its four
        // columns.
        const std::string seq = columns.seq ? "seq" : "0";
        const std::string forward =
            "SELECT key, kind, value, " + seq + " FROM kv WHERE key >= ?1 ORDER BY key";
        const std::string backward = "SELECT key, kind, value, " + seq + " FROM kv ORDER BY key DESC";
        // Steps until the scan meets a damaged page, or rows it already has.
        auto scan = [&](const std::string& sql, const std::string* from) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return;
            if (from != nullptr)
                sqlite3_bind_text(stmt, 1, from->data(), static_cast<int>(from->size()), SQLITE_STATIC);
            StoredRow row;
            std::string why;
            int known = 0;
            // The end of the table and a read error both end the loop; the rows gathered so far
            // are kept.
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                if (!ReadRow(stmt, row, why) || !IsSoundRescue(row)) continue;
                if (found.contains(row.key)) {
                    // The second known row ends the scan. If a to f and m to z are already found,
                    // a scan from h takes h and i, passes m and stops at n.
                    if (++known > 1) break;
                    continue;
                }
                found.emplace(row.key, row);
            }
            sqlite3_finalize(stmt);
        };
        // An empty lower bound starts the scan at the smallest text key.
        const std::string start;
        scan(forward, &start);
        // Coming from the other end reaches the rows behind the page that stopped the forward
        // scan.
        scan(backward, nullptr);
        // Seeks land past a damaged page that stopped the scans, on keys the backup names.
        for (const std::string& probe : probes) {
            if (!found.contains(probe)) scan(forward, &probe);
        }
    };
    {
        // An ordinary open also reads the journal, so commits not yet copied into the database are
        // found too.
        Connection db(path, SQLITE_OPEN_READONLY, vfs);
        if (db.get() != nullptr) rescueFrom(db.get());
    }
    if (found.empty()) {
        // The journal may be what is damaged: try the file alone.
        Connection db = OpenImmutable(path, vfs);
        if (db.get() != nullptr) rescueFrom(db.get());
    }
    std::vector<StoredRow> rows;
    rows.reserve(found.size());
    // Moving the row is fine here: its key is a separate string from the map's own key. The result
    // is ordered by key.
    for (auto& [key, row] : found) rows.push_back(std::move(row));
    return rows;
}

}  // namespace platform
