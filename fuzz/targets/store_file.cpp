// A save file of arbitrary bytes: opened, checked, rescued, and written to.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/KeyValueStore.h"

namespace {

const std::filesystem::path& Folder() {
    // A function-local static: the folder is made on the first call and shared by every later
    // input in this process.
    static const std::filesystem::path folder = [] {
        // mkdtemp fills in the X's in place, so the pattern must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "md-fuzz-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

MD_FUZZ_TARGET(store_file) {
    std::error_code ec;
    // Clears what the previous input left, so each run starts from its own bytes alone.
    std::filesystem::remove_all(Folder(), ec);
    std::filesystem::create_directories(Folder(), ec);
    const std::string path = (Folder() / "save.db").string();
    {
        // The inner block closes the stream, so the bytes reach the file before the store opens
        // it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::SqliteStoreOptions options;
    options.backupCount = 1;
    auto store = platform::OpenSqliteStore(path, options);
    if (!store) return;
    (void)store->GetString("CURRENCY_DATA_KEY8192");
    store->SetInt("CHECKPOINT_CUR_KEY", 2);
    store->RequestBackup();
    // Writes the changed key first, then serves the backup request.
    store->CommitFrame();
}
