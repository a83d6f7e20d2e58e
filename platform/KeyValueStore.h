#pragma once
// The player's persistent progress: a flat map from text keys to an int, a float or a text.
// Reads come from memory; writes join the current frame's transaction, committed by
// CommitFrame() at the end of the frame. Save() makes them durable.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key,
                                                std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Durable (synced journal): at once outside a frame; inside one, the frame's own commit
    // becomes synced, so one action's writes never split across two transactions.
    virtual void Save() = 0;
    // Start of a frame: until CommitFrame, Save() only marks the frame's commit as synced.
    virtual void BeginFrame() {}
    // End of frame: the frame's writes land together.
    virtual void CommitFrame() = 0;
    // Application pause and quit: commit and checkpoint.
    virtual void Flush() = 0;
};

// In-memory store for tests; same behaviour, nothing on disk.
std::unique_ptr<KeyValueStore> MakeMemoryStore();
struct SqliteStoreOptions {
    // Save() checkpoints once the write-ahead journal has grown past this.
    std::size_t checkpointJournalBytes = std::size_t{4} << 20;
    // CommitFrame() checkpoints only past this much larger bound: a rare stall that keeps the
    // journal from growing without end when the game goes long without a Save().
    std::size_t frameCheckpointJournalBytes = std::size_t{16} << 20;
};

// SQLite store at `path`. A file that is not a database is moved aside (logged) and a fresh
// store starts. Returns nullptr only when the folder cannot be written (logged).
// Destroying the store commits the open frame and checkpoints, like Flush().
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path);
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path, const SqliteStoreOptions& options);

}  // namespace platform
