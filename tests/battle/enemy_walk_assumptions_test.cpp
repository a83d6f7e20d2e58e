// Layout facts the enemy's per-frame walk relies on. They are compile-time checks: a field
// added to EnemyWalk that pushes it past two cache lines fails the build here.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "battle/enemies/EnemyBase.h"
#include "battle/enemies/EnemyWalk.h"

namespace {

using game::EnemyBase;
using game::EnemyWalk;

constexpr std::size_t kLine = 64;

static_assert(std::is_standard_layout_v<EnemyWalk>, "offsetof below needs a standard-layout block");
static_assert(alignof(EnemyWalk) == kLine, "the walk starts a cache line");
static_assert(alignof(EnemyBase) >= kLine, "so every enemy's walk starts one too");
static_assert(offsetof(EnemyWalk, pathType) == 0);
static_assert(sizeof(EnemyWalk) == 2 * kLine, "the walk fills exactly two lines");
#if defined(__GLIBCXX__) && defined(__x86_64__)
// A step that neither turns a corner nor ticks an effect reads only the first line.
static_assert(offsetof(EnemyWalk, aheadIndex) + sizeof(EnemyWalk::aheadIndex) <= kLine);
static_assert(offsetof(EnemyWalk, shadow) + sizeof(EnemyWalk::shadow) == 2 * kLine);
#endif

// Over-aligned types are placed by the aligned operator new; the registry's make_unique uses it.
TEST(Assumptions, EveryEnemysWalkSitsOnALineBoundary) {
    for (int i = 0; i < 8; ++i) {
        const auto enemy = std::make_unique<EnemyBase>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&enemy->walk) % kLine, 0u);
    }
}

}  // namespace
