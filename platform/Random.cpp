#include "platform/Random.h"

#include <algorithm>

namespace platform {

// Own range reductions rather than std distributions: those differ between standard
// libraries, and a seed must replay the same game everywhere.

int Random::RandomInt(int a, int b) {
    if (b <= a) return a;
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Lemire's multiply-shift with rejection: unbiased, usually one draw.
    auto draw = [this] { return static_cast<std::uint32_t>(engine_() >> 32); };
    std::uint64_t m = static_cast<std::uint64_t>(draw()) * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(draw()) * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

float Random::RandomFloat(float a, float b) {
    // 24 bits over 2^24 - 1 steps reaches both ends exactly.
    constexpr double kSteps = static_cast<double>((1u << 24) - 1);
    const double u = static_cast<double>(engine_() >> 40) / kSteps;
    const double r = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * u;
    const auto result = static_cast<float>(r);
    return std::clamp(result, std::min(a, b), std::max(a, b));
}

}  // namespace platform
