#pragma once
// The SQLite file behind the store: one table of key, kind and value in a WAL journal.

#include <memory>
#include <string>

#include "platform/KeyValueStore.h"
#include "platform/StoreMap.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteFile {
  public:
    // Opens (or creates) the file and loads every value into `into`. A file that is not a
    // usable database is moved aside and a fresh one made. nullptr (logged) when no file can
    // be opened at all.
    static std::unique_ptr<SqliteFile> Open(const std::string& path, const SqliteStoreOptions& options,
                                            StoreMap& into);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Writes the entries in one transaction; all or nothing. `durable` syncs the journal.
    bool Commit(const DirtyList& dirty, bool durable);
    // Makes earlier commits durable too (a sync, through a checkpoint) when they are not yet.
    void SyncIfNeeded();
    // Copies the journal into the database and empties it.
    void Checkpoint();
    // Checkpoints past the Save() bound, or past the far larger frame bound.
    void CheckpointIfLarge();
    void CheckpointIfHuge();

  private:
    enum class OpenResult { Ok, Unusable, Failed };
    SqliteFile(std::string path, const SqliteStoreOptions& options);
    OpenResult TryOpen(StoreMap& into);
    OpenResult CheckFile();
    bool Prepare(const char* sql, sqlite3_stmt*& stmt);
    bool StepDone(sqlite3_stmt* stmt, const char* what);
    bool Exec(const char* sql);
    void LoadRow(sqlite3_stmt* row, StoreMap& into);
    void Close();
    void Rollback();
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
};

}  // namespace platform
