#pragma once
// The one shared random generator of a world; seedable so a fixed seed replays a game.

#include <cstdint>
#include <random>

namespace platform {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0x4D455247u) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer, a <= r < b; returns a when b <= a.
    int RandomInt(int a, int b);
    // Uniform float, a <= r <= b (either order of a and b).
    float RandomFloat(float a, float b);

  private:
    std::mt19937_64 engine_;
};

}  // namespace platform
