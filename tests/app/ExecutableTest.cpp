// Runs the built merge-defense program as a player or a script would.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/InstanceLock.h"
#include "platform/KeyValueStore.h"
#include "tests/platform/TempDir.h"

namespace {

const std::string kExe = std::string(MD_BINARY_DIR) + "/app/merge-defense";

struct RunResult {
    // Stays -1 when the program could not be started, and is also the result when a signal ended
    // it.
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Wraps a word in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `env` is prepended to the command (variables for this run only).
RunResult Launch(const std::string& args, const std::string& env = {}) {
    RunResult run;
    // `args` goes to the shell as it is, so callers must quote paths themselves. Standard error
    // joins the pipe because the usage messages are looked for in the same output.
    const std::string cmd = env + " " + Quote(kExe) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) run.output.append(buf, n);
    // Comes after the pipe is read to its end; closing it earlier would cut off what the program
    // still had to write.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ExecutableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a missing program gives this
        // one message instead of many.
        ASSERT_TRUE(std::filesystem::exists(kExe)) << "build the merge-defense target first: " << kExe;
    }
    [[nodiscard]] std::string Common() const {
        return "--data-dir " + Quote(MD_DATA_DIR) + " --save-dir " + Quote(save_.path().string());
    }
    // Belongs to the fixture, which gtest builds anew for each test, so one test's save is not
    // reused by the next.
    platform::test::TempDir save_;
};

TEST_F(ExecutableTest, HeadlessRunsThenAgainKeepingTheSave) {
    const RunResult first = Launch("--headless --frames 300 --seed 7 " + Common());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string db = save_.File("save.db");
    ASSERT_TRUE(std::filesystem::exists(db));

    // The start scene built cleanly: the log holds no error. The SDK logs all of its lines at
    // error level, its start-up line included.
    const std::string log = platform::test::ReadFile(save_.File("merge-defense.log"));
    EXPECT_NE(log.find("seed 7"), std::string::npos) << log;
    // ADD_FAILURE does not stop the loop, so all unexpected error lines are reported in one run.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("[ERROR]") != std::string::npos && line.find("Init KorvoSDK") == std::string::npos)
            ADD_FAILURE() << line;

    {
        // The store lives in its own block so that it is closed before the second launch opens the
        // same file.
        auto store = platform::OpenSqliteStore(db);
        ASSERT_TRUE(store);
        store->SetString("Probe", "合成 kept");
        store->SetInt("Level", 42);
        store->Save();
    }
    // The second run has to open a save written from outside and leave values it does not know,
    // such as "Probe", in place.
    const RunResult second = Launch("--headless --frames 300 " + Common());
    ASSERT_EQ(second.exitCode, 0) << second.output;

    auto store = platform::OpenSqliteStore(db);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("Probe"), "合成 kept");
    EXPECT_EQ(store->GetInt("Level"), 42);
    // Nothing was moved aside as damaged (backups are kept beside the save).
    int files = 0;
    // Counts names beginning with "save.db" apart from the save itself, SQLite's companions and
    // the backups. For "save.db-wal" the extension is ".db-wal", hence the unusual comparison.
    for (const auto& entry : std::filesystem::directory_iterator(save_.path()))
        files += entry.path().filename().string().find("save.db") == 0 &&
                 entry.path().filename() != "save.db" && entry.path().extension() != ".db-wal" &&
                 entry.path().filename().string().find(".backup-") == std::string::npos &&
                 entry.path().extension() != ".db-shm";
    EXPECT_EQ(files, 0);
}

TEST_F(ExecutableTest, CommandLineAnswers) {
    struct Case {
        std::string args;
        int exitCode;
        // Text the output must contain; an empty string is found in any output, so those cases
        // check the exit code alone.
        std::string says;
    };
    const Case cases[] = {
        {"--version", 0, "merge-defense "},
        {"--help", 0, "--headless"},
        {"--bogus", 2, "unknown option \"--bogus\""},
        {"--frames ten", 2, "--frames wants a whole number"},
        {"--frames", 2, "--frames needs a value"},
        {"--headless=yes", 2, "--headless takes no value"},
        {"--headless --frames 1 --screenshot x.png", 2, "--screenshot needs a window"},
        {"--autoplay --scene Demo", 2, "--autoplay plays the game"},
        {"--headless --frames 120 --scene Demo", 0, ""},
        {"--headless --frames 1 --scene NoSuchScene", 2, "cannot load the scene \"NoSuchScene\""},
        {"--headless --frames 1 --page NoSuchPage", 2, "no page \"NoSuchPage\"; the pages are: "},
        {"--headless --frames 300 --page GameFailedPop", 0, ""},
        {"--headless --frames 30 --verbose --nomusic --nosound --language zh-TW", 0, "[INFO] merge-defense"},
        {"--language fr", 2, "--language wants zh, en or zh-TW"},
        {"--page MainPage --scene Demo", 2, "--page opens a page of the game"},
        {"--headless --frames 1 --data-dir /nonexistent/md-data", 2, "/nonexistent/md-data is not usable"},
    };
    for (const Case& c : cases) {
        // The common options come first, so the case that repeats --data-dir expects the later
        // value to win.
        const RunResult run = Launch(Common() + " " + c.args);  // a trailing flag has nothing after it
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
    const RunResult version = Launch("--version");
    ASSERT_GT(version.output.size(), 15u);
    // "merge-defense " is 14 characters long, so index 14 is the first character of the version.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.output[14]))) << version.output;
}

TEST_F(ExecutableTest, ASecondCopyOnTheSameSaveSaysSoAndLeavesTheSaveAlone) {
    platform::InstanceLock::Outcome outcome{};
    // The lock is taken by the test itself; `held` has to stay in scope while the program runs, or
    // there would be no other copy to find.
    const auto held = platform::InstanceLock::Acquire(save_.path().string(), outcome);
    ASSERT_EQ(outcome, platform::InstanceLock::Outcome::Acquired);
    const RunResult second = Launch("--headless --frames 30 " + Common());
    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_NE(second.output.find("another copy of the game is running"), std::string::npos) << second.output;
    // The refusal comes before the save is opened, so not even an empty file may appear.
    EXPECT_FALSE(std::filesystem::exists(save_.File("save.db")));
}

TEST_F(ExecutableTest, WithoutADisplayItPointsAtHeadless) {
    // `env -u` removes the display variables for this launch only and leaves the test process as
    // it was.
    const RunResult run =
        Launch("--frames 1 " + Common(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

}  // namespace
