// Every fuzz target over its committed corpus: the findings of fuzzing stay fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact where text mode would translate line ends. A file that cannot
// be opened yields an empty vector.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzCorpus, EveryTargetRunsItsWholeCorpus) {
    const fs::path corpus = fs::path(MD_SOURCE_DIR) / "fuzz" / "corpus";
    const std::vector<md_fuzz::Target>& targets = md_fuzz::Targets();
    // With an empty target list the loop below would pass without testing a thing.
    ASSERT_GE(targets.size(), 5u);
    // The inputs are faulty on purpose: their errors are expected, not shown.
    platform::SetStderrLevel(
        static_cast<platform::LogLevel>(static_cast<int>(platform::LogLevel::Error) + 1));
    for (const md_fuzz::Target& target : targets) {
        SCOPED_TRACE(target.name);
        const fs::path folder = corpus / target.name;
        // An assertion, as iterating over a missing folder would throw.
        ASSERT_TRUE(fs::is_directory(folder)) << "each target keeps a corpus";
        std::vector<fs::path> inputs;
        for (const auto& entry : fs::directory_iterator(folder)) inputs.push_back(entry.path());
        // Directory order is unspecified; sorting makes a run repeatable.
        std::sort(inputs.begin(), inputs.end());
        EXPECT_FALSE(inputs.empty());
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.filename().string());
            const std::vector<std::uint8_t> bytes = ReadBytes(input);
            // Nothing is compared here: an input passes when the body returns without crashing or
            // failing a check of its own. The traces above name the target and input if an
            // expectation fails inside.
            target.body(bytes.data(), bytes.size());
        }
    }
    platform::SetStderrLevel(platform::LogLevel::Info);
}

}  // namespace
