// The real executable with --device: the ad module takes the shipped default configuration
// from the simulated device, orders the units and loads them, and says so in its log.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/platform/TempDir.h"

namespace {

// Runs the built program once for 600 frames and searches its log for texts that must appear and
// texts that must not. Both output streams are captured together, so it does not matter which one
// a line is written to.
const std::string kExe = std::string(MD_BINARY_DIR) + "/app/merge-defense";

// Returns the captured text and passes the exit code back through the reference. The code is left
// untouched when the pipe cannot be opened, so the caller starts it at -1.
std::string Launch(const std::string& args, int& exitCode) {
    std::string output;
    FILE* pipe = popen(("'" + kExe + "' " + args + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST(DeviceAdsE2E, TheModuleLoadsTheDefaultConfigurationOnTheSimulatedDevice) {
    ASSERT_TRUE(std::filesystem::exists(kExe)) << "build the merge-defense target first";
    platform::test::TempDir save;
    int exitCode = -1;
    const std::string log =
        Launch("--headless --verbose --device --frames 600 --seed 2 --data-dir '" + std::string(MD_DATA_DIR) +
                   "' --save-dir '" + save.path().string() + "'",
               exitCode);
    EXPECT_EQ(exitCode, 0) << log;
    for (const char* line : {"Init Ads Module", "本地默认配置:", "广告池[Video]的排序为：",
                             "admob_video-admob-high, 加载成功[Video, Video]", "广告池[AD]的排序为："}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    // These two absence checks mean something only beside the searches above, because an empty log
    // would pass them.
    EXPECT_EQ(log.find("found no receiver"), std::string::npos) << log;
    EXPECT_EQ(log.find("解析广告配置报错"), std::string::npos) << log;
}

}  // namespace
