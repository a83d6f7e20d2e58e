// The store against damaged, foreign, unwritable and full save files, with its backups.

#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SqliteFile.h"
#include "tests/platform/FaultyVfs.h"
#include "tests/platform/RawDb.h"
#include "tests/platform/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::FaultyVfs;
using test::RawDb;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// SQLite's default page size. The helpers below turn page numbers into byte offsets with it, so
// the store's files must use the same size.
constexpr int kPageSize = 4096;

// Numbers start at 4096 and keep four digits in these tests, so the keys sort as text in the order
// of i.
std::string Key(int i) {
    return "TOWER_DATA_KEY" + std::to_string(4096 + i);
}

std::string Record(int i, int star) {
    return R"({"star":)" + std::to_string(star) + R"(,"debrisNum":)" + std::to_string(i) +
           R"(,"isNew":false,"isAttack":true})";
}

// A level-11 player: the level, the gold and 90 tower records, about a dozen pages.
void WriteProgress(KeyValueStore& store, int level, float gold, int star) {
    // Four single rows and 90 tower records make 94 rows, the number the rescue tests count on.
    store.SetInt("CHECKPOINT_CUR_KEY", level);
    store.SetInt("CHECKPOINT_PASS_KEY", level);
    store.SetString("CURRENCY_DATA_KEY8192", R"({"count":)" + std::to_string(static_cast<int>(gold)) + "}");
    store.SetFloat("MUSIC_VOLUM_KEY", 0.5f);
    // The spaces are part of the value and spread the rows over several pages, so that damage to
    // one page leaves others whole.
    for (int i = 0; i < 90; ++i) store.SetString(Key(i), Record(i, star) + std::string(100, ' '));
}

int CountFiles(const fs::path& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for a prefix. The -wal and -shm files that SQLite keeps
        // beside an open database are skipped, or opening a backup would change the count.
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) ++n;
    }
    return n;
}

// The end of an aside file's name is not known to the tests, so it is found by prefix. Without a
// match the answer is an empty string.
std::string AsideFile(const fs::path& dir, const std::string& prefix) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
            return entry.path().string();
    }
    return {};
}

// The leaf pages of the file's one table, in file order.
std::vector<std::size_t> LeafPages(const std::string& bytes) {
    std::vector<std::size_t> leaves;
    // SQLite counts pages from 1, so page n starts at (n - 1) * 4096. Page 1 is skipped, as it
    // starts with the file header and holds the schema. A cut-off last page is left out by the
    // bound.
    for (std::size_t page = 2; page * kPageSize <= bytes.size(); ++page) {
        // 0x0A: a leaf of an index b-tree, which a table without rowids is.
        if (static_cast<unsigned char>(bytes[(page - 1) * kPageSize]) == 0x0A) leaves.push_back(page);
    }
    return leaves;
}

// Byte 0, the page type, stays and the file keeps its length, so only reading the page itself
// shows the damage.
void DamagePage(std::string& bytes, std::size_t page) {
    // Eight bytes of the page header and cell pointers: the page no longer parses.
    for (std::size_t i = 1; i < 9; ++i) bytes[(page - 1) * kPageSize + i] = static_cast<char>(0xFF);
}

// The files as a crash would leave them: the backup holds the last level's end, the save
// holds newer frames (checkpointed into the file, so the damage below hits them).
struct CrashedSave {
    std::string path;
    std::string backup;
};

// Builds the state from copies taken while the store is still open, since closing it would tidy up
// the files. The copies are then put in place of the originals.
CrashedSave MakeCrashedSave(const TempDir& dir) {
    const std::string path = dir.File("save.db");
    const std::string copy = dir.File("crash.db");
    const std::string backupCopy = dir.File("crash-backup.db");
    {
        auto store = OpenSqliteStore(path);
        WriteProgress(*store, 11, 500, 1);
        store->RequestBackup();  // the level's end
        // The request alone copies nothing; this commit takes the backup, with level 11, gold 500
        // and no "late" row.
        store->CommitFrame();
        store->SetInt("CHECKPOINT_CUR_KEY", 12);
        store->SetString("CURRENCY_DATA_KEY8192", R"({"count":650})");
        store->SetString("late", "after the level");
        // Three rows are now newer than the backup: level, gold and "late". That is the upper
        // limit for rescued rows later.
        store->CommitFrame();
        fs::copy_file(path, copy);
        // The newest frames may still be only in the -wal file, so it must be copied along with
        // the database.
        fs::copy_file(path + "-wal", copy + "-wal");
        fs::copy_file(SqliteFile::BackupPath(path, 1), backupCopy);
    }
    {
        RawDb db(copy);
        // Moves the frames from the copied -wal into the main file and empties the -wal. Otherwise
        // intact pages there could hide the damage done to the file.
        db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // Takes away the store's database, side files and backups. The copies are named crash so
        // that this prefix misses them.
        if (name.rfind("save.db", 0) == 0) fs::remove(entry.path());
    }
    fs::rename(copy, path);
    fs::remove(copy + "-wal");
    fs::rename(backupCopy, SqliteFile::BackupPath(path, 1));
    return {path, SqliteFile::BackupPath(path, 1)};
}

TEST(StoreBackup, LevelEndsRotateABoundedSetOfBackups) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    SqliteStoreOptions options;
    options.backupCount = 3;
    auto store = OpenSqliteStore(path, options);
    ASSERT_NE(store, nullptr);
    for (int level = 1; level <= 5; ++level) {
        store->SetInt("CHECKPOINT_CUR_KEY", level);
        store->RequestBackup();
        // At level 1 there is no backup yet, and at level 5 there are three: the count lags one
        // level behind until the commit.
        EXPECT_EQ(CountFiles(dir.path(), "save.db.backup-"), std::min(level - 1, 3))
            << "not before the commit";
        store->CommitFrame();
    }
    EXPECT_EQ(CountFiles(dir.path(), "save.db.backup-"), 3);
    EXPECT_FALSE(fs::exists(SqliteFile::BackupPath(path, 4)));
    for (int n = 1; n <= 3; ++n) {
        RawDb backup(SqliteFile::BackupPath(path, n), SQLITE_OPEN_READONLY);
        // After five levels, slots 1, 2 and 3 hold levels 5, 4 and 3, which is 6 - n.
        EXPECT_EQ(backup.Text("SELECT value FROM kv WHERE key = 'CHECKPOINT_CUR_KEY'"),
                  std::to_string(6 - n));
    }
    // Nothing new since the last one: a pause keeps the set as it is.
    const std::string newest = ReadFile(SqliteFile::BackupPath(path, 1));
    store->RequestBackup();
    store->CommitFrame();
    store->Flush();
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(ReadFile(SqliteFile::BackupPath(path, 1)) == newest);
    store->SetInt("isFailed", 1);
    store->Flush();  // a pause after a change refreshes the newest
    RawDb backup(SqliteFile::BackupPath(path, 1), SQLITE_OPEN_READONLY);
    EXPECT_EQ(backup.Text("SELECT value FROM kv WHERE key = 'isFailed'"), "1");
}

TEST(StoreBackup, ASaveAboveTheSizeBoundIsNotCopied) {
    TempDir dir;
    SqliteStoreOptions options;
    options.maxBackupBytes = 8 * 1024;
    auto store = OpenSqliteStore(dir.File("save.db"), options);
    ASSERT_NE(store, nullptr);
    // 20 values of 1000 bytes are well over the bound of 8192.
    for (int i = 0; i < 20; ++i) store->SetString(Key(i), std::string(1000, 'x'));
    LogCapture log;
    store->RequestBackup();
    store->CommitFrame();
    EXPECT_EQ(CountFiles(dir.path(), "save.db.backup-"), 0);
    EXPECT_TRUE(log.Contains("no backup is taken"));
}

struct DamageCase {
    // Becomes the end of the test's name, so googletest allows only letters, digits and
    // underscores.
    const char* name;
    void (*damage)(const std::string& path);
    bool newerRowsReadable;  // the damage leaves rows of the file to take
};

void DamageOneLeaf(const std::string& path) {
    std::string bytes = ReadFile(path);
    const std::vector<std::size_t> leaves = LeafPages(bytes);
    // With three leaves or more, damaging the middle one leaves sound leaves on both sides.
    ASSERT_GE(leaves.size(), 3u);
    DamagePage(bytes, leaves[leaves.size() / 2]);
    WriteFile(path, bytes);
}

// SQLite takes a file of zero bytes for a new, empty database and reports no error. What marks it
// as damage is the backup beside it; without one it counts as a new save.
void CutToNothing(const std::string& path) {
    WriteFile(path, "");
}

void CutInHalf(const std::string& path) {
    const std::string bytes = ReadFile(path);
    WriteFile(path, bytes.substr(0, bytes.size() / 2));
}

// The first 100 bytes are SQLite's file header. Without it the file is no database to SQLite, yet
// the store must call it damaged and not foreign.
void TrampleHeader(const std::string& path) {
    std::string bytes = ReadFile(path);
    for (std::size_t i = 0; i < 100; ++i) bytes[i] = 'x';
    WriteFile(path, bytes);
}

class DamagedSave : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSave, ComesBackFromTheNewestBackupWithTheNewerSoundRows) {
    TempDir dir;
    const CrashedSave save = MakeCrashedSave(dir);
    GetParam().damage(save.path);
    // Read after the damage and before the store opens, for the byte comparison with the file
    // moved aside.
    const std::string damaged = ReadFile(save.path);

    LogCapture log;
    auto store = OpenSqliteStore(save.path);
    ASSERT_NE(store, nullptr);
    const StoreStatus status = store->Status();
    EXPECT_TRUE(status.damaged);
    EXPECT_FALSE(status.foreign);
    EXPECT_EQ(status.restoredBackup, save.backup);
    EXPECT_EQ(StoreMessageKey(status), "SAVE_RESTORED");
    EXPECT_TRUE(ReadFile(status.asidePath) == damaged) << "the damaged file is kept as it was";
    EXPECT_TRUE(log.Contains("moved aside"));

    // At least the last level's end; where a row of the damaged file could be read, its value.
    const int level = store->GetInt("CHECKPOINT_CUR_KEY");
    const std::string gold = store->GetString("CURRENCY_DATA_KEY8192");
    // Either value is right, as the newer row may have been on a lost page. Rows are taken one by
    // one, so level and gold need not come from the same frame.
    EXPECT_TRUE(level == 11 || level == 12) << level;
    EXPECT_TRUE(gold == R"({"count":500})" || gold == R"({"count":650})") << gold;
    // These records are the same in the backup and in the save, so all 90 must be back whatever
    // the damage was.
    for (int i = 0; i < 90; ++i) ASSERT_EQ(store->GetString(Key(i)), Record(i, 1) + std::string(100, ' '));
    if (GetParam().newerRowsReadable) {
        EXPECT_GT(status.rowsRescued, 0);
        EXPECT_LE(status.rowsRescued, 3) << "only rows newer than the backup";
    }
    // The whole backup is taken: the 94 rows of WriteProgress, without "late", which was written
    // after it.
    EXPECT_EQ(status.rowsFromBackup, 94);

    // What was rescued is in the file now, and the file takes new frames.
    store->SetInt("Version", 0);
    // Closes the store first, so that the next one reads what is on disk.
    store.reset();
    auto reopened = OpenSqliteStore(save.path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->Status().damaged);
    EXPECT_EQ(reopened->GetInt("CHECKPOINT_CUR_KEY"), level);
    EXPECT_EQ(reopened->GetString("CURRENCY_DATA_KEY8192"), gold);
    // The stored value is 0, so the default of -1 tells it from a missing key.
    EXPECT_EQ(reopened->GetInt("Version", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSave,
                         ::testing::Values(DamageCase{"OneLeafPage", DamageOneLeaf, true},
                                           DamageCase{"ZeroBytes", CutToNothing, false},
                                           DamageCase{"CutInHalf", CutInHalf, false},
                                           DamageCase{"Header", TrampleHeader, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreRescue, RowsAroundADamagedPageAreReadAndNoneIsWrong) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    std::map<std::string, std::string> written;
    {
        auto store = OpenSqliteStore(path);
        for (int i = 0; i < 400; ++i) {
            // A row is a little over 200 bytes, so 400 rows fill some twenty leaves. The star
            // changes with i, which helps a mixed-up row to show.
            written[Key(i)] = Record(i, i % 5) + std::string(150, ' ');
            store->SetString(Key(i), written[Key(i)]);
        }
        store->Flush();
    }
    std::string bytes = ReadFile(path);
    const std::vector<std::size_t> leaves = LeafPages(bytes);
    ASSERT_GE(leaves.size(), 10u);
    // With 21 leaves these are indexes 7 and 14, so sound leaves lie before, between and after the
    // two damaged ones.
    DamagePage(bytes, leaves[leaves.size() / 3]);
    DamagePage(bytes, leaves[2 * leaves.size() / 3]);
    WriteFile(path, bytes);
    // A leftover -wal could supply good copies of the damaged pages, and the test would prove
    // nothing.
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");

    std::vector<std::string> probes;
    // Every written key is a probe, so rows that no scan reaches can still be asked for by name.
    for (const auto& [key, value] : written) probes.push_back(key);
    const std::vector<StoredRow> rows = SqliteFile::RescueRows(path, "", probes);
    // Two of many leaves are lost; everything else is found by the scans and the probes.
    EXPECT_GT(rows.size(), written.size() * 3 / 4);
    EXPECT_LT(rows.size(), written.size());
    for (const StoredRow& row : rows) {
        ASSERT_TRUE(written.contains(row.key)) << row.key;
        EXPECT_EQ(row.entry.stringValue, written[row.key]);
    }
}

TEST(StoreRescue, WithoutABackupEverySoundRowIsKept) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        SqliteStoreOptions options;
        // Keeps flushing and closing from leaving a backup, so the damaged file is the sole source
        // of rows.
        options.backupCount = 0;
        auto store = OpenSqliteStore(path, options);
        WriteProgress(*store, 11, 500, 1);
        store->Flush();
    }
    fs::remove(path + "-wal");
    DamageOneLeaf(path);
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    const StoreStatus status = store->Status();
    EXPECT_TRUE(status.damaged);
    EXPECT_TRUE(status.restoredBackup.empty());
    // A leaf holds roughly twenty of these rows, so losing one leaf of the 94 rows leaves well
    // over 40.
    EXPECT_GT(status.rowsRescued, 40);
    EXPECT_LT(status.rowsRescued, 94);
    // The message depends on the source: SAVE_RESCUED without a backup, SAVE_RESTORED with one.
    EXPECT_EQ(StoreMessageKey(status), "SAVE_RESCUED");
}

TEST(StoreRescue, ADamagedBackupGivesWayToAnOlderOne) {
    TempDir dir;
    const CrashedSave save = MakeCrashedSave(dir);
    // The good backup moves to slot 2 before slot 1 is spoiled. The save itself is then emptied,
    // so level 11 can come only from slot 2.
    fs::copy_file(save.backup, SqliteFile::BackupPath(save.path, 2));
    WriteFile(save.backup, "not a database");
    CutToNothing(save.path);
    LogCapture log;
    auto store = OpenSqliteStore(save.path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Status().restoredBackup, SqliteFile::BackupPath(save.path, 2));
    EXPECT_EQ(store->GetInt("CHECKPOINT_CUR_KEY"), 11);
    EXPECT_TRUE(log.Contains("an older one is tried"));
}

TEST(StoreRescue, AnEmptyFileWithoutBackupsIsANewSaveAndSaysSo) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    WriteFile(path, "");
    LogCapture log;
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    // The same empty file counts as damaged when a backup exists; here nothing suggests that there
    // was ever progress to lose.
    EXPECT_FALSE(store->Status().damaged);
    EXPECT_TRUE(log.Contains("is empty"));
}

struct ForeignCase {
    const char* name;
    const char* sql;
};

class ForeignFile : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignFile, IsMovedAsideUntouchedAndNeverWritten) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        RawDb db(path);
        ASSERT_TRUE(db.Exec(GetParam().sql));
    }
    // Read after the block has closed the connection, so the bytes are final.
    const std::string original = ReadFile(path);
    LogCapture log;
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Status().foreign);
    EXPECT_TRUE(log.Contains("is not a save of this game"));
    const std::string aside = AsideFile(dir.path(), "save.db.foreign-");
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(ReadFile(aside) == original);
    // Foreign files get their own prefix: "corrupt" is for damaged saves of this game.
    EXPECT_EQ(CountFiles(dir.path(), "save.db.corrupt-"), 0);
    store->SetInt("Version", 0);
    // Closing makes sure the new value is written out before the foreign file is compared again.
    store.reset();
    EXPECT_TRUE(ReadFile(aside) == original) << "nothing was written into the other program's file";
    RawDb ours(path);
    EXPECT_EQ(ours.Text("PRAGMA application_id"), std::to_string(kStoreApplicationId));
}

// Each case breaks one condition: other tables, a kv table without its primary key, the right
// table with another beside it, and the right table under another application id. The right table
// alone with no id is accepted as an old save, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFile,
    ::testing::Values(ForeignCase{"OtherTables", "CREATE TABLE notes(id INTEGER PRIMARY KEY, text)"},
                      ForeignCase{"LookAlikeWithoutKey", "CREATE TABLE kv(key TEXT, kind INTEGER, value)"},
                      ForeignCase{
                          "OurTableAndMore",
                          "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                          " WITHOUT ROWID; CREATE TABLE extra(x)"},
                      ForeignCase{"OtherApplication",
                                  "PRAGMA application_id=1234; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL,"
                                  " kind INTEGER NOT NULL, value) WITHOUT ROWID"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreSchema, AnUnmarkedSaveOfTheOldLayoutIsTakenOverWithItsValues) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        RawDb db(path);
        ASSERT_TRUE(db.Exec(
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO kv VALUES ('CHECKPOINT_CUR_KEY', 1, 11), ('name', 3, 'x');"));
    }
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->Status().damaged);
    EXPECT_EQ(store->GetInt("CHECKPOINT_CUR_KEY"), 11);
    store->SetInt("CHECKPOINT_CUR_KEY", 12);
    store.reset();
    RawDb db(path);
    EXPECT_EQ(db.Text("PRAGMA application_id"), std::to_string(kStoreApplicationId));
    EXPECT_EQ(db.Text("PRAGMA user_version"), std::to_string(kStoreSchemaVersion));
    EXPECT_EQ(db.Text("SELECT value FROM kv WHERE key = 'CHECKPOINT_CUR_KEY'"), "12");
}

TEST(StoreSchema, ASaveOfANewerGameIsPlayedReadOnly) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        auto store = OpenSqliteStore(path);
        // No commit follows; the value reaches the file when the store closes at the end of this
        // block.
        store->SetInt("CHECKPOINT_CUR_KEY", 30);
    }
    {
        RawDb db(path);
        // A schema version above the game's own marks a save whose layout this game may not know,
        // so it may be read but not changed.
        ASSERT_TRUE(db.Exec("PRAGMA user_version=99"));
    }
    const std::string before = ReadFile(path);
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Status().readOnly);
    EXPECT_EQ(store->GetInt("CHECKPOINT_CUR_KEY"), 30);
    store->SetInt("CHECKPOINT_CUR_KEY", 31);
    store->Flush();
    store.reset();
    // The new value lives only in memory: neither Flush nor closing may alter one byte.
    EXPECT_TRUE(ReadFile(path) == before);
}

TEST(StoreFaults, AnUnwritableSaveIsPlayedFromItsProgressAndSavedOnceItCanBe) {
    FaultyVfs::Get();
    // Declared ahead of the stores, so it is destroyed after they have closed.
    FaultyVfs::Reset reset;
    TempDir dir;
    const std::string path = dir.File("save.db");
    SqliteStoreOptions options;
    options.vfs = FaultyVfs::kName;
    options.retryFrames = 10;
    {
        auto store = OpenSqliteStore(path, options);
        WriteProgress(*store, 11, 500, 1);
    }
    // Set only once the first store has closed, so the progress is on disk before writing becomes
    // impossible.
    FaultyVfs::Get().readOnly = true;
    LogCapture log;
    auto store = OpenSqliteStore(path, options);
    ASSERT_NE(store, nullptr);
    const StoreStatus status = store->Status();
    EXPECT_TRUE(status.readOnly);
    EXPECT_EQ(StoreMessageKey(status), "SAVE_READ_ONLY");
    EXPECT_TRUE(log.Contains("progress is not saved"));
    EXPECT_EQ(store->GetInt("CHECKPOINT_CUR_KEY"), 11) << "the player's progress, not a fresh game";
    store->SetInt("CHECKPOINT_CUR_KEY", 12);
    // 30 commits cover three retry periods of 10 frames, and the failed attempts must not lose the
    // unsaved 12.
    for (int frame = 0; frame < 30; ++frame) store->CommitFrame();
    EXPECT_EQ(store->GetInt("CHECKPOINT_CUR_KEY"), 12);

    FaultyVfs::Get().readOnly = false;
    // Ten commits are one full retry period, so one attempt falls among them wherever the count
    // stood.
    for (int frame = 0; frame < 10; ++frame) store->CommitFrame();
    EXPECT_FALSE(store->Status().readOnly);
    // The revision grows when the status changes, so a caller can notice the recovery by comparing
    // two numbers.
    EXPECT_GT(store->Status().revision, status.revision);
    store.reset();
    auto reopened = OpenSqliteStore(path, options);
    EXPECT_EQ(reopened->GetInt("CHECKPOINT_CUR_KEY"), 12) << "what was played read-only is kept";
}

TEST(StoreFaults, AFullDiskKeepsEveryWriteInMemoryTellsOnceAndRetries) {
    FaultyVfs::Get();
    FaultyVfs::Reset reset;
    TempDir dir;
    const std::string path = dir.File("save.db");
    SqliteStoreOptions options;
    options.vfs = FaultyVfs::kName;
    options.retryFrames = 5;
    auto store = OpenSqliteStore(path, options);
    ASSERT_NE(store, nullptr);
    store->SetInt("CHECKPOINT_CUR_KEY", 3);
    store->CommitFrame();

    FaultyVfs::Get().diskFull = true;
    LogCapture log;
    // 50 frames with a retry period of 5 leave room for many failed attempts, and still just one
    // line may say that the save cannot be written.
    for (int frame = 0; frame < 50; ++frame) {
        store->SetInt("frame", frame);
        store->CommitFrame();
    }
    store->SetInt("CHECKPOINT_CUR_KEY", 4);
    store->Save();
    store->Flush();
    const StoreStatus failing = store->Status();
    EXPECT_TRUE(failing.writeFailing);
    EXPECT_EQ(StoreMessageKey(failing), "SAVE_WRITE_FAILING");
    const auto lines = log.Lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("cannot be written") != std::string::npos; }),
        1);
    // Reads are answered from memory, so the last frame's value is there although the disk took
    // none of them.
    EXPECT_EQ(store->GetInt("frame"), 49);

    FaultyVfs::Get().diskFull = false;
    for (int frame = 0; frame < 5; ++frame) store->CommitFrame();
    EXPECT_FALSE(store->Status().writeFailing);
    EXPECT_TRUE(log.Contains("writes again"));
    store.reset();
    auto reopened = OpenSqliteStore(path, options);
    EXPECT_EQ(reopened->GetInt("frame"), 49);
    // Written outside the loop, just before Save and Flush failed, and it must survive as well.
    EXPECT_EQ(reopened->GetInt("CHECKPOINT_CUR_KEY"), 4);
}

TEST(StoreFaults, AFullDiskAtStartStillPlaysFromTheSave) {
    FaultyVfs::Get();
    FaultyVfs::Reset reset;
    TempDir dir;
    const std::string path = dir.File("save.db");
    SqliteStoreOptions options;
    options.vfs = FaultyVfs::kName;
    {
        // A save without marks must be written to when it is taken over, and the full disk
        // prevents just that. The store then falls back to read-only and keeps the values it could
        // read.
        RawDb db(path);
        ASSERT_TRUE(db.Exec(
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO kv VALUES ('CHECKPOINT_CUR_KEY', 1, 11);"));
    }
    FaultyVfs::Get().diskFull = true;
    auto store = OpenSqliteStore(path, options);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Status().readOnly);
    EXPECT_EQ(store->GetInt("CHECKPOINT_CUR_KEY"), 11);
}

}  // namespace
}  // namespace platform
