#pragma once
// Billboard particles: emitted over time and in bursts from a point, sphere or cone, moved
// by speed and gravity, faded and sized over their life. Draws in world group 0, depth
// sorted. Each system draws from its own small generator, seeded from the world's random
// generator when it starts playing, so a seed still replays them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// A constant (min == max) or a uniform random pick in [min, max].
struct MinMax {
    float min = 0;
    float max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a plain number is a constant
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape : std::uint8_t { Point, Sphere, Cone };
enum class SimulationSpace : std::uint8_t { Local, World };

struct ParticleBurst {
    float time = 0;
    int count = 0;
};

// One live particle as it is now.
struct Particle {
    Vec3 position;  // world or local per simulation space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

// Particles keep where and when they were born and are placed by their age when drawn or
// asked for; the dead leave when someone looks (drawing, counting, emitting), so an update
// touches them only when one is born. Between such moments (the next birth, burst, cycle end
// or last death) the system sleeps out of the update loop and readers add the time slept to
// its clock; a control call (play, emit, stop...) wakes it. Aligned so the fields
// every Update reads (declared first, after the base) share the base's cache line and the
// next one.
class alignas(64) ParticleSystem final : public Component {
  private:
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool seeded_ = false;  // the own generator has drawn its seed since the last Play
    bool asleep_ = false;  // out of the update loop since sleptAt_, its clock not yet moved on

  public:
    bool loop = true;
    bool unscaledTime = false;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float duration = 5;
    float startDelay = 0;     // read while waiting, so additions made before it elapses count
    float rateOverTime = 10;  // particles per second
    float simulationSpeed = 1;
    float gravityModifier = 0;  // times 9.81 downwards

  private:
    // A particle as born; its age is the system's clock less its birth time.
    struct Spark {
        Vec3 origin;
        Vec3 velocity;
        float born = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };
    float delayElapsed_ = 0;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    float clock_ = 0;                 // simulated seconds since the system was last empty
    mutable float nextDeath_ = 0;     // no spark dies before the clock reaches this
    float lastDeath_ = 0;             // every spark is dead once the clock reaches this
    double sleptAt_ = 0;              // game time the system fell asleep at
    std::uint64_t steppedFrame_ = 0;  // frame a wake-up caught the clock up to
    // May still hold sparks that died since the last look; every reader settles first.
    mutable std::vector<Spark> sparks_;

  public:
    // Read when particles are born, next to each other.
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    Color startColor;
    float shapeRadius = 1;
    float shapeAngle = 25;  // cone half angle, degrees; the cone opens along local +z

  private:
    std::uint64_t rng_ = 0;
    float leanAngle_ = -1;  // cone angle the cached tangent belongs to
    float lean_ = 0;

  public:
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    bool playOnAwake = true;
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
    [[nodiscard]] bool IsAlive() const;
    [[nodiscard]] int particleCount() const;
    // Live particles as of now, rebuilt by each call; a dead one's slot is taken by the last,
    // so the order is not emission order.
    [[nodiscard]] const std::vector<Particle>& particles() const;
    // Seconds into the current cycle (after the start delay).
    [[nodiscard]] float time() const;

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
    void Step(float dt);
    // The system's seconds since it fell asleep (0 awake), and its clock with them.
    [[nodiscard]] float SleptFor() const;
    [[nodiscard]] float Now() const { return asleep_ ? clock_ + SleptFor() : clock_; }
    // Catches a sleeping system up and puts it back in the update loop: a control call
    // changes what happens next.
    void Rouse();
    // Out of the update loop until the next thing that changes it, when that is frames away.
    void SleepUntilNextEvent(float frameDt);
    [[nodiscard]] float NextEventIn() const;
    // The dead leave when one is due.
    void Settle() const {
        if (!sparks_.empty() && Now() >= nextDeath_) Cull();
    }
    void Cull() const;
    // Moves the clock back to zero, so ages of a system that never empties keep their precision.
    void Rebase();
    // The pull in the particles' own space, per second squared.
    [[nodiscard]] Vec3 Gravity() const;
    void EmitOverTime(float dt);
    void EmitOverInterval(float from, float to);
    void Birth(int count);
    void Reserve(int count);

    mutable std::vector<Particle> view_;
    TextureRef textureRef_;
};

}  // namespace engine
