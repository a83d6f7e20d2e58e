// Animation::Update over many animated objects shaped like the battle's: enemies looping a
// walk clip on their "Body" child, towers' looks playing short action clips with an event,
// and dying enemies fading their body (tint and sprite swaps). Compared in the same run with
// sampling the same clips through AnimationClip::Sample, which looks every path up each time.
// The Cold runs evict the caches between frames, as the rest of a battle frame does: there
// the memory an object's animation reads costs more than the sampling.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Clock.h"
#include "platform/Json.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The parse result is dereferenced unchecked, so `text` must be valid JSON.
std::shared_ptr<engine::AnimationClip> Clip(const char* text) {
    auto json = platform::ParseJson(text);
    return engine::AnimationClip::FromJson(*json, "bench");
}

// The lightest clip: one position curve on a child, which lifts the body by 0.05 and lowers it
// again within 0.6 seconds.
const char* const kRun = R"({"name": "run", "length": 0.6, "wrapMode": "Loop", "curves": [
    {"path": "Body", "property": "localPosition", "keys": [
        {"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 0.05, 0]}, {"time": 0.6, "value": [0, 0, 0]}]}]})";

// Its curve names no path, unlike those of the other two clips, and its event falls due once per
// 0.3 second loop, so event handling is measured as well.
const char* const kShoot = R"({"name": "shoot", "length": 0.3, "wrapMode": "Loop", "curves": [
    {"property": "localScale", "keys": [
        {"time": 0, "value": [1, 1, 1]}, {"time": 0.08, "value": [0.9, 0.9, 0.9]}, {"time": 0.3, "value": [1, 1, 1]}]}],
    "events": [{"time": 0.08, "function": "Fire"}]})";

// PingPong keeps the fade running back and forth, so there is still work to do however many
// iterations the benchmark takes.
const char* const kDead = R"({"name": "dead", "length": 0.8, "wrapMode": "PingPong", "curves": [
    {"path": "Body", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.8, "value": [1.2, 0.2, 1]}]},
    {"path": "Body", "property": "alpha", "keys": [{"time": 0, "value": [1]}, {"time": 0.8, "value": [0]}]}],
    "sprites": [{"path": "Body", "keys": [{"time": 0, "sprite": "a.png"}, {"time": 0.4, "sprite": "b.png"}]}]})";

enum class Kind { Walk, Shoot, Die };

// A world of `count` objects that share one clip, ready to be updated. Each is a small hierarchy
// of seven objects counting its root, so a count of 300 makes 2100 objects.
struct Scene {
    explicit Scene(Kind kind, int count) {
        // Keeps messages below warning level out of the benchmark's output.
        platform::SetStderrLevel(platform::LogLevel::Warning);
        engine::WorldConfig cfg;
        cfg.store = store.get();
        cfg.clock = &clock;
        world = std::make_unique<engine::World>(cfg);
        clip = Clip(kind == Kind::Walk ? kRun : kind == Kind::Shoot ? kShoot : kDead);
        // Start times rise by 0.01 seconds: 300 objects span 600 to 602.99, about five loops of
        // the walk clip, so the poses are spread over the whole cycle.
        for (int i = 0; i < count; ++i) {
            engine::GameObject& root = world->CreateObject("Enemy");
            world->CreateObject("Shadow", &root.transform()).AddComponent<engine::SpriteRenderer>();
            world->CreateObject("Body", &root.transform()).AddComponent<engine::SpriteRenderer>();
            engine::GameObject& bar = world->CreateObject("HpBar", &root.transform());
            world->CreateObject("Back", &bar.transform());
            world->CreateObject("Fill", &bar.transform());
            world->CreateObject("AimPoint", &root.transform());
            auto& anim = root.AddComponent<engine::Animation>();
            anim.AddClip(clip);
            anim.Play(clip->name);
            // Ten minutes into the battle, staggered so the objects are not in step.
            anim.GetState(clip->name)->time = 600.0f + 0.01f * static_cast<float>(i);
            roots.push_back(&root);
            animations.push_back(&anim);
        }
        world->Step(kFrame);  // Start runs once, outside the measurement
    }

    // The world is given pointers to the store and the clock. Both are declared before it, so they
    // exist when the constructor body builds it and are destroyed after it.
    std::unique_ptr<platform::KeyValueStore> store = platform::MakeMemoryStore();
    platform::FixedClock clock{{2024, 5, 1, 12, 0, 0}};
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::AnimationClip> clip;
    // Plain pointers to objects the world owns, valid as long as `world` lives.
    std::vector<engine::GameObject*> roots;
    std::vector<engine::Animation*> animations;
};

// Walks a buffer larger than the caches; manual time leaves it out.
void Evict(std::vector<std::byte>& junk) {
    // One write per 64 bytes, a common cache line size, makes 524288 writes over the 32 MiB
    // buffer. The sum goes through unsigned because std::byte has no addition.
    for (size_t i = 0; i < junk.size(); i += 64)
        junk[i] = static_cast<std::byte>(static_cast<unsigned>(junk[i]) + 1);
    benchmark::ClobberMemory();
}

// Times `frame` alone, after the caches have been evicted. The measured span counts only for
// benchmarks registered with UseManualTime; without it the eviction would be part of the result.
template <class Frame>
void TimeCold(benchmark::State& state, Frame frame) {
    std::vector<std::byte> junk(32u << 20);
    for (auto _ : state) {
        Evict(junk);
        const auto start = std::chrono::steady_clock::now();
        frame();
        // Comes before the second clock reading, so that the frame's pending memory writes are
        // treated as done within the timed span.
        benchmark::ClobberMemory();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // One item is one animated object, so the reported rate is objects per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AnimationWalkCold(benchmark::State& state) {
    Scene scene(Kind::Walk, static_cast<int>(state.range(0)));
    TimeCold(state, [&] {
        // Calls the components directly instead of stepping the world, which keeps the rest of a
        // world frame out of the time.
        for (engine::Animation* a : scene.animations) a->Update();
    });
}

void BM_UncachedSampleWalkCold(benchmark::State& state) {
    Scene scene(Kind::Walk, static_cast<int>(state.range(0)));
    std::vector<float> times;
    // Copies the times the components have reached, so the uncached run starts from the same
    // staggered poses as the cached one.
    for (engine::Animation* a : scene.animations) times.push_back(a->GetState(scene.clip->name)->time);
    TimeCold(state, [&] {
        for (size_t i = 0; i < scene.roots.size(); ++i) {
            times[i] += kFrame;
            // LocalTime folds the running time into the clip's own length. Events are not fired
            // here, as the walk clip has none.
            scene.clip->Sample(*scene.roots[i], scene.clip->LocalTime(times[i]));
        }
    });
}

// The warm counterpart of TimeCold: nothing is evicted between frames, so the library's own timing
// of the loop is enough.
void Run(benchmark::State& state, Kind kind) {
    Scene scene(kind, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (engine::Animation* a : scene.animations) a->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same poses through the path-looking-up entry points, time advanced by hand.
void RunUncached(benchmark::State& state, Kind kind) {
    Scene scene(kind, static_cast<int>(state.range(0)));
    std::vector<float> times;
    for (engine::Animation* a : scene.animations) times.push_back(a->GetState(scene.clip->name)->time);
    for (auto _ : state) {
        for (size_t i = 0; i < scene.roots.size(); ++i) {
            // The time before the step is kept because FireEvents needs both ends of the interval
            // to find the events it crossed.
            const float from = times[i];
            times[i] += kFrame;
            scene.clip->Sample(*scene.roots[i], scene.clip->LocalTime(times[i]));
            scene.clip->FireEvents(*scene.roots[i], from, times[i], scene.clip->wrapMode);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AnimationWalk(benchmark::State& state) {
    Run(state, Kind::Walk);
}
void BM_AnimationShoot(benchmark::State& state) {
    Run(state, Kind::Shoot);
}
void BM_AnimationDie(benchmark::State& state) {
    Run(state, Kind::Die);
}
void BM_UncachedSampleWalk(benchmark::State& state) {
    RunUncached(state, Kind::Walk);
}
void BM_UncachedSampleShoot(benchmark::State& state) {
    RunUncached(state, Kind::Shoot);
}
void BM_UncachedSampleDie(benchmark::State& state) {
    RunUncached(state, Kind::Die);
}

// Each cached run is followed by its uncached twin with the same object count, so neighbouring
// lines of the output compare directly.
BENCHMARK(BM_AnimationWalk)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UncachedSampleWalk)->Arg(300)->Unit(benchmark::kMicrosecond);
// TimeCold reports its time by hand, so both cold runs need UseManualTime.
BENCHMARK(BM_AnimationWalkCold)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UncachedSampleWalkCold)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
// Tower looks are measured at 30 objects against 300 for enemies; compare the two by items per
// second, not by time per iteration.
BENCHMARK(BM_AnimationShoot)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UncachedSampleShoot)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationDie)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UncachedSampleDie)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, which has to be at global scope and so stands outside the unnamed namespace.
BENCHMARK_MAIN();
