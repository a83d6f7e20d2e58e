/*
 * Simulates and draws one particle system. Each frame Update passes a scaled time step to
 * Simulate, which first ages and moves the live particles, then works out which part of the
 * emission cycle the step covers and has EmitOverInterval and Emit add new ones; Draw projects the
 * result through the main camera. The public controls reach one system or its whole subtree and
 * mostly just set playing_, paused_ and emitting_, which Simulate obeys. These differ: a stopped
 * or finished emitter can still hold live particles, and they go on moving until they die.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/ComponentReader.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/Random.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxCyclesPerStep = 16;  // a long hitch replays at most this many loop cycles
constexpr int kFirstReserve = 256;     // most particles a system makes room for before it needs them

// A pair may come in either order: [3, 1] is read as 1 to 3. A null value keeps the fallback
// silently, while a malformed one keeps it and reports an error.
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
        // An idle, empty system ignores the pause. If it took it, the next Play would only lift
        // the pause and return without starting anything.
        if (ps.playing_ || !ps.particles_.empty()) ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // Only the particles go; the flags and the cycle clock stay, so a playing system keeps
    // emitting.
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
    // Resuming only lifts the pause, so the delay, the cycle time and the fractional carry go on
    // from where they stood.
    if (paused_) {
        paused_ = false;
        return;
    }
    // playing_ stays true until a one-shot system's last particle is gone, so Play during that
    // tail does nothing; Stop first to restart.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    delayElapsed_ = 0;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::StopSelf(bool clear) {
    playing_ = false;
    // Simulate returns at once while paused, so a pause left standing here would freeze the
    // remaining particles instead of letting them finish.
    paused_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

// A range without width returns before touching the generator. Turning a constant into a real
// range therefore shifts all later draws from the same seed.
float ParticleSystem::Pick(MinMax range) const {
    if (range.max <= range.min) return range.min;
    return world().random().RandomFloat(range.min, range.max);
}

namespace {

// A uniform direction from two draws in the unit disc (Marsaglia): cheaper than rejecting
// points of a cube outside the ball, which takes almost six draws on average.
Vec3 RandomDirection(platform::Random& rng) {
    // A try lands in the disc with chance pi/4, about 0.785, so 16 misses in a row are practically
    // impossible; the bound just guarantees an end.
    for (int i = 0; i < 16; ++i) {
        const float a = rng.RandomFloat(-1, 1);
        const float b = rng.RandomFloat(-1, 1);
        const float s = a * a + b * b;
        if (s > 1) continue;
        const float k = 2 * std::sqrt(1 - s);
        // For a = 0.6, b = 0: s = 0.36 and k = 1.6, giving (0.96, 0, 0.28), which has length 1
        // without a normalizing step.
        return {a * k, b * k, 1 - 2 * s};
    }
    return Vec3::Forward();
}

}  // namespace

// Works whether or not the system is playing. Requests beyond the room left are dropped, not
// postponed: with 990 of 1000 alive, asking for 50 adds 10.
void ParticleSystem::Emit(int count) {
    const int room = std::max(0, maxParticles) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    platform::Random& rng = world().random();
    // World particles get the transform baked in once, at birth, so they stay behind when the
    // object moves. Local ones keep raw shape coordinates, and Draw applies the current transform.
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
    if (particles_.capacity() == 0) {
        // Room for the usual crowd at once rather than growing through small steps; a huge
        // or nonsense rate still grows as it goes.
        float expected = std::max(0.0f, rateOverTime) * std::max(startLifetime.max, 0.0f) + 1;
        for (const ParticleBurst& b : bursts) expected += static_cast<float>(b.count);
        const float cap = static_cast<float>(std::clamp(maxParticles, 0, kFirstReserve));
        // Written as a negation so that NaN also ends up at the cap; converting NaN or a huge
        // float to an integer would be undefined. The defaults, rate 10 and lifetime 5, give 51.
        if (!(expected < cap)) expected = cap;
        particles_.reserve(std::max(static_cast<std::size_t>(expected), static_cast<std::size_t>(count)));
    }
    // The tangent is recomputed only when the angle changes. The clamp to 89 degrees keeps it
    // finite, at about 57.
    if (shape == ParticleShape::Cone && shapeAngle != leanAngle_) {
        leanAngle_ = shapeAngle;
        lean_ = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
    }
    for (int n = 0; n < count; ++n) {
        Vec3 pos;
        Vec3 dir;
        switch (shape) {
            case ParticleShape::Point:
                dir = RandomDirection(rng);
                break;
            case ParticleShape::Sphere: {
                // Uniform in the ball: the radius goes as the cube root.
                dir = RandomDirection(rng);
                pos = dir * (std::cbrt(rng.RandomFloat(0, 1)) * shapeRadius);
                break;
            }
            case ParticleShape::Cone: {
                // A point of the base disc; the farther out, the more the direction leans.
                const float r = std::sqrt(rng.RandomFloat(0, 1));
                const float a = rng.RandomFloat(-kPi, kPi);
                const Vec3 u{r * std::cos(a), r * std::sin(a), 0};
                pos = u * shapeRadius;
                // u is still on the unit disc, so the lean does not depend on shapeRadius. At 25
                // degrees the rim leans by the full 25, half way out by about 13, and the centre
                // goes straight along +z.
                dir = Vec3{u.x * lean_, u.y * lean_, 1}.Normalized();
                break;
            }
        }
        Particle& p = particles_.emplace_back();
        // The floor keeps Draw's age / lifetime from dividing by zero. The order of the picks
        // (shape, lifetime, size, speed) is part of what a seed replays, so moving one changes the
        // effect.
        p.lifetime = std::max(1e-4f, Pick(startLifetime));
        p.size = Pick(startSize);
        p.color = startColor;
        const float speed = Pick(startSpeed);
        if (inWorld) {
            p.position = origin + rot * Scale(scale, pos);
            // Scale moves the starting point but not the speed. In local space Draw scales the
            // whole position, so there the distance travelled grows with the object.
            p.velocity = (rot * dir) * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
    }
}

// The carry saves fractions between steps: at rate 10 and steps of 0.016 s each adds 0.16, so the
// seventh reaches 1.12, emits one particle and keeps 0.12.
void ParticleSystem::EmitOverInterval(float from, float to) {
    emitCarry_ += (to - from) * std::max(0.0f, rateOverTime);
    const int n = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    // The interval includes from but not to, so a burst on the border of two steps fires once. One
    // timed at or after the cycle's end does not fire.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Advance(float dt) {
    if (particles_.empty()) return;
    Vec3 dv;
    const bool falls = gravityModifier != 0;
    if (falls) {
        Vec3 gravity{0, -kGravity * gravityModifier, 0};
        // Draw will rotate local particles into the world, so gravity is turned the opposite way
        // first and they still fall straight down.
        if (simulationSpace == SimulationSpace::Local) gravity = transform().rotation().Inverse() * gravity;
        dv = gravity * dt;
    }
    // A dead particle's slot takes the last one, which is advanced in its turn: one pass, no
    // shifting, and the same order for the same history.
    Particle* data = particles_.data();
    std::size_t n = particles_.size();
    for (std::size_t i = 0; i < n;) {
        Particle& p = data[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put so that the particle moved in is aged next. If the dead one is itself
            // the last, it is assigned to itself and the loop ends.
            p = data[--n];
            continue;
        }
        if (falls) p.velocity += dv;
        p.position += p.velocity * dt;
        ++i;
    }
    particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(n), particles_.end());
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Runs before emission, so particles born in this step are not aged by it and are first drawn
    // at age 0.
    Advance(dt);

    if (emitting_) {
        float remaining = dt;
        if (delayElapsed_ < startDelay) {
            const float wait = startDelay - delayElapsed_;
            delayElapsed_ += std::min(wait, remaining);
            // Time left after the delay goes to emission: with 0.01 s to wait and a step of 0.016,
            // 0.006 remains. A step shorter than the wait leaves it at zero or below, and nothing
            // is emitted.
            remaining -= wait;
        }
        if (remaining > 0) {
            const float cycle = std::max(duration, 1e-3f);
            float from = cycleTime_;
            float to = cycleTime_ + remaining;
            // Each turn closes one cycle. With a duration of 5, a time of 4.9 and 0.3 to go, this
            // emits for 4.9 to 5, and the code below emits for 0 to 0.2.
            for (int i = 0; to >= cycle && emitting_ && i < kMaxCyclesPerStep; ++i) {
                EmitOverInterval(from, cycle);
                to -= cycle;
                from = 0;
                if (!loop) emitting_ = false;
            }
            if (emitting_) {
                // After the limit of replayed cycles, more than a cycle may still be left; the
                // excess is dropped here.
                to = std::min(to, cycle);
                EmitOverInterval(from, to);
                cycleTime_ = to;
            } else {
                cycleTime_ = cycle;
            }
        }
    }
    // A finished one-shot system stops once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    // Starts only this system, since each one below it has its own playOnAwake.
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(true); }

void ParticleSystem::Update() {
    // Goes on after a stop for as long as particles are left.
    if (!playing_ && particles_.empty()) return;
    const Time& clock = world().time();
    const float dt = unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    // A negative speed counts as 0, which Simulate ignores, so the particles stand still.
    Simulate(dt * std::max(0.0f, simulationSpeed));
}

void ParticleSystem::Draw(DrawList& list) {
    if (particles_.empty()) return;
    const Camera* cam = world().mainCamera();
    if (!cam) return;
    // Everything but the particle itself is the same for the whole system.
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    // Billboards are square, so one factor must serve all axes: the largest, by magnitude, so that
    // a mirrored object at (-2, 1, 1) gives 2 and not a negative size.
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

    // Copying a filled-in command is cheaper than building each from scratch.
    DrawCommand cmd;
    cmd.kind = tex >= 0 ? DrawKind::Sprite : DrawKind::Circle;
    cmd.group = 0;
    cmd.texture = tex;
    for (const Particle& p : particles_) {
        const Vec3 worldPos = local ? origin + rot * Scale(s, p.position) : p.position;
        const Vec3 sp = cam->WorldToScreenPoint(worldPos);
        // Also drops what is behind the camera, where z is negative. The far plane is not tested
        // here.
        if (sp.z < nearClip) continue;
        const float life = Clamp01(p.age / p.lifetime);
        // A size of 2 shrinking from 1 to 0, a quarter through its life, at scale 1 and 50 pixels
        // per unit, comes to 2 * 0.75 * 50 = 75 pixels.
        const float size = p.size * Lerp(sizeFrom, sizeTo, life) * scale * cam->PixelsPerUnitAt(sp.z);
        if (size <= 0) continue;
        cmd.order = WorldDrawOrder(sp.z, sorting);
        cmd.rect = {sp.x - size * 0.5f, sp.y - size * 0.5f, size, size};
        cmd.color = p.color * Lerp(colorFrom, colorTo, life);
        list.Add(cmd);
    }
}

// Each field's current value is its own fallback, so the defaults live in the header alone. Bursts
// are appended to the list, not replaced.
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
            // Accepts {"time": 0.5, "count": 20} or the short form [0.5, 20]. In an object a
            // missing time means 0. A bad entry is reported and skipped while the others still
            // load.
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
    // The names stand in the order of the enum's values. A new shape also needs a case in Emit to
    // set its position and direction.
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
