#include "platform/LargePages.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/Log.h"

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
namespace {

#ifndef MADV_COLLAPSE
constexpr int MADV_COLLAPSE = 25;  // Linux 6.1; older C headers lack the name
#endif

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
constexpr std::uintptr_t kPage = 4096;
// The heap grows by this much beyond each request. Every growth after the heap was flagged
// becomes a mapping of its own, and large pages never straddle two, so growths are few and big.
constexpr int kGrowth = 32 << 20;

std::uintptr_t Down(std::uintptr_t v, std::uintptr_t unit) {
    return v & ~(unit - 1);
}
std::uintptr_t Up(std::uintptr_t v, std::uintptr_t unit) {
    return Down(v + unit - 1, unit);
}

// Start of the "[heap]" mapping, or 0 when the process has none yet.
std::uintptr_t HeapStart() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("[heap]") == std::string::npos) continue;
        return static_cast<std::uintptr_t>(std::stoull(line.substr(0, line.find('-')), nullptr, 16));
    }
    return 0;
}

struct HeapFollower {
    std::uintptr_t start = 0;
    std::uintptr_t seenEnd = 0;
    std::uintptr_t foldedTo = 0;  // whole large pages below this were folded already
    bool begun = false;
    bool on = true;

    void Follow() {
        if (!on) return;
        if (!begun) {
            begun = true;
#if defined(M_TOP_PAD)
            mallopt(M_TOP_PAD, kGrowth);  // glibc's; other C libraries grow as they like
#endif
        }
        const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
        if (end == seenEnd || end == static_cast<std::uintptr_t>(-1)) return;
        seenEnd = end;
        if (!start) start = HeapStart();
        if (!start || end <= start) return;
        const std::uintptr_t top = Up(end, kPage);
        // Flagged, the heap's later faults come as large pages where a whole one fits.
        // A hole in the range (ENOMEM) still flags the rest; EINVAL means no large pages at all.
        if (madvise(reinterpret_cast<void*>(start), top - start, MADV_HUGEPAGE) != 0 && errno == EINVAL) {
            LogInfo(std::string("large pages unavailable for the heap: ") + std::strerror(errno));
            on = false;
            return;
        }
        // Pages touched before the flag stay small until folded. Untouched stretches and
        // kernels without folding refuse (EINVAL), which changes nothing: the flag still holds.
        const std::uintptr_t from =
            std::max(Up(start, kLargePage), Down(std::min(foldedTo, end), kLargePage));
        const std::uintptr_t to = Down(end, kLargePage);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_COLLAPSE);
        foldedTo = std::max(to, from);
    }
};

}  // namespace

void FollowHeapWithLargePages() {
    static HeapFollower follower;
    follower.Follow();
}
#else
void FollowHeapWithLargePages() {}
#endif

}  // namespace platform
