// The real executable, headless, played by the autoplayer with and without --device: the
// device side changes the transport, not the game, so both runs end in the same store, and
// the device run's level-end logs can be read in its save folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/Json.h"
#include "tests/platform/TempDir.h"
#include "tests/support/StoreRows.h"

namespace {

const std::string kExe = std::string(MD_BINARY_DIR) + "/app/merge-defense";

int Launch(const std::string& args) {
    const int status = std::system(("'" + kExe + "' " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DeviceAutoplay, TheSameRunWithAndWithoutTheDeviceEndsInTheSameStore) {
    ASSERT_TRUE(std::filesystem::exists(kExe)) << "build the merge-defense target first";
    platform::test::TempDir editor;
    platform::test::TempDir device;
    // One level: the player's page work after a result watches videos, which only the device plays.
    const std::string common = "--headless --autoplay --levels 1 --seed 3 --frames 200000 --data-dir '" +
                               std::string(MD_DATA_DIR) + "' --save-dir ";
    ASSERT_EQ(Launch(common + "'" + editor.path().string() + "'"), 0);
    ASSERT_EQ(Launch(common + "'" + device.path().string() + "' --device"), 0);

    const auto a = test_support::ReadStoreRows(editor.File("save.db"), true);
    auto b = test_support::ReadStoreRows(device.File("save.db"), true);
    // The ad module runs only on the device: its own counters and flags are transport state.
    std::erase_if(b, [](const auto& row) {
        const std::string& key = row.first;
        return key == "Banner_FirstHit" || key == "ScreenAd_FirstHit" || key == "Video_FirstHit" ||
               key == "__ad_vip__" || key == "__vip__fix__" || key == "firstEnterGameTime" ||
               key.starts_with("batchSize_") || key.starts_with("retryTimes_");
    });
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);

    const std::string journal = platform::test::ReadFile(device.File("device-journal.jsonl"));
    std::size_t wins = 0;
    std::size_t start = 0;
    while (start < journal.size()) {
        std::size_t end = journal.find('\n', start);
        if (end == std::string::npos) end = journal.size();
        const std::optional<platform::Json> line = platform::ParseJson(journal.substr(start, end - start));
        if (line && line->value("kind", "") == "log" && (*line)["type"] == 1 &&
            (*line)["fields"]["DeathResult"] == 1)
            ++wins;
        start = end + 1;
    }
    EXPECT_EQ(wins, 1u) << "one game-over log per won level";
    EXPECT_FALSE(std::filesystem::exists(editor.File("device-journal.jsonl")));
}

TEST(DeviceAutoplay, AScenarioThatDoesNotParseFallsBackAndTheGameRuns) {
    platform::test::TempDir dir;
    platform::test::WriteFile(dir.File("bad.json"), "{ not json");
    EXPECT_EQ(Launch("--headless --frames 120 --data-dir '" + std::string(MD_DATA_DIR) + "' --save-dir '" +
                     dir.path().string() + "' --device '" + dir.File("bad.json") + "'"),
              0);
    EXPECT_NE(platform::test::ReadFile(dir.File("merge-defense.log")).find("the default scenario is used"),
              std::string::npos);
}

TEST(DeviceAutoplay, TheScenarioFileIsOptionalOnTheCommandLine) {
    platform::test::TempDir dir;
    platform::test::WriteFile(dir.File("mine.json"), R"({"user": {"uid": "4242"}})");
    const std::string common = "--headless --frames 30 --data-dir '" + std::string(MD_DATA_DIR) +
                               "' --save-dir '" + dir.path().string() + "' ";
    EXPECT_EQ(Launch(common + "--device '" + dir.File("mine.json") + "'"), 0);
    EXPECT_NE(platform::test::ReadFile(dir.File("merge-defense.log")).find("mine.json"), std::string::npos);
    EXPECT_EQ(Launch(common + "--device"), 0);
    EXPECT_EQ(Launch(common + "--device="), 2);
}

}  // namespace
