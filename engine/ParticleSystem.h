#pragma once
// Billboard particles: emitted over time and in bursts from a point, sphere or cone, moved
// by speed and gravity, faded and sized over their life. Draws in world group 0, depth
// sorted. Draws come from the world's random generator, so a seed replays them.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

namespace engine {

// A constant (min == max) or a uniform random pick in [min, max].
struct MinMax {
    float min = 0;
    float max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a plain number is a constant
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape { Point, Sphere, Cone };
enum class SimulationSpace { Local, World };

struct ParticleBurst {
    float time = 0;
    int count = 0;
};

// One live particle, kept compact: a frame walks thousands of them.
struct Particle {
    Vec3 position;  // world or local per simulation space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleSystem final : public Component {
public:
    float duration = 5;
    bool loop = true;
    float startDelay = 0;  // read while waiting, so additions made before it elapses count
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    Color startColor;
    float gravityModifier = 0;  // times 9.81 downwards
    float rateOverTime = 10;    // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;  // cone half angle, degrees; the cone opens along local +z
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool playOnAwake = true;
    float simulationSpeed = 1;
    bool unscaledTime = false;
    std::string texture;  // empty: plain circles
    int sortingOrder = 0;

    // The system and, when withChildren, every system below it.
    void Play(bool withChildren = true);
    // Emission stops; live particles finish their lives unless clear.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Simulate(float dt);  // advances by dt now (tests, warm-up)
    void Emit(int count);

    [[nodiscard]] bool isPlaying() const { return playing_ && !paused_; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] bool isStopped() const { return !playing_ && !paused_; }
    [[nodiscard]] bool isEmitting() const { return emitting_; }
    [[nodiscard]] bool IsAlive() const { return emitting_ || !particles_.empty(); }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
    // Live particles; a dead one's slot is taken by the last, so the order is not emission order.
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle (after the start delay).
    [[nodiscard]] float time() const { return cycleTime_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawList& list) override;
    [[nodiscard]] bool IsDrawable() const override { return true; }
    void Load(ComponentReader& reader) override;

private:
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    void PlaySelf();
    void StopSelf(bool clear);
    // Ages and moves every particle; the dead leave.
    void Advance(float dt);
    [[nodiscard]] float Pick(MinMax range) const;
    void EmitOverInterval(float from, float to);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float delayElapsed_ = 0;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    float leanAngle_ = -1;  // cone angle the cached tangent belongs to
    float lean_ = 0;
    TextureRef textureRef_;
};

}  // namespace engine
