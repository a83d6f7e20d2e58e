#pragma once
// The SQLite file behind the store: one table of key, kind, value and commit number in a WAL
// journal, marked as ours by its application id and schema version. It keeps rotating
// backups beside itself and rescues what it can when it finds itself damaged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyValueStore.h"
#include "platform/StoreMap.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// "MDSV": the mark that a database file is a Merge Defense save.
inline constexpr int kStoreApplicationId = 0x4D445356;
// 1: key, kind, value (files of that layout carry no mark and are taken over); 2: adds seq.
inline constexpr int kStoreSchemaVersion = 2;
// Values and keys above these are refused as damaged when loaded: the game writes far less.
inline constexpr std::size_t kMaxStoredValueBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxStoredKeyBytes = 1024;

// One row as read from a file, with the number of the commit that wrote it.
struct StoredRow {
    std::string key;
    StoreEntry entry;
    std::int64_t seq = 0;
};

class SqliteFile {
  public:
    // Opens (or creates) the file and loads every value into `into`; see OpenSqliteStore for
    // what happens to damaged, foreign and unwritable files. nullptr (logged) when no save
    // can be opened at all.
    static std::unique_ptr<SqliteFile> Open(const std::string& path, const SqliteStoreOptions& options,
                                            StoreMap& into);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Writes the entries in one transaction; all or nothing. `durable` syncs the journal.
    // False when nothing was written: the caller keeps the entries and offers them again.
    bool Commit(const DirtyList& dirty, bool durable);
    // Makes earlier commits durable too (a sync, through a checkpoint) when they are not yet.
    void SyncIfNeeded();
    // Copies the journal into the database and empties it.
    void Checkpoint();
    // Checkpoints past the Save() bound, or past the far larger frame bound.
    void CheckpointIfLarge();
    void CheckpointIfHuge();
    // Copies the committed save into backup 1, shifting the older ones down; the oldest goes.
    void Backup();
    [[nodiscard]] bool ChangedSinceBackup() const { return seq_ != backupSeq_; }
    [[nodiscard]] const StoreStatus& Status() const { return status_; }

    // "<path>.backup-<n>", n from 1 (newest).
    [[nodiscard]] static std::string BackupPath(const std::string& path, int n);
    // Every sound row that can still be read from a damaged file; `probes` are keys to seek
    // from when a scan stops at a damaged page. Exposed for tests.
    [[nodiscard]] static std::vector<StoredRow> RescueRows(const std::string& path, const std::string& vfs,
                                                           const std::vector<std::string>& probes);

  private:
    enum class Verdict { Ok, Damaged, Foreign, Newer, Failed };
    enum class Layout { None, Legacy, Current };
    SqliteFile(std::string path, const SqliteStoreOptions& options);
    Verdict TryOpen(StoreMap& into, bool readOnly);
    Verdict OpenConnection(const std::string& name, int flags);
    Verdict CheckFile(Layout& layout);
    bool MakeCurrent(Layout layout);
    Verdict LoadRows(StoreMap& into, Layout layout);
    bool PrepareWrites();
    bool OpenReadOnly(StoreMap& into);
    void ReopenWritable();
    bool RestoreNewestBackup();
    void ApplyRescued(const std::vector<StoredRow>& rows, std::optional<std::int64_t> newerThan,
                      StoreMap& into);
    bool Prepare(const char* sql, sqlite3_stmt*& stmt);
    bool StepDone(sqlite3_stmt* stmt, const char* what);
    bool Exec(const char* sql);
    void SetFailing(bool failing);
    void Close();
    void Rollback();
    void Changed() { ++status_.revision; }
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    std::string path_;
    SqliteStoreOptions options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* syncFull_ = nullptr;
    sqlite3_stmt* syncNormal_ = nullptr;
    long long pageSize_ = 4096;
    int journalPages_ = 0;
    bool synced_ = true;
    bool failing_ = false;  // log a run of failed commits once
    bool readOnly_ = false;
    bool keepReadOnly_ = false;  // a newer game's file: never reopened for writing
    bool backupTooLargeLogged_ = false;
    bool backupFailedLogged_ = false;
    int framesSinceTry_ = 0;
    std::int64_t seq_ = 0;        // number of the last commit
    std::int64_t backupSeq_ = 0;  // commit number the newest backup holds
    StoreStatus status_;
};

}  // namespace platform
