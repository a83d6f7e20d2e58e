// The store against a process killed while it writes: whole frames survive, never half ones.

#include "platform/KeyValueStore.h"
#include "tests/platform/TempDir.h"
#include "tests/support/PipeInts.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

using test_support::ReadInt;
using test_support::WriteInt;

constexpr int kIntKeys = 6;

std::string IntKey(int i) {
    return "Platform" + std::to_string(i);
}

struct Child {
    pid_t pid = -1;
    int reports = -1;  // read end: committed frame numbers
};

// Forks a child that runs `body(store, reportFd)` against the store at `path` and never returns.
template <class Body>
Child Spawn(const std::string& path, Body body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        auto store = OpenSqliteStore(path);
        if (!store) _exit(2);
        body(*store, fds[1]);
        _exit(0);  // no destructors: the store must not get a chance to tidy up
    }
    close(fds[1]);
    return {pid, fds[0]};
}

void Kill(const Child& child) {
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.reports);
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "<open failed>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return verdict;
}

TEST(StoreCrash, KilledWhileWritingKeepsEveryReportedFrameWhole) {
    test::TempDir dir;
    const std::string path = dir.File("save.db");
    // Each kill lands at a random point of a frame; several rounds on the same file make a
    // torn frame likely to show, and prove a recovered file takes new frames.
    constexpr int kRounds = 8;
    constexpr int kFramesPerRound = 150;

    int survived = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Child child = Spawn(path, [](KeyValueStore& store, int report) {
            for (int frame = store.GetInt(IntKey(0)) + 1;; ++frame) {
                for (int i = 0; i < kIntKeys; ++i) store.SetInt(IntKey(i), frame);
                store.SetFloat("SOUND_VOLUM_KEY", static_cast<float>(frame));
                store.SetString("OfflineTime_Key", std::to_string(frame));
                store.CommitFrame();
                if (!WriteInt(report, frame)) return;
            }
        });
        ASSERT_GT(child.pid, 0);

        const int target = survived + kFramesPerRound;
        int reported = survived;
        int frame = 0;
        while (reported < target && ReadInt(child.reports, frame)) reported = frame;
        // The child is still writing frames while it dies.
        Kill(child);
        ASSERT_EQ(reported, target) << "the child stopped reporting early";

        ASSERT_EQ(IntegrityCheck(path), "ok");
        auto store = OpenSqliteStore(path);
        ASSERT_NE(store, nullptr);
        survived = store->GetInt(IntKey(0), -1);
        ASSERT_GE(survived, reported) << "a reported frame was lost";
        for (int i = 1; i < kIntKeys; ++i) ASSERT_EQ(store->GetInt(IntKey(i), -1), survived) << IntKey(i);
        ASSERT_EQ(store->GetFloat("SOUND_VOLUM_KEY", -1), static_cast<float>(survived));
        ASSERT_EQ(store->GetString("OfflineTime_Key"), std::to_string(survived));
    }
}

TEST(StoreCrash, KilledMidFrameLosesOnlyThatFrame) {
    test::TempDir dir;
    const std::string path = dir.File("save.db");

    const Child child = Spawn(path, [](KeyValueStore& store, int report) {
        store.SetInt("CHECKPOINT_CUR_KEY", 1);
        store.CommitFrame();
        store.SetInt("CHECKPOINT_CUR_KEY", 2);
        store.SetInt("isFailed", 1);
        WriteInt(report, 1);
        // Wait, blocked, to be killed in the middle of the second frame.
        for (;;) pause();
    });
    ASSERT_GT(child.pid, 0);
    int frame = 0;
    ASSERT_TRUE(ReadInt(child.reports, frame));
    Kill(child);

    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("CHECKPOINT_CUR_KEY"), 1);
    EXPECT_FALSE(store->HasKey("isFailed"));
}

}  // namespace
}  // namespace platform
