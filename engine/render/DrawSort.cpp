#include "engine/render/DrawSort.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Orders floats as unsigned integers: negatives flipped, positives above them; -0 is 0.
std::uint32_t SortableBits(float f) {
    if (f == 0) f = 0;
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

std::uint64_t MakeKey(int group, float order) {
    const std::uint32_t g = static_cast<std::uint32_t>(group) ^ 0x80000000u;
    return (static_cast<std::uint64_t>(g) << 32) | SortableBits(order);
}

// Least significant byte first. All eight byte histograms come from one read of the keys;
// a byte every key shares costs no pass at all.
void RadixSort(std::vector<DrawSort::Key>& keys, std::vector<DrawSort::Key>& tmp) {
    tmp.resize(keys.size());
    std::uint32_t count[8][256] = {};
    for (const DrawSort::Key& k : keys)
        for (int b = 0; b < 8; ++b) ++count[b][(k.key >> (8 * b)) & 0xFF];
    const auto n = static_cast<std::uint32_t>(keys.size());
    for (int b = 0; b < 8; ++b) {
        std::uint32_t* bucket = count[b];
        if (std::find(bucket, bucket + 256, n) != bucket + 256) continue;
        std::uint32_t start = 0;
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t c = bucket[i];
            bucket[i] = start;
            start += c;
        }
        const int shift = 8 * b;
        for (const DrawSort::Key& k : keys) tmp[bucket[(k.key >> shift) & 0xFF]++] = k;
        keys.swap(tmp);
    }
}

}  // namespace

void DrawSort::Sort(std::vector<DrawCommand>& cmds) {
    std::vector<Key>& keys = keys_;
    keys.clear();
    keys.reserve(cmds.size());
    bool sorted = true;
    for (std::uint32_t i = 0; i < cmds.size(); ++i) {
        keys.push_back({MakeKey(cmds[i].group, cmds[i].order), i});
        if (i > 0 && keys[i - 1].key > keys[i].key) sorted = false;
    }
    if (sorted) return;
    RadixSort(keys, tmp_);
    // Copied into place along the permutation's cycles: a second list of commands as large as
    // the frame's would push the game's own data out of the caches every frame.
    for (std::uint32_t start = 0; start < keys.size(); ++start) {
        if (keys[start].index == start) continue;
        DrawCommand held = cmds[start];
        std::uint32_t at = start;
        for (;;) {
            const std::uint32_t from = keys[at].index;
            keys[at].index = at;  // placed
            if (from == start) {
                cmds[at] = held;
                break;
            }
            cmds[at] = cmds[from];
            at = from;
        }
    }
}

}  // namespace engine
