/*
 * Tests the key-value store in two layers: a contract run against the memory and SQLite stores
 * alike, then SQLite-only tests for frames, journal size, threads and damaged files. In the
 * contract, AfterFrame commits and, for the reopened variant, builds a new store from the same
 * file. The SQLite tests often read the file through a second raw connection, which tells
 * committed data from data the store merely holds. A store is destroyed before its file is
 * reopened, because closing commits what is pending.
 */
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "tests/platform/RawDb.h"
#include "tests/platform/TempDir.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace platform {
namespace {

using test::RawDb;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

// The alternative held by value decides which setter writes the case and which getter must return
// it.
struct Case {
    const char* name;
    std::string key;
    Value value;
};

const std::vector<Case>& Cases() {
    // The keys must stay distinct, since all cases are written to one store before any is read
    // back. The explicit length 3 keeps the NUL inside "a\0b"; without it the string would end
    // after the first letter.
    static const std::vector<Case> cases = {
        {"int zero", "Version", 0},
        {"int min", "isFailed", std::numeric_limits<int>::min()},
        {"int max", "Platform12", std::numeric_limits<int>::max()},
        {"float", "MUSIC_VOLUM_KEY", 0.35f},
        {"float tiny", "tiny", std::numeric_limits<float>::denorm_min()},
        {"float negative infinity", "neg", -std::numeric_limits<float>::infinity()},
        {"float NaN", "nan", std::numeric_limits<float>::quiet_NaN()},
        {"string empty", "OfflineTime_Key", std::string()},
        {"string json", "TOWER_DATA_KEY4097", std::string(R"({"star":2,"debrisNum":5,"isNew":false})")},
        {"string UTF-8", "name", std::string("广告加载失败 ✓")},
        {"string with NUL", "nul", std::string("a\0b", 3)},
        {"string SQL-looking", "q'; DROP TABLE kv; --", std::string("'); DELETE FROM kv; --")},
        {"empty key", "", 7},
    };
    return cases;
}

void WriteCase(KeyValueStore& store, const Case& c) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branch has to be chosen at compile time, because the lambda is instantiated for
            // each alternative and SetInt with a string would not compile.
            if constexpr (std::is_same_v<T, int>)
                store.SetInt(c.key, v);
            else if constexpr (std::is_same_v<T, float>)
                store.SetFloat(c.key, v);
            else
                store.SetString(c.key, v);
        },
        c.value);
}

// Checks the value reads back under its own kind and reads as the default under the others.
void ExpectCase(const KeyValueStore& store, const Case& c) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(store.HasKey(c.key));
    // None of the three defaults occurs among the cases, so a default coming back cannot be
    // mistaken for a stored value.
    const int intDefault = -12345;
    const float floatDefault = -0.5f;
    const std::string stringDefault = "default";
    if (const int* i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(store.GetInt(c.key, intDefault), *i);
    } else {
        EXPECT_EQ(store.GetInt(c.key, intDefault), intDefault);
    }
    if (const float* f = std::get_if<float>(&c.value)) {
        const float got = store.GetFloat(c.key, floatDefault);
        // NaN compares unequal to itself, so EXPECT_EQ would fail even on a correct round trip.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            // Exact equality is intended: the smallest denormal and negative infinity must survive
            // storage without rounding.
            EXPECT_EQ(got, *f);
        }
    } else {
        EXPECT_EQ(store.GetFloat(c.key, floatDefault), floatDefault);
    }
    if (const std::string* s = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(store.GetString(c.key, stringDefault), *s);
    } else {
        EXPECT_EQ(store.GetString(c.key, stringDefault), stringDefault);
    }
}

enum class Backend { Memory, Sqlite, SqliteReopened };

// Runs the same behaviour against every store: written, then read back (after a reopen for
// the last one, which proves what was committed reached the file).
class StoreContract : public ::testing::TestWithParam<Backend> {
  protected:
    // Make can yield null for the SQLite backends, which is why the tests begin by asserting that
    // store_ is set.
    void SetUp() override { store_ = Make(); }

    // The path is the same on each call, so a second call within one test opens the file that the
    // first store wrote.
    std::unique_ptr<KeyValueStore> Make() {
        return GetParam() == Backend::Memory ? MakeMemoryStore() : OpenSqliteStore(dir_.File("save.db"));
    }

    // The end of a frame, and for the reopened case a fresh process's view of the file.
    KeyValueStore& AfterFrame() {
        store_->CommitFrame();
        if (GetParam() == Backend::SqliteReopened) {
            // The old store must close before the new one opens. A plain assignment would run
            // Make() first and have both on the file at once. References to the old store are dead
            // after this, so callers go on with the returned one.
            store_.reset();
            store_ = Make();
        }
        return *store_;
    }

    // Declared before store_ so that it is destroyed after it: the store closes while its folder
    // object still exists.
    TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreContract, EveryKindRoundTripsAndKindsStayDistinct) {
    ASSERT_NE(store_, nullptr);
    for (const Case& c : Cases()) WriteCase(*store_, c);
    // Checked once before the commit, when the values are only pending, and again after it.
    for (const Case& c : Cases()) ExpectCase(*store_, c);
    KeyValueStore& after = AfterFrame();
    for (const Case& c : Cases()) ExpectCase(after, c);
}

TEST_P(StoreContract, AbsentKeysReadAsTheirDefaults) {
    ASSERT_NE(store_, nullptr);
    EXPECT_FALSE(store_->HasKey("CHECKPOINT_CUR_KEY"));
    EXPECT_EQ(store_->GetInt("CHECKPOINT_CUR_KEY", 1), 1);
    EXPECT_EQ(store_->GetFloat("SOUND_VOLUM_KEY", 1.0f), 1.0f);
    EXPECT_EQ(store_->GetString("OVERWORLDPERSON_NEXTCHECKTIME", "9999-12-31 23:59:59"),
              "9999-12-31 23:59:59");
}

TEST_P(StoreContract, RewritingAKeyWithAnotherKindReplacesTheOldValue) {
    ASSERT_NE(store_, nullptr);
    // The text is committed on its own, so the next frame has to replace a stored row. The int and
    // float then fall into one frame, where only the last write may survive.
    store_->SetString("k", "text");
    store_->CommitFrame();
    store_->SetInt("k", 3);
    store_->SetFloat("k", 2.5f);
    KeyValueStore& after = AfterFrame();
    EXPECT_EQ(after.GetFloat("k", 0), 2.5f);
    EXPECT_EQ(after.GetInt("k", -1), -1);
    EXPECT_EQ(after.GetString("k", "none"), "none");
}

TEST_P(StoreContract, DeletedKeysStayDeleted) {
    ASSERT_NE(store_, nullptr);
    store_->SetInt("gone", 1);
    store_->SetInt("kept", 2);
    store_->SetString("rewritten", "old");
    store_->CommitFrame();
    store_->DeleteKey("gone");
    store_->DeleteKey("rewritten");
    store_->SetString("rewritten", "new");  // deleted and written again in one frame
    // Deleting a key that was never written has to be harmless and must not spoil the rest of the
    // frame.
    store_->DeleteKey("never-there");
    // The deletion is visible to reads before it is committed.
    EXPECT_FALSE(store_->HasKey("gone"));
    KeyValueStore& after = AfterFrame();
    EXPECT_FALSE(after.HasKey("gone"));
    EXPECT_EQ(after.GetInt("gone", -1), -1);
    EXPECT_EQ(after.GetInt("kept", 0), 2);
    EXPECT_EQ(after.GetString("rewritten"), "new");
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract,
                         ::testing::Values(Backend::Memory, Backend::Sqlite, Backend::SqliteReopened),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, so it must be
                             // unique and made of letters, digits or underscores.
                             switch (info.param) {
                                 case Backend::Memory:
                                     return std::string("Memory");
                                 case Backend::Sqlite:
                                     return std::string("Sqlite");
                                 case Backend::SqliteReopened:
                                     return std::string("SqliteReopened");
                             }
                             return std::string();
                         });

TEST(SqliteStore, WritesReachTheFileOnlyWhenTheFrameCommits) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    // A separate connection sees only committed rows, so it shows what is really in the database
    // rather than what the store remembers.
    RawDb other(path);

    store->SetInt("CHECKPOINT_CUR_KEY", 4);
    store->SetInt("CHECKPOINT_PASS_KEY", 4);
    EXPECT_EQ(store->GetInt("CHECKPOINT_CUR_KEY"), 4);  // reads see the frame at once
    // The store already answers 4 for the key, yet the table has no rows until CommitFrame.
    EXPECT_EQ(other.Text("SELECT count(*) FROM kv"), "0");

    store->CommitFrame();
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'CHECKPOINT_CUR_KEY'"), "4");
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'CHECKPOINT_PASS_KEY'"), "4");

    store->SetInt("CHECKPOINT_CUR_KEY", 5);
    store->Save();  // commits at once, no frame end needed
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'CHECKPOINT_CUR_KEY'"), "5");
}

TEST(SqliteStore, SaveInsideAFrameWaitsForTheFramesOwnCommit) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    RawDb other(path);

    // A purchase: the cell is written and saved, then the gold; both land in one commit.
    store->BeginFrame();
    store->SetInt("Platform0", 1);
    store->Save();
    EXPECT_EQ(other.Text("SELECT count(*) FROM kv"), "0") << "Save() committed part of a frame";
    store->SetString("CURRENCY_DATA_KEY8192", "{\"count\":98}");
    store->CommitFrame();
    EXPECT_EQ(other.Text("SELECT count(*) FROM kv"), "2");

    // After the frame, Save() is at once again.
    store->SetInt("Platform0", 2);
    store->Save();
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'Platform0'"), "2");
}

TEST(SqliteStore, ClosingCommitsTheOpenFrame) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        // Nothing commits in this block, so the value can reach the file only through the store's
        // destructor at the closing brace.
        auto store = OpenSqliteStore(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("quit", 1);
    }
    auto reopened = OpenSqliteStore(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("quit"), 1);
}

TEST(SqliteStore, JournalIsCheckpointedByFlushBySavePastItsBoundAndByFramesPastAFarOne) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    const std::string wal = path + "-wal";
    SqliteStoreOptions options;
    // Two bounds are under test: Save() checkpoints once the journal passes 64 KiB, and frames do
    // so by themselves around 1 MiB.
    options.checkpointJournalBytes = 64 * 1024;
    options.frameCheckpointJournalBytes = 1024 * 1024;
    auto store = OpenSqliteStore(path, options);
    ASSERT_NE(store, nullptr);

    const std::string record(1000, 'x');
    // Numbers the keys across all calls of writeFrames, so each frame adds a new row and the final
    // count can be compared with it.
    int written = 0;
    auto writeFrames = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            store->SetString("record" + std::to_string(written++), record);
            store->CommitFrame();
        }
    };
    writeFrames(2);
    store->Save();
    EXPECT_GT(fs::file_size(wal), 0u) << "a small journal is left alone";

    // Thirty records hold only 30000 bytes of text, but the journal logs whole pages. With
    // 4096-byte pages and 24-byte frame headers, thirty commits log at least 30 * 4120 = 123600
    // bytes, which is past 65536.
    writeFrames(30);
    EXPECT_GT(fs::file_size(wal), options.checkpointJournalBytes);
    store->Save();
    // Zero shows that the checkpoint also truncates the file; one that only copied the pages back
    // would leave its size as it was.
    EXPECT_EQ(fs::file_size(wal), 0u) << "past the bound Save checkpoints";

    std::uintmax_t largest = 0;
    // No Save() happens here, so only the frame bound can act. At one 4120-byte page each, 400
    // frames would log 1648000 bytes, past the 1048576 limit. The size is taken after each frame
    // to catch the peak.
    for (int i = 0; i < 400; ++i) {
        writeFrames(1);
        largest = std::max(largest, fs::file_size(wal));
    }
    // The extra 64 KiB leaves room for the commit that crosses the bound.
    EXPECT_LT(largest, options.frameCheckpointJournalBytes + 64 * 1024)
        << "frames alone never let it grow unbounded";

    // Puts a little back into the journal, so that Flush() has something to clear even though
    // neither bound is near.
    writeFrames(2);
    EXPECT_GT(fs::file_size(wal), 0u);
    store->Flush();
    EXPECT_EQ(fs::file_size(wal), 0u);
    RawDb other(path);
    // All 2 + 30 + 400 + 2 = 434 records must be there, so no checkpoint lost a row.
    EXPECT_EQ(other.Text("SELECT count(*) FROM kv"), std::to_string(written));
}

TEST(SqliteStore, WorkerThreadWritesJoinTheMainThreadsFrames) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    constexpr int kWrites = 2000;
    std::thread worker([&] {
        // Rising values in one key make a lost or reordered write show up as a wrong final number.
        for (int i = 1; i <= kWrites; ++i) store->SetInt("position_1_20260101", i);
    });
    // The commits fall at arbitrary points among the worker's writes, so setting, reading and
    // committing all overlap between the two threads.
    for (int frame = 0; frame < 200; ++frame) {
        store->SetInt("frame", frame);
        (void)store->GetInt("position_1_20260101");
        store->CommitFrame();
    }
    // The worker uses the store, so it has to finish before the reset. The worker may also write
    // after the last CommitFrame, and those values rely on the commit made on closing.
    worker.join();
    store.reset();
    auto reopened = OpenSqliteStore(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("position_1_20260101"), kWrites);
    EXPECT_EQ(reopened->GetInt("frame"), 199);
}

// Gives full paths in whatever order the directory yields them, so callers should not depend on
// which comes first.
std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a prefix test.
        if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

// damage prepares the file at the given path before the store under test opens it; name labels the
// test.
struct DamageCase {
    const char* name;
    void (*damage)(const std::string& path);
};

void WritePlainText(const std::string& path) {
    WriteFile(path, "LANGUAGE_KEY=1\nVersion=0\n");
}

void WriteTruncatedHeader(const std::string& path) {
    // The length 18 takes in the embedded NUL, the 0x10 byte and the literal's own terminator. The
    // magic text is therefore complete, but the file stops far short of SQLite's 100-byte header.
    WriteFile(path, std::string("SQLite format 3\0\x10", 18));
}

void WriteForeignDatabase(const std::string& path) {
    // This is a sound SQLite file whose kv table lacks the store's key, kind and value columns, so
    // it is rejected for its schema and not for broken bytes.
    RawDb db(path);
    db.Exec("CREATE TABLE kv(a, b)");
    db.Exec("INSERT INTO kv VALUES (1, 2)");
}

void CorruptPages(const std::string& path) {
    {
        auto store = OpenSqliteStore(path);
        // 400 values of 200 bytes make 80000 bytes, enough to spread over many pages behind the
        // first.
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
        // Moves the rows from the journal into the main file, so that the bytes trampled below are
        // the ones that hold them.
        store->Flush();
    }
    // A save from before backups: nothing to restore it from.
    fs::remove(path + ".backup-1");
    std::string bytes = ReadFile(path);
    // Keep the header page, trample the b-tree pages behind it.
    for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    WriteFile(path, bytes);
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    GetParam().damage(path);
    // Taken before the store opens the path, for comparison with the file that was set aside.
    const std::string original = ReadFile(path);

    LogCapture log;
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.Contains("[ERROR]"));
    EXPECT_TRUE(log.Contains("moved aside"));

    // The cases may end up under either name, corrupt or foreign, so both are gathered.
    auto aside = FilesStartingWith(dir.path(), "save.db.corrupt-");
    for (const std::string& foreign : FilesStartingWith(dir.path(), "save.db.foreign-"))
        aside.push_back(foreign);
    // Journal and shared-memory files can be moved along with the database and would upset the
    // count of one.
    std::erase_if(aside,
                  [](const std::string& name) { return name.ends_with("-wal") || name.ends_with("-shm"); });
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
    EXPECT_TRUE(ReadFile(aside[0]) == original) << "the damaged file is kept as it was";
    EXPECT_TRUE(store->Status().damaged);

    // CorruptPages did write key1, so its absence shows that the new store starts empty and not
    // with salvaged rows.
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("Version", 0);
    store->SetString("LANGUAGE_KEY", "fresh");
    // Closing commits the two writes, and the reopen then proves that the replacement file is
    // itself usable.
    store.reset();
    auto reopened = OpenSqliteStore(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("LANGUAGE_KEY"), "fresh");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile,
                         ::testing::Values(DamageCase{"PlainText", WritePlainText},
                                           DamageCase{"TruncatedHeader", WriteTruncatedHeader},
                                           DamageCase{"ForeignDatabase", WriteForeignDatabase},
                                           DamageCase{"CorruptPages", CorruptPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, SecondDamagedFileInTheSameSecondDoesNotOverwriteTheFirst) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    for (int i = 0; i < 2; ++i) {
        // The contents differ by round ("broken 0", "broken 1"), so the final comparison can tell
        // whether both files survived.
        WriteFile(path, "broken " + std::to_string(i));
        // The temporary store is destroyed at the end of this statement, so it is closed before
        // its files are removed below.
        ASSERT_NE(OpenSqliteStore(path), nullptr);
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
    }
    const auto aside = FilesStartingWith(dir.path(), "save.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(ReadFile(aside[0]) != ReadFile(aside[1]));
}

TEST(SqliteStore, DamagedValuesReadAsAbsentAndTheRestLoads) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        auto store = OpenSqliteStore(path);
        // Creates the table through the store itself, so the raw rows below go into the real
        // schema.
        store->SetInt("good", 5);
    }
    {
        RawDb db(path);
        // Written past the store's own setters. The rows hold text under the int kind, a kind that
        // does not exist, 9000000000 where an int ends at 2147483647, and a blob under the string
        // kind.
        ASSERT_TRUE(db.Exec(
            "INSERT INTO kv(key, kind, value) VALUES ('int as text', 1, 'twelve'), ('unknown kind', 9, 1),"
            " ('too big', 1, 9000000000), ('string as blob', 3, x'00ff')"));
    }
    LogCapture log;
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("good"), 5);
    for (const char* key : {"int as text", "unknown kind", "too big", "string as blob"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        // Each rejected row must be named in the log by its quoted key.
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
    }
    EXPECT_TRUE(FilesStartingWith(dir.path(), "save.db.corrupt-").empty()) << "bad values are not a bad file";
}

TEST(SqliteStore, UnwritableFolderGivesNoStore) {
    LogCapture log;
    // The parent folder does not exist, so the file cannot be created. The caller gets null and
    // must check for it.
    EXPECT_EQ(OpenSqliteStore("/nonexistent-folder/md/save.db"), nullptr);
    EXPECT_TRUE(log.Contains("[ERROR]"));
}

}  // namespace
}  // namespace platform
