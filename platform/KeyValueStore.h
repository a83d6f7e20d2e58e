#pragma once
// The player's persistent progress: a flat map from text keys to an int, a float or a text.
// Reads come from memory; writes join the current frame's transaction, committed by
// CommitFrame() at the end of the frame. Save() makes them durable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// What the store knows about the health of the save behind it, for the player's eyes.
struct StoreStatus {
    // At start the save failed its check (or was another program's file) and was moved aside.
    bool damaged = false;
    // What was moved aside was not a save of ours at all (nothing is taken from it).
    bool foreign = false;
    std::string asidePath;
    // The backup the progress was restored from; empty when none was usable.
    std::string restoredBackup;
    int rowsFromBackup = 0;
    // Newer sound rows taken from the damaged file (all of its sound rows when no backup served).
    int rowsRescued = 0;
    // The save could be read but not written: play goes on from it, nothing new is kept yet.
    bool readOnly = false;
    // Writes fail now (a full disk): everything stays in memory and is retried.
    bool writeFailing = false;
    // No save file at all: progress lives in memory only.
    bool memoryOnly = false;
    // Grows with every change above, so a reader polls cheaply.
    std::uint64_t revision = 0;
};

// The localization key of the message that tells the player about `status`; empty when all is well.
// Not-saving states come first: they matter for what the player does next.
[[nodiscard]] std::string_view StoreMessageKey(const StoreStatus& status);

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
    // Application pause and quit: commit, checkpoint and refresh the newest backup.
    virtual void Flush() = 0;
    // A moment that costs the player nothing (a level's end): after this frame's commit the
    // save is copied into the newest of its rotating backups.
    virtual void RequestBackup() {}
    [[nodiscard]] virtual StoreStatus Status() const { return {}; }
};

// In-memory store for tests; same behaviour, nothing on disk.
std::unique_ptr<KeyValueStore> MakeMemoryStore();
// In-memory store standing in for a save that could not be opened: its status says so.
std::unique_ptr<KeyValueStore> MakeUnsavedStore();

struct SqliteStoreOptions {
    // Save() checkpoints once the write-ahead journal has grown past this.
    std::size_t checkpointJournalBytes = std::size_t{4} << 20;
    // CommitFrame() checkpoints only past this much larger bound: a rare stall that keeps the
    // journal from growing without end when the game goes long without a Save().
    std::size_t frameCheckpointJournalBytes = std::size_t{16} << 20;
    // Rotating backups beside the save ("save.db.backup-1" is the newest); 0 keeps none.
    int backupCount = 3;
    // A save larger than this is not backed up (logged once): copying it would stall the game.
    std::size_t maxBackupBytes = std::size_t{64} << 20;
    // While writes fail, a commit is retried only every this many frames.
    int retryFrames = 60;
    // SQLite VFS to open the files through; empty for the default (tests inject failures).
    std::string vfs;
};

// SQLite store at `path`. A damaged save is moved aside, its newest good backup restored and
// its newer sound rows rescued; another program's file is moved aside untouched; a save that
// cannot be written is read and played read-only. Status() tells what happened. Returns
// nullptr only when no save can be opened or made at all (logged).
// Destroying the store commits the open frame and checkpoints, like Flush().
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path);
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path, const SqliteStoreOptions& options);

}  // namespace platform
