/*
 * Keeps settings in memory as typed entries and, when a file stands behind them, writes changes
 * out in batches. Setters and DeleteKey change the map and list the touched items in dirty_;
 * CommitLocked hands that list to SqliteFile and clears it on success. Save asks for a durable
 * commit, which waits for CommitFrame if a frame is open. One mutex guards all of this state, and
 * the private helpers expect it to be held already.
 */
#include "platform/KeyValueStore.h"

#include "platform/SqliteFile.h"
#include "platform/StoreMap.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

// The one store implementation: the map answers every read; with a file behind it, the
// keys written during a frame are remembered and written together at CommitFrame.
class MapStore final : public KeyValueStore {
  public:
    MapStore() = default;

    static std::unique_ptr<KeyValueStore> Open(const std::string& path, const SqliteStoreOptions& options) {
        auto store = std::make_unique<MapStore>();
        store->file_ = SqliteFile::Open(path, options, store->map_);
        // A file that cannot be opened yields no store at all, not one that works in memory only.
        if (!store->file_) return nullptr;
        store->dirty_.reserve(64);
        return store;
    }

    ~MapStore() override {
        // Changes still pending are written before file_ is destroyed.
        if (file_) MapStore::Flush();
    }

    [[nodiscard]] bool HasKey(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        const StoreEntry* entry = Find(key);
        return entry != nullptr;
    }

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const override {
        std::lock_guard lock(mutex_);
        const StoreEntry* entry = Find(key);
        // A stored value of another kind counts as absent: reading a string key as an int gives
        // the default, without conversion.
        return entry != nullptr && entry->kind == StoreKind::Int ? entry->intValue : defaultValue;
    }

    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override {
        std::lock_guard lock(mutex_);
        const StoreEntry* entry = Find(key);
        return entry != nullptr && entry->kind == StoreKind::Float ? entry->floatValue : defaultValue;
    }

    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        std::lock_guard lock(mutex_);
        const StoreEntry* entry = Find(key);
        return entry != nullptr && entry->kind == StoreKind::String ? entry->stringValue
                                                                    : std::string(defaultValue);
    }

    void SetInt(std::string_view key, int value) override {
        std::lock_guard lock(mutex_);
        StoreEntry& entry = Touch(key, StoreKind::Int);
        entry.intValue = value;
    }

    void SetFloat(std::string_view key, float value) override {
        std::lock_guard lock(mutex_);
        StoreEntry& entry = Touch(key, StoreKind::Float);
        entry.floatValue = value;
    }

    void SetString(std::string_view key, std::string_view value) override {
        std::lock_guard lock(mutex_);
        StoreEntry& entry = Touch(key, StoreKind::String);
        entry.stringValue.assign(value);
    }

    void DeleteKey(std::string_view key) override {
        std::lock_guard lock(mutex_);
        auto it = map_.find(key);
        // A deletion mark counts as already gone, so deleting twice does nothing more.
        if (it == map_.end() || it->second.kind == StoreKind::None) return;
        if (!file_) {
            map_.erase(it);
            return;
        }
        // Kept as a mark until the frame commits, so the file learns of the deletion.
        MarkDirty(*it);
        it->second.kind = StoreKind::None;
        it->second.stringValue = std::string();
    }

    void Save() override {
        std::lock_guard lock(mutex_);
        if (!file_) return;
        // Committing now could put half a frame on disk, so the wish is only noted for
        // CommitFrame.
        if (inFrame_) {
            saveInFrame_ = true;
            return;
        }
        CommitDurableLocked();
    }

    void BeginFrame() override {
        std::lock_guard lock(mutex_);
        inFrame_ = true;
    }

    void CommitFrame() override {
        std::lock_guard lock(mutex_);
        inFrame_ = false;
        if (!file_) return;
        if (saveInFrame_) {
            // A Save() during the frame: the whole frame lands synced, never part of it early.
            saveInFrame_ = false;
            CommitDurableLocked();
        } else if (!dirty_.empty()) {
            CommitLocked(false);
            file_->CheckpointIfHuge();
        }
        // Only once the frame is in: a backup never holds half of a player's action.
        if (backupRequested_ && dirty_.empty()) {
            backupRequested_ = false;
            if (file_->ChangedSinceBackup()) file_->Backup();
        }
    }

    void Flush() override {
        std::lock_guard lock(mutex_);
        if (!file_) return;
        // Writes at once even inside an open frame, so call it where the current state may be
        // saved as it stands.
        CommitLocked(false);
        file_->Checkpoint();
        if (dirty_.empty() && file_->ChangedSinceBackup()) file_->Backup();
    }

    void RequestBackup() override {
        std::lock_guard lock(mutex_);
        // Without a file there is nothing to back up, so the request is dropped.
        backupRequested_ = file_ != nullptr;
    }

    [[nodiscard]] StoreStatus Status() const override {
        std::lock_guard lock(mutex_);
        if (file_) return file_->Status();
        StoreStatus status;
        status.memoryOnly = memoryOnly_;
        status.revision = memoryOnly_ ? 1 : 0;
        return status;
    }

    bool memoryOnly_ = false;

  private:
    const StoreEntry* Find(std::string_view key) const {
        auto it = map_.find(key);
        if (it == map_.end() || it->second.kind == StoreKind::None) return nullptr;
        return &it->second;
    }

    // Finds or creates the entry, lists it for the next commit and sets its kind. The caller must
    // store the value before releasing the lock. Setting a key that carries a deletion mark
    // revives the same entry.
    StoreEntry& Touch(std::string_view key, StoreKind kind) {
        auto it = map_.find(key);
        if (it == map_.end()) it = map_.emplace(std::string(key), StoreEntry{}).first;
        if (file_) MarkDirty(*it);
        StoreEntry& entry = it->second;
        // A key holds one kind: a new kind forgets the old value.
        if (entry.kind == StoreKind::String && kind != StoreKind::String) entry.stringValue = std::string();
        entry.kind = kind;
        return entry;
    }

    void MarkDirty(StoreMap::value_type& item) {
        // The flag keeps an item in dirty_ once, however often it changes before the commit.
        if (item.second.dirty) return;
        item.second.dirty = true;
        // Holds a pointer into map_, so StoreMap must not move its items when others are added,
        // and a listed item must not be erased before its commit.
        dirty_.push_back(&item);
    }

    void CommitDurableLocked() {
        CommitLocked(true);
        // Runs even when nothing was dirty, so a Save() can still cover earlier commits that were
        // not durable.
        file_->SyncIfNeeded();
        file_->CheckpointIfLarge();
    }

    void CommitLocked(bool durable) {
        // On failure the list and its flags stay, so the same changes are tried again at the next
        // commit.
        if (dirty_.empty() || !file_->Commit(dirty_, durable)) return;
        for (StoreMap::value_type* item : dirty_) {
            item->second.dirty = false;
            // The deletion has reached the file, so the mark can go. The pointer left in dirty_ is
            // dangling until the clear below, and must not be used again.
            if (item->second.kind == StoreKind::None) map_.erase(map_.find(item->first));
        }
        dirty_.clear();
    }

    // Mutable so that const readers can lock it. It is not recursive: a public method must not
    // call another while holding it.
    mutable std::mutex mutex_;
    StoreMap map_;
    DirtyList dirty_;
    std::unique_ptr<SqliteFile> file_;
    bool backupRequested_ = false;
    bool inFrame_ = false;
    bool saveInFrame_ = false;
};

}  // namespace

// The first match wins, so a damaged store that is also read-only reports SAVE_READ_ONLY. An empty
// result means there is nothing to tell.
std::string_view StoreMessageKey(const StoreStatus& status) {
    if (status.readOnly) return "SAVE_READ_ONLY";
    if (status.writeFailing) return "SAVE_WRITE_FAILING";
    if (status.memoryOnly) return "SAVE_MEMORY_ONLY";
    if (!status.damaged) return {};
    if (!status.restoredBackup.empty()) return "SAVE_RESTORED";
    if (status.rowsRescued > 0) return "SAVE_RESCUED";
    // Damaged, with neither a backup restored nor any rows rescued.
    return "SAVE_LOST";
}

std::unique_ptr<KeyValueStore> MakeMemoryStore() {
    return std::make_unique<MapStore>();
}

std::unique_ptr<KeyValueStore> MakeUnsavedStore() {
    auto store = std::make_unique<MapStore>();
    // Behaves like the plain memory store, but Status() reports that nothing is being saved.
    store->memoryOnly_ = true;
    return store;
}

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path) {
    return MapStore::Open(path, SqliteStoreOptions{});
}

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path, const SqliteStoreOptions& options) {
    return MapStore::Open(path, options);
}

}  // namespace platform
