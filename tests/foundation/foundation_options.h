#pragma once
// The foundation tests' date and frame time for test_support::GameTestWorld.

#include "platform/Clock.h"
#include "tests/support/GameTestWorld.h"

namespace foundation_test {

inline const platform::DateTime kNoon{2024, 3, 1, 12, 0, 0};
inline constexpr float kFrame = 0.25f;  // exact in binary, so timed actions land on known frames

using test_support::GameTestWorld;

}  // namespace foundation_test
