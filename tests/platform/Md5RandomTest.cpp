/*
 * Checks the MD5 helpers against published digests and the random generator for range, spread and
 * repeatability. The file digest is held to the text digest of the same bytes. The generator tests
 * use fixed seeds, so their statistical limits give the same result on each run.
 */
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Random.h"
#include "tests/platform/TempDir.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Md5, KnownVectors) {
    // The inputs cover the empty string, which is hashed from padding alone, and 80 digits, which
    // do not fit in one 64-byte MD5 block. The last one contains a NUL, so it needs its explicit
    // length.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string("\0\xff", 2), "d07d34efac6328007ad67c7e0a985e00"},
    };
    for (const auto& [input, digest] : vectors) EXPECT_EQ(Md5Hex(input), digest) << input;
}

TEST(Md5, FileDigestMatchesTextDigestAndAbsentFileIsEmpty) {
    test::TempDir dir;
    const std::string path = dir.File("table.json");
    std::string big(200000, 'x');  // more than one read buffer
    test::WriteFile(path, big);
    EXPECT_EQ(Md5FileHex(path), Md5Hex(big));

    LogCapture log;
    EXPECT_EQ(Md5FileHex(dir.File("absent.json")), "");
    // This has to come before the folder case, which does put an error into the same log.
    EXPECT_TRUE(log.Lines().empty()) << "absence is not an error";
    EXPECT_EQ(Md5FileHex(dir.path().string()), "");
    EXPECT_TRUE(log.Contains("[ERROR]")) << "a folder cannot be read";
}

TEST(Random, IntStaysInItsHalfOpenRangeAndReachesEveryValue) {
    Random random(7);
    struct Range {
        int a, b;
    };
    for (const Range r : {Range{0, 10}, Range{-3, 2}, Range{5, 6}}) {
        // One counter per possible value; for 5..6 there is a single one, which collects all 20000
        // draws.
        std::vector<int> seen(static_cast<std::size_t>(r.b - r.a), 0);
        for (int i = 0; i < 20000; ++i) {
            const int v = random.RandomInt(r.a, r.b);
            ASSERT_GE(v, r.a);
            ASSERT_LT(v, r.b);
            ++seen[static_cast<std::size_t>(v - r.a)];
        }
        const auto [lo, hi] = std::minmax_element(seen.begin(), seen.end());
        // Uniform within a loose margin; an off-by-one or a skewed reduction falls far outside.
        EXPECT_GT(*lo, 20000 / static_cast<int>(seen.size()) * 8 / 10) << r.a << ".." << r.b;
        EXPECT_LT(*hi, 20000 / static_cast<int>(seen.size()) * 12 / 10) << r.a << ".." << r.b;
    }
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(random.RandomInt(4, 4), 4);
    EXPECT_EQ(random.RandomInt(9, 1), 9);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which overflows a signed int, so the generator has
        // to compute it in a wider or unsigned type.
        const int v = random.RandomInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
    }
}

TEST(Random, FloatStaysInItsClosedRangeEitherWayRound) {
    Random random(11);
    // Both start outside 0..1, so the first draw replaces them.
    float lowest = 2, highest = -2;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.RandomFloat(0.f, 1.f);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float w = random.RandomFloat(2.f, -2.f);
        ASSERT_GE(w, -2.f);
        ASSERT_LE(w, 2.f);
    }
    // With 20000 even draws, about 200 fall into each outer hundredth, so missing one entirely
    // would mean that the range is not covered.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.RandomFloat(1.5f, 1.5f), 1.5f);
}

TEST(Random, SameSeedReplaysTheSameDraws) {
    auto draws = [](std::uint64_t seed) {
        Random random(seed);
        std::array<float, 16> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Alternating the two kinds of draw shows that both follow from the seed, also when
            // mixed.
            out[i] = i % 2 == 0 ? static_cast<float>(random.RandomInt(0, 1000)) : random.RandomFloat(0, 1);
        }
        return out;
    };
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));

    Random reseeded(1);
    const int first = reseeded.RandomInt(0, 1 << 30);
    // Moves the generator on, so the next check passes only if Seed() really restores the starting
    // state.
    reseeded.RandomInt(0, 10);
    reseeded.Seed(1);
    EXPECT_EQ(reseeded.RandomInt(0, 1 << 30), first);

    // Pinned so a change of algorithm, which would break recorded replays, is noticed.
    Random pinned(12345);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(pinned.RandomInt(0, 100));
    EXPECT_EQ(got, (std::vector<int>{35, 40, 68, 55, 57}));
}

}  // namespace
}  // namespace platform
