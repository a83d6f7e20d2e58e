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
        if (ps.playing_ || !ps.particles_.empty()) ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    delayElapsed_ = 0;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::StopSelf(bool clear) {
    playing_ = false;
    paused_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

float ParticleSystem::Pick(MinMax range) const {
    if (range.max <= range.min) return range.min;
    return world().random().RandomFloat(range.min, range.max);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    platform::Random& rng = world().random();
    Vec3 pos;
    Vec3 dir = Vec3::Forward();
    auto inUnitSphere = [&rng] {
        for (int i = 0; i < 16; ++i) {
            const Vec3 v{rng.RandomFloat(-1, 1), rng.RandomFloat(-1, 1), rng.RandomFloat(-1, 1)};
            if (v.SqrLength() <= 1) return v;
        }
        return Vec3{0, 0, 1};
    };
    switch (shape) {
        case ParticleShape::Point: {
            dir = inUnitSphere().Normalized();
            if (dir.SqrLength() == 0) dir = Vec3::Forward();
            break;
        }
        case ParticleShape::Sphere: {
            const Vec3 u = inUnitSphere();
            pos = u * shapeRadius;
            dir = u.Normalized();
            if (dir.SqrLength() == 0) dir = Vec3::Up();
            break;
        }
        case ParticleShape::Cone: {
            // A point of the base disc; the farther out, the more the direction leans.
            Vec3 u;
            for (int i = 0; i < 16; ++i) {
                u = {rng.RandomFloat(-1, 1), rng.RandomFloat(-1, 1), 0};
                if (u.SqrLength() <= 1) break;
            }
            pos = u * shapeRadius;
            const float lean = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
            dir = Vec3{u.x * lean, u.y * lean, 1}.Normalized();
            break;
        }
    }
    Particle p;
    p.lifetime = std::max(1e-4f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.color = startColor;
    const float speed = Pick(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOverInterval(float from, float to) {
    emitCarry_ += (to - from) * std::max(0.0f, rateOverTime);
    const int n = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    Vec3 gravity{0, -kGravity * gravityModifier, 0};
    if (simulationSpace == SimulationSpace::Local) gravity = transform().rotation().Inverse() * gravity;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float remaining = dt;
        if (delayElapsed_ < startDelay) {
            const float wait = startDelay - delayElapsed_;
            delayElapsed_ += std::min(wait, remaining);
            remaining -= wait;
        }
        if (remaining > 0) {
            const float cycle = std::max(duration, 1e-3f);
            float from = cycleTime_;
            float to = cycleTime_ + remaining;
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
    }
    // A finished one-shot system stops once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(true); }

void ParticleSystem::Update() {
    if (!playing_ && particles_.empty()) return;
    const Time& clock = world().time();
    const float dt = unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    Simulate(dt * std::max(0.0f, simulationSpeed));
}

void ParticleSystem::Draw(DrawList& list) {
    if (particles_.empty()) return;
    const Camera* cam = world().mainCamera();
    if (!cam) return;
    const Transform& t = transform();
    const Vec3 s = t.lossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const int tex = textureRef_.Get(world(), texture);
    for (const Particle& p : particles_) {
        const Vec3 worldPos = simulationSpace == SimulationSpace::World ? p.position : t.TransformPoint(p.position);
        const Vec3 sp = cam->WorldToScreenPoint(worldPos);
        if (sp.z < cam->nearClip) continue;
        const float life = Clamp01(p.age / p.lifetime);
        const float size = p.size * Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, life) * scale *
                           cam->PixelsPerUnitAt(sp.z);
        if (size <= 0) continue;
        DrawCommand cmd;
        cmd.kind = tex >= 0 ? DrawKind::Sprite : DrawKind::Circle;
        cmd.group = 0;
        cmd.order = WorldDrawOrder(sp.z, sortingOrder);
        cmd.rect = {sp.x - size * 0.5f, sp.y - size * 0.5f, size, size};
        cmd.color = p.color * Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, life);
        cmd.texture = tex;
        list.Add(std::move(cmd));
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
