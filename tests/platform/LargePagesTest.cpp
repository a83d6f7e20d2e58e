/*
 * Checks, through the kernel's own report in /proc/self/smaps, that heap memory gained between two
 * FollowHeapWithLargePages calls is marked for huge pages and keeps its contents. The test skips
 * itself where the kernel has no such pages or where allocations do not come from the program
 * break.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/LargePages.h"

namespace {

// VmFlags of the "[heap]" mapping holding `p`, or "" when `p` is not on the heap.
std::string HeapFlagsAt(const void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t lo = 0, hi = 0;
        char dash = 0;
        std::istringstream range(line);
        // Mapping headers parse as two hex numbers joined by a dash, while attribute lines such as
        // "Size:" do not. The upper address is exclusive.
        if (range >> std::hex >> lo >> dash >> hi && dash == '-') {
            inside = at >= lo && at < hi && line.find("[heap]") != std::string::npos;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return "";
}

}  // namespace

// Growth seen by the follower is flagged for large pages, and what lived there is intact.
TEST(LargePages, HeapGrownSinceTheLastCallIsFlaggedAndKeepsItsContents) {
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no large pages in this kernel";
    platform::FollowHeapWithLargePages();
    std::vector<std::unique_ptr<std::uint64_t[]>> blocks;
    for (std::uint64_t i = 0; i < 4096; ++i) {
        // 4096 blocks of 1024 bytes grow the heap by at least 4 MiB. Small blocks are used because
        // an allocator may give large ones a mapping of their own.
        blocks.emplace_back(new std::uint64_t[128]);
        // Each word gets its own value, for example 2 * 128 + 3 = 259 for word 3 of block 2, so
        // moved or zeroed pages would show.
        for (int k = 0; k < 128; ++k) blocks.back()[k] = i * 128 + k;
    }
    const void* late = blocks.back().get();
    if (HeapFlagsAt(late).empty()) GTEST_SKIP() << "allocations do not come from the program break here";
    platform::FollowHeapWithLargePages();
    // In VmFlags, hg marks a range that was advised to use huge pages.
    EXPECT_NE(HeapFlagsAt(late).find(" hg"), std::string::npos) << HeapFlagsAt(late);
    for (std::uint64_t i = 0; i < blocks.size(); ++i)
        for (int k = 0; k < 128; ++k) ASSERT_EQ(blocks[i][k], i * 128 + k);
}
