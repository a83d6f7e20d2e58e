// The real executable, headless, with a fresh save folder: the built-in player plays through
// the input layer until level 4 is reached, and the save file is read back with SQLite itself.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "tests/platform/TempDir.h"
#include "tests/support/StoreRows.h"

namespace {

// Each test launches the built binary as a child process and judges it from outside: by its exit
// code, its captured text and the rows left in the save database. Launch does the running, Common
// builds the flags for the data folder and the fixture's save folder, and the rows are read only
// once the process has ended. Runs that should continue one game share the fixture's folder. Runs
// that are compared with each other get a new folder each, so that nothing carries over between
// them.
const std::string kExe = std::string(MD_BINARY_DIR) + "/app/merge-defense";

struct RunResult {
    // Stays -1 when the pipe cannot be opened, so a run that never started fails the checks for 0
    // and for 2.
    int exitCode = -1;
    std::string output;
};

// `stderr` goes along with stdout unless `stdoutOnly`.
RunResult Launch(const std::string& args, bool stdoutOnly = false) {
    RunResult run;
    // A shell parses this line. The executable path is quoted, so it may hold spaces, while `args`
    // goes in bare so that it splits into separate flags; callers quote the paths inside it.
    FILE* pipe = popen(("'" + kExe + "' " + args + (stdoutOnly ? " 2>/dev/null" : " 2>&1")).c_str(), "r");
    if (!pipe) return run;
    // fread gives 0 at the end of the stream, which ends the loop, and appending exactly n bytes
    // keeps a short last chunk right. Draining the pipe before pclose also keeps the child from
    // blocking on a full one.
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) run.output.append(buf, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so exit(2) has to be unpacked to give 2. A
    // child ended by a signal shows as -1, or as a code above 128 when the shell reports it;
    // neither is 0.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A missing key gives nullopt, which equals no number, so EXPECT_EQ(IntOf(store, key), 4) fails
// cleanly instead of throwing. A row that is present must start with a number, because stoi throws
// otherwise.
std::optional<int> IntOf(const std::map<std::string, std::string>& store, const std::string& key) {
    auto it = store.find(key);
    if (it == store.end()) return std::nullopt;
    return std::stoi(it->second);
}

// gtest builds a new fixture object for each test, so each test has its own save_ folder. Two
// launches with Common() inside one test share it, which is how a second start finds the save of
// the first.
class AutoplayE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so a missing binary shows up as
        // this message and not as a puzzling exit code from the shell.
        ASSERT_TRUE(std::filesystem::exists(kExe)) << "build the merge-defense target first";
    }
    // The single quotes keep a path with spaces together as one shell word; the paths must not
    // contain a single quote themselves.
    [[nodiscard]] std::string Common() const {
        return "--headless --data-dir '" + std::string(MD_DATA_DIR) + "' --save-dir '" +
               save_.path().string() + "'";
    }
    [[nodiscard]] std::string Db() const { return save_.File("save.db"); }
    platform::test::TempDir save_;
};

// The player's lines: one per level try, in the fixed form the balance report reads.
const std::regex kResultLine(
    R"(level (\d+) (won|lost) (\d+\.\d) s gold (\d+) try (\d+) merge (\d+) tool (\d+) stars (\d+) battle (\d+\.\d))"
    R"( essence (\d+) upgrade (\d+) played (\d+\.\d))");

// Level 4 is the stopping mark and is not played: levels 1 to 3 are won, one result line each, and
// then comes "reached 4". `expected` starts at 1 and goes up with each result line, so three lines
// leave it at 4.
TEST_F(AutoplayE2E, PlaysUntilLevelFourIsReachedAndTheStoreHoldsTheProgress) {
    // A generous frame cap only guards against a player that never wins.
    const RunResult run = Launch(Common() + " --autoplay --levels 4 --seed 1 --frames 200000", true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    std::string line;
    int expected = 1;
    double battle = 0;
    std::vector<std::string> rest;
    while (std::getline(lines, line)) {
        std::smatch m;
        // regex_match needs the whole line to fit. A result line whose format has drifted
        // therefore lands in `rest` and fails the check on it, instead of being passed over.
        if (!std::regex_match(line, m, kResultLine)) {
            rest.push_back(line);
            continue;
        }
        EXPECT_EQ(std::stoi(m[1]), expected) << line;
        EXPECT_EQ(m[2], "won") << line;
        EXPECT_EQ(m[5], "1") << "the first try of the level: " << line;
        EXPECT_GE(std::stoi(m[6]), 1) << "a tower in battle: " << line;
        EXPECT_GE(std::stoi(m[7]), 1) << line;
        EXPECT_GE(std::stoi(m[8]), 1) << "the first card's star: " << line;
        battle += std::stod(m[3]);
        // With figures rounded to one decimal, each is off by at most 0.05. Three tries plus the
        // printed total can differ by 0.2, which the 0.25 allows.
        EXPECT_NEAR(std::stod(m[9]), battle, 0.25) << "battle time is the sum of the tries: " << line;
        EXPECT_GT(std::stoi(m[11]), 0) << "the next upgrade has a price: " << line;
        EXPECT_GE(std::stod(m[12]), battle) << "played time holds the battles and the rest: " << line;
        ++expected;
    }
    EXPECT_EQ(expected, 4) << run.output;
    // stderr was dropped for this run, so log text cannot end up in `rest`; the closing line must
    // be its one entry.
    EXPECT_EQ(rest, std::vector<std::string>{"reached 4"}) << "nothing else on stdout";

    const auto store = test_support::ReadStoreRows(Db());
    ASSERT_FALSE(store.empty());
    EXPECT_EQ(IntOf(store, "CHECKPOINT_CUR_KEY"), 4);
    EXPECT_EQ(IntOf(store, "CHECKPOINT_PASS_KEY"), 4);
    // ASSERT rather than EXPECT, because the at() call that follows throws when the key is
    // missing.
    ASSERT_TRUE(store.contains("CURRENCY_DATA_KEY8192"));
    // The final `false` turns parse exceptions off. Broken text then gives a value that is not an
    // object, and the next check prints the raw row.
    const platform::Json gold = platform::Json::parse(store.at("CURRENCY_DATA_KEY8192"), nullptr, false);
    ASSERT_TRUE(gold.is_object() && gold.contains("count")) << store.at("CURRENCY_DATA_KEY8192");
    EXPECT_GE(gold["count"].get<double>(), 0.0);
    // The board it built is kept: towers on the battle platforms.
    int towers = 0;
    // Every row with this key prefix must hold a number, since stoi throws on other text; a 0 is
    // not counted as a tower.
    for (const auto& [key, value] : store)
        if (key.starts_with("Platform") && std::stoi(value) != 0) ++towers;
    EXPECT_GT(towers, 0);
    EXPECT_EQ(IntOf(store, "Version"), 0);
    // Stopping after the last level is a quit: the time of leaving is kept for offline gold.
    ASSERT_TRUE(store.contains("OfflineTime_Key"));
    // A text starting with 0001 is a date in year 1, so finding the row is not enough: it must
    // hold some other time.
    EXPECT_FALSE(store.at("OfflineTime_Key").starts_with("0001")) << store.at("OfflineTime_Key");
}

TEST_F(AutoplayE2E, FourStepsAFrameGiveTheSameGameAsOne) {
    // The same seed played at x1 and at x4: every fixed step still runs, so the levels, the
    // board and the gold come out the same. Only wall-clock stamps may differ.
    std::map<std::string, std::string> stores[2];
    for (int i = 0; i < 2; ++i) {
        // A new folder for each pass keeps the x4 run from resuming the x1 save. It ends with the
        // pass, so the rows are copied into `stores` inside the loop.
        const platform::test::TempDir save;
        const RunResult run = Launch(
            "--headless --data-dir '" + std::string(MD_DATA_DIR) + "' --save-dir '" + save.path().string() +
            "' --autoplay --levels 3 --seed 7 --frames 200000" + (i == 0 ? " --speed 1" : " --speed 4"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        stores[i] = test_support::ReadStoreRows(save.File("save.db"));
    }
    // Only the date and time text is replaced, wherever it stands in a value, so the rest of that
    // value is still compared.
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    for (auto* store : {&stores[0], &stores[1]})
        for (auto& [key, value] : *store) value = std::regex_replace(value, stamp, "<now>");
    // Two empty stores would compare equal, so the test first makes sure that there are rows and
    // that level 3 was reached.
    ASSERT_FALSE(stores[0].empty());
    EXPECT_EQ(IntOf(stores[0], "CHECKPOINT_PASS_KEY"), 3);
    EXPECT_EQ(stores[0], stores[1]);
}

// Runs each player twice with the same seed and compares the two outputs as whole texts. The
// players are not compared with each other, so they may play differently.
TEST_F(AutoplayE2E, TheSameSeedGivesTheSameLinesForBothPlayers) {
    for (const char* player : {"--autoplay", "--autoplay=basic"}) {
        std::string outputs[2];
        for (std::string& output : outputs) {
            const platform::test::TempDir save;
            // stdout alone is captured here, so log lines on stderr have no part in the exact
            // comparison.
            const RunResult run =
                Launch("--headless --data-dir '" + std::string(MD_DATA_DIR) + "' --save-dir '" +
                           save.path().string() + "' " + player + " --levels 3 --seed 5 --frames 200000",
                       true);
            ASSERT_EQ(run.exitCode, 0) << player << "\n" << run.output;
            output = run.output;
        }
        // Two runs that stopped early in the same way would also be equal; this line shows that
        // the runs got to level 3.
        EXPECT_NE(outputs[0].find("reached 3"), std::string::npos) << player << "\n" << outputs[0];
        EXPECT_EQ(outputs[0], outputs[1]) << player;
    }
}

// Both launches use the fixture's folder: the first finds it empty and must write the starting
// rows, the second loads that save and must leave the version at 0 and the currency flag at 1.
TEST_F(AutoplayE2E, AFirstStartWritesItsGrantsAndASecondKeepsTheVersion) {
    const RunResult first = Launch(Common() + " --frames 240 --seed 1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto store = test_support::ReadStoreRows(Db());
    EXPECT_EQ(IntOf(store, "Version"), 0);
    ASSERT_TRUE(store.contains("CURRENCY_DATA_KEY8192"));
    const platform::Json gold = platform::Json::parse(store.at("CURRENCY_DATA_KEY8192"), nullptr, false);
    ASSERT_TRUE(gold.is_object() && gold.contains("count"));
    // No --autoplay is given, so nobody plays during the 240 frames and the balance must still be
    // exactly the starting 100.
    EXPECT_EQ(gold["count"].get<double>(), 100.0);
    for (const char* flag : {"CURRENCY_DATA_KEYFirst", "TOWER_DATA_KEYFirst", "Technology_DATA_KEYFirst"})
        EXPECT_EQ(IntOf(store, flag), 1) << flag;
    EXPECT_TRUE(store.contains("TOWER_DATA_KEY4096")) << "the first tower card";
    ASSERT_TRUE(store.contains("Technology_DATA_KEY")) << "the starting technology";

    const RunResult second = Launch(Common() + " --frames 240 --seed 1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    store = test_support::ReadStoreRows(Db());
    EXPECT_EQ(IntOf(store, "Version"), 0);
    EXPECT_EQ(IntOf(store, "CURRENCY_DATA_KEYFirst"), 1);
}

// Each bad flag must end the program with code 2 and a message that names the problem. Launch
// keeps stderr by default, so the message is found on either stream.
TEST_F(AutoplayE2E, BadAutoplayFlagsAreRefused) {
    // The cases pin which message wins. 2147483648 is one more than a 32-bit int can hold, yet it
    // must be answered with the upper limit and not with "wants a whole number", which is kept for
    // text such as "two".
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--levels 2", "--levels needs --autoplay"},
        {"--autoplay=yes", "--autoplay wants basic, lessons, paced or full, not \"yes\""},
        {"--autoplay --levels 0", "--levels wants a level from 1"},
        {"--autoplay --levels two", "--levels wants a whole number"},
        {"--autoplay --levels 2147483648", "--levels wants at most 10000000 levels"},
        {"--speed 3", "--speed wants 1, 2 or 4"},
    };
    for (const auto& c : cases) {
        const RunResult run = Launch(Common() + " " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
}

}  // namespace
