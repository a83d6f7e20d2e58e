#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Backend.h"
#include "engine/render/Camera.h"
#include "platform/Random.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxCyclesPerStep = 16;         // a long hitch replays at most this many loop cycles
constexpr int kFirstReserve = 256;            // most particles a system makes room for before it needs them
constexpr int kMaxEmitPerInterval = 1 << 20;  // most the rate makes at once, far above any cap
constexpr float kRebaseAfter = 256;  // seconds of clock before a system that never empties restarts it

MinMax ReadMinMax(ComponentReader& reader, std::string_view key, MinMax fallback) {
    const platform::Json& v = reader.Json(key);
    if (v.is_null()) return fallback;
    float a = 0;
    float b = 0;
    if (platform::JsonToFloat(v, a)) return {a};
    if (v.is_array() && v.size() == 2 && platform::JsonToFloat(v[0], a) && platform::JsonToFloat(v[1], b))
        return {std::min(a, b), std::max(a, b)};
    reader.Error(key, "expected a number or [min, max]");
    return fallback;
}

}  // namespace

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& ps) { ps.StopSelf(clear); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.Rouse();
        if (ps.playing_ || ps.particleCount() > 0) ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.Rouse();
        ps.sparks_.clear();
    });
}

bool ParticleSystem::IsAlive() const {
    if (emitting_) return true;
    Settle();
    return !sparks_.empty();
}

int ParticleSystem::particleCount() const {
    Settle();
    return static_cast<int>(sparks_.size());
}

float ParticleSystem::time() const {
    if (!asleep_) return cycleTime_;
    float slept = SleptFor();
    if (delayElapsed_ < startDelay) slept -= startDelay - delayElapsed_;
    return slept > 0 ? std::min(cycleTime_ + slept, std::max(duration, 1e-3f)) : cycleTime_;
}

float ParticleSystem::SleptFor() const {
    if (!asleep_) return 0;
    return static_cast<float>(world().time().time - sleptAt_) * std::max(0.0f, simulationSpeed);
}

void ParticleSystem::Rouse() {
    if (asleep_) {
        const float slept = SleptFor();
        asleep_ = false;
        steppedFrame_ = world().time().frameCount;
        if (slept > 0) Step(slept);
    }
    WakeUpdate();
}

void ParticleSystem::PlaySelf() {
    Rouse();
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    seeded_ = false;
    delayElapsed_ = 0;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::StopSelf(bool clear) {
    Rouse();
    playing_ = false;
    paused_ = false;
    emitting_ = false;
    if (clear) sparks_.clear();
}

namespace {

// SplitMix64: an add and two multiplies a draw, and every bit of it is usable, so one draw
// gives two 24-bit fractions. Far cheaper than asking the world's Mersenne twister per value.
class Draws {
  public:
    explicit Draws(std::uint64_t state) : state_(state) {}
    [[nodiscard]] std::uint64_t state() const { return state_; }

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Two fractions in [0, 1) from one draw.
    void Units(float& a, float& b) {
        const std::uint64_t bits = Next();
        a = static_cast<float>(bits >> 40) * kUnit;
        b = static_cast<float>((bits >> 16) & 0xFFFFFFu) * kUnit;
    }
    float Unit() { return static_cast<float>(Next() >> 40) * kUnit; }
    float Pick(MinMax range) {
        if (range.max <= range.min) return range.min;
        return std::min(range.max, range.min + (range.max - range.min) * Unit());
    }
    // A point of the unit disc, uniform: a pair in the square, the corners rejected.
    bool Disc(float& a, float& b) {
        for (int i = 0; i < 16; ++i) {
            Units(a, b);
            a = 2 * a - 1;
            b = 2 * b - 1;
            if (a * a + b * b <= 1) return true;
        }
        a = b = 0;
        return false;
    }
    // A uniform direction from a point of the disc (Marsaglia).
    Vec3 Direction() {
        float a = 0;
        float b = 0;
        if (!Disc(a, b)) return Vec3::Forward();
        const float s = a * a + b * b;
        const float k = 2 * std::sqrt(1 - s);
        return {a * k, b * k, 1 - 2 * s};
    }
    // Distributed as the cube root of a fraction (the radius of a uniform point in the ball):
    // the largest of three fractions, P(max <= x) = x^3, without a cube root.
    float CubeRootOfUnit() {
        float a = 0;
        float b = 0;
        Units(a, b);
        return std::max({a, b, Unit()});
    }

  private:
    static constexpr float kUnit = 1.0f / 16777216.0f;
    std::uint64_t state_;
};

// One draw of the world's generator starts a system's stream: a fixed world seed replays it.
std::uint64_t SeedFrom(platform::Random& random) {
    const auto bits = static_cast<std::uint32_t>(random.RandomInt(INT32_MIN, INT32_MAX));
    Draws mix(bits);
    return mix.Next();
}

}  // namespace

void ParticleSystem::Reserve(int count) {
    // Room for the usual crowd at once rather than growing through small steps; a huge or
    // nonsense rate still grows as it goes.
    float expected = std::max(0.0f, rateOverTime) * std::max(startLifetime.max, 0.0f) + 1;
    for (const ParticleBurst& b : bursts) expected += static_cast<float>(b.count);
    const float cap = static_cast<float>(std::clamp(maxParticles, 0, kFirstReserve));
    if (!(expected < cap)) expected = cap;
    sparks_.reserve(std::max(static_cast<std::size_t>(expected), static_cast<std::size_t>(count)));
}

namespace {

// A little before birth + lifetime: the clock may pass it a rounding early, never late, so a
// spark is never kept past its death; the death test itself is exact.
float DeathBound(float born, float lifetime) {
    const float end = born + lifetime;
    return end - 1e-5f * (std::fabs(end) + 1);
}

}  // namespace

void ParticleSystem::Emit(int count) {
    Rouse();
    Birth(count);
}

void ParticleSystem::Birth(int count) {
    Settle();
    const int room = std::max(0, maxParticles) - static_cast<int>(sparks_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    if (!seeded_) {
        rng_ = SeedFrom(world().random());
        seeded_ = true;
    }
    if (sparks_.capacity() == 0) Reserve(count);
    if (sparks_.empty()) {
        // Nothing alive measures from the clock: restart it so ages stay precise.
        clock_ = 0;
        nextDeath_ = std::numeric_limits<float>::infinity();
        lastDeath_ = 0;
    }
    const bool inWorld = simulationSpace == SimulationSpace::World;
    Vec3 origin;
    Quat rot;
    Vec3 scale = Vec3::One();
    if (inWorld) {
        const Transform& t = transform();
        origin = t.position();
        rot = t.rotation();
        scale = t.lossyScale();
    }
    if (shape == ParticleShape::Cone && shapeAngle != leanAngle_) {
        leanAngle_ = shapeAngle;
        lean_ = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
    }
    const ParticleShape form = shape;
    const float radius = shapeRadius;
    const float lean = lean_;
    const MinMax lifetime = startLifetime;
    const MinMax size = startSize;
    const MinMax speed = startSpeed;
    const Color color = startColor;
    const float born = clock_;
    float nextDeath = nextDeath_;
    float lastDeath = lastDeath_;
    const std::size_t first = sparks_.size();
    sparks_.resize(first + static_cast<std::size_t>(count));
    Spark* out = sparks_.data() + first;
    Draws rng(rng_);
    for (int n = 0; n < count; ++n) {
        Vec3 pos;
        Vec3 dir;
        switch (form) {
            case ParticleShape::Point:
                dir = rng.Direction();
                break;
            case ParticleShape::Sphere:
                dir = rng.Direction();
                pos = dir * (rng.CubeRootOfUnit() * radius);
                break;
            case ParticleShape::Cone: {
                // A point of the base disc; the farther out, the more the direction leans.
                float x = 0;
                float y = 0;
                rng.Disc(x, y);
                pos = Vec3{x, y, 0} * radius;
                dir = Vec3{x * lean, y * lean, 1}.Normalized();
                break;
            }
        }
        Spark& s = out[n];
        s.born = born;
        s.lifetime = std::max(1e-4f, rng.Pick(lifetime));
        s.size = rng.Pick(size);
        s.color = color;
        const float v = rng.Pick(speed);
        if (inWorld) {
            s.origin = origin + rot * Scale(scale, pos);
            s.velocity = (rot * dir) * v;
        } else {
            s.origin = pos;
            s.velocity = dir * v;
        }
        nextDeath = std::min(nextDeath, DeathBound(born, s.lifetime));
        lastDeath = std::max(lastDeath, born + s.lifetime);
    }
    nextDeath_ = nextDeath;
    lastDeath_ = lastDeath;
    rng_ = rng.state();
}

void ParticleSystem::EmitOverInterval(float from, float to) {
    emitCarry_ += (to - from) * std::max(0.0f, rateOverTime);
    if (emitCarry_ >= 1) {
        const float whole = std::floor(emitCarry_);
        emitCarry_ -= whole;
        // Capped before the cast: a nonsense rate must not overflow the count.
        Birth(whole < static_cast<float>(kMaxEmitPerInterval) ? static_cast<int>(whole)
                                                              : kMaxEmitPerInterval);
    }
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Birth(b.count);
}

void ParticleSystem::Cull() const {
    // A dead spark's slot takes the last one, which is tested in its turn: one pass, no
    // shifting, and the same order for the same history.
    Spark* data = sparks_.data();
    std::size_t n = sparks_.size();
    const float now = Now();
    float nextDeath = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < n;) {
        const Spark& s = data[i];
        if (now - s.born >= s.lifetime) {
            data[i] = data[--n];
            continue;
        }
        nextDeath = std::min(nextDeath, DeathBound(s.born, s.lifetime));
        ++i;
    }
    sparks_.resize(n);
    nextDeath_ = nextDeath;
}

void ParticleSystem::Rebase() {
    Settle();
    for (Spark& s : sparks_) s.born -= clock_;
    nextDeath_ -= clock_;
    lastDeath_ -= clock_;
    clock_ = 0;
}

Vec3 ParticleSystem::Gravity() const {
    const Vec3 g{0, -kGravity * gravityModifier, 0};
    if (simulationSpace == SimulationSpace::World) return g;
    return transform().rotation().Inverse() * g;
}

const std::vector<Particle>& ParticleSystem::particles() const {
    Settle();
    view_.resize(sparks_.size());
    const bool falls = gravityModifier != 0;
    const Vec3 g = falls ? Gravity() : Vec3{};
    const float now = Now();
    for (std::size_t i = 0; i < sparks_.size(); ++i) {
        const Spark& s = sparks_[i];
        Particle& p = view_[i];
        p.age = now - s.born;
        p.position = s.origin + s.velocity * p.age;
        if (falls) p.position += g * 0.5f * (p.age * p.age);
        p.velocity = s.velocity + g * p.age;
        p.lifetime = s.lifetime;
        p.size = s.size;
        p.color = s.color;
    }
    return view_;
}

void ParticleSystem::EmitOverTime(float dt) {
    float remaining = dt;
    if (delayElapsed_ < startDelay) {
        const float wait = startDelay - delayElapsed_;
        delayElapsed_ += std::min(wait, remaining);
        remaining -= wait;
        if (!(remaining > 0)) return;
    }
    const float cycle = std::max(duration, 1e-3f);
    float from = cycleTime_;
    float to = cycleTime_ + remaining;
    if (to < cycle) {
        // The usual frame: inside one cycle.
        EmitOverInterval(from, to);
        cycleTime_ = to;
        return;
    }
    for (int i = 0; to >= cycle && emitting_ && i < kMaxCyclesPerStep; ++i) {
        EmitOverInterval(from, cycle);
        to -= cycle;
        from = 0;
        if (!loop) emitting_ = false;
    }
    if (emitting_) {
        to = std::min(to, cycle);
        EmitOverInterval(from, to);
        cycleTime_ = to;
    } else {
        cycleTime_ = cycle;
    }
}

void ParticleSystem::Step(float dt) {
    if (!sparks_.empty()) {
        clock_ += dt;
        if (clock_ > kRebaseAfter) Rebase();
    }
    if (emitting_) {
        EmitOverTime(dt);
        if (emitting_) return;
    }
    // A finished one-shot system stops once its last particle is gone.
    if (playing_ && particleCount() == 0) playing_ = false;
}

void ParticleSystem::Simulate(float dt) {
    Rouse();
    if (paused_ || !(dt > 0)) return;
    Step(dt);
}

float ParticleSystem::NextEventIn() const {
    float due = std::numeric_limits<float>::infinity();
    if (!sparks_.empty()) due = std::min(lastDeath_, kRebaseAfter) - clock_;
    if (!playing_ || !emitting_) return due;
    if (delayElapsed_ < startDelay) return std::min(due, startDelay - delayElapsed_);
    due = std::min(due, std::max(duration, 1e-3f) - cycleTime_);
    if (rateOverTime > 0) due = std::min(due, (1 - emitCarry_) / rateOverTime);
    for (const ParticleBurst& b : bursts)
        if (b.time >= cycleTime_) due = std::min(due, b.time - cycleTime_);
    return due;
}

void ParticleSystem::SleepUntilNextEvent(float frameDt) {
    if (unscaledTime || !(frameDt > 0)) return;
    const float due = NextEventIn();
    // Waking costs about what an update does: only worth it when the next event is frames away.
    if (!(due > 2 * frameDt)) return;
    const double now = world().time().time;
    asleep_ = true;
    sleptAt_ = now;
    SleepUpdateUntil(now + static_cast<double>(due) / std::max(0.0f, simulationSpeed));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    StopSelf(true);
}

void ParticleSystem::Update() {
    if (paused_ || (!playing_ && sparks_.empty())) {
        // Stopped and empty, or paused: nothing moves until a control call wakes it.
        asleep_ = false;
        SleepUpdateUntil(std::numeric_limits<double>::infinity());
        return;
    }
    // The emission settings past the first two lines are read in a moment: ask for them
    // while the first line of the state is on its way.
    __builtin_prefetch(&bursts);
    const Time& clock = world().time();
    const float frameDt =
        (unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime) * std::max(0.0f, simulationSpeed);
    float dt = frameDt;
    if (asleep_) {
        // Woken by the loop: the frames slept through, this one included.
        dt = SleptFor();
        asleep_ = false;
    } else if (steppedFrame_ == clock.frameCount) {
        dt = 0;  // a control call this frame has already caught the clock up to now
    }
    if (!(dt > 0)) return;
    Step(dt);
    SleepUntilNextEvent(frameDt);
}

void ParticleSystem::Draw(DrawList& list) {
    if (sparks_.empty()) return;
    // Here even without a camera: drawing is where the dead usually leave.
    Settle();
    if (sparks_.empty()) return;
    const Camera* cam = world().mainCamera();
    if (!cam) return;
    // Everything but the particle itself is the same for the whole system.
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const int tex = textureRef_.Get(world(), texture);
    const bool local = simulationSpace == SimulationSpace::Local;
    const Vec3 origin = local ? t.position() : Vec3{};
    const Quat rot = local ? t.rotation() : Quat{};
    const float nearClip = cam->nearClip;
    const float sizeFrom = sizeOverLifetimeStart;
    const float sizeTo = sizeOverLifetimeEnd;
    const Color colorFrom = colorOverLifetimeStart;
    const Color colorTo = colorOverLifetimeEnd;
    const int sorting = sortingOrder;
    const float now = Now();
    const bool falls = gravityModifier != 0;
    const Vec3 halfG = falls ? Gravity() * 0.5f : Vec3{};

    // Copying a filled-in command is cheaper than building each from scratch.
    DrawCommand cmd;
    cmd.kind = tex >= 0 ? DrawKind::Sprite : DrawKind::Circle;
    cmd.group = 0;
    cmd.texture = tex;
    for (const Spark& p : sparks_) {
        // The same placement as particles() gives.
        const float age = now - p.born;
        Vec3 at = p.origin + p.velocity * age;
        if (falls) at += halfG * (age * age);
        const Vec3 worldPos = local ? origin + rot * Scale(s, at) : at;
        const Vec3 sp = cam->WorldToScreenPoint(worldPos);
        if (sp.z < nearClip) continue;
        const float life = Clamp01(age / p.lifetime);
        const float size = p.size * Lerp(sizeFrom, sizeTo, life) * scale * cam->PixelsPerUnitAt(sp.z);
        if (size <= 0) continue;
        cmd.order = WorldDrawOrder(sp.z, sorting);
        cmd.rect = {sp.x - size * 0.5f, sp.y - size * 0.5f, size, size};
        cmd.color = p.color * Lerp(colorFrom, colorTo, life);
        list.Add(cmd);
    }
}

void ParticleSystem::Load(ComponentReader& reader) {
    duration = reader.Float("duration", duration);
    loop = reader.Bool("loop", loop);
    startDelay = reader.Float("startDelay", startDelay);
    startLifetime = ReadMinMax(reader, "startLifetime", startLifetime);
    startSpeed = ReadMinMax(reader, "startSpeed", startSpeed);
    startSize = ReadMinMax(reader, "startSize", startSize);
    startColor = reader.Color("startColor", startColor);
    gravityModifier = reader.Float("gravityModifier", gravityModifier);
    rateOverTime = reader.Float("rateOverTime", rateOverTime);
    const platform::Json& list = reader.Json("bursts");
    if (list.is_array()) {
        for (const auto& b : list) {
            ParticleBurst burst;
            const bool ok = b.is_object()
                                ? platform::JsonToFloat(b.value("time", platform::Json(0)), burst.time) &&
                                      platform::JsonToInt(b.value("count", platform::Json()), burst.count)
                                : b.is_array() && b.size() == 2 && platform::JsonToFloat(b[0], burst.time) &&
                                      platform::JsonToInt(b[1], burst.count);
            if (ok && burst.count >= 0)
                bursts.push_back(burst);
            else
                reader.Error("bursts", "a burst is {\"time\": t, \"count\": n}");
        }
    } else if (!list.is_null()) {
        reader.Error("bursts", "not a list");
    }
    shape = reader.Enum("shape", std::array<std::string_view, 3>{"Point", "Sphere", "Cone"}, shape);
    shapeRadius = reader.Float("shapeRadius", shapeRadius);
    shapeAngle = reader.Float("shapeAngle", shapeAngle);
    colorOverLifetimeStart = reader.Color("colorOverLifetimeStart", colorOverLifetimeStart);
    colorOverLifetimeEnd = reader.Color("colorOverLifetimeEnd", colorOverLifetimeEnd);
    sizeOverLifetimeStart = reader.Float("sizeOverLifetimeStart", sizeOverLifetimeStart);
    sizeOverLifetimeEnd = reader.Float("sizeOverLifetimeEnd", sizeOverLifetimeEnd);
    maxParticles = reader.Int("maxParticles", maxParticles);
    simulationSpace =
        reader.Enum("simulationSpace", std::array<std::string_view, 2>{"Local", "World"}, simulationSpace);
    playOnAwake = reader.Bool("playOnAwake", playOnAwake);
    simulationSpeed = reader.Float("simulationSpeed", simulationSpeed);
    unscaledTime = reader.Bool("unscaledTime", unscaledTime);
    texture = reader.String("texture", texture);
    sortingOrder = reader.Int("sortingOrder", sortingOrder);
}

}  // namespace engine
