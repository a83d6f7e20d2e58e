// One World::Step with 1,000 objects each carrying an updating component (goal: < 0.2 ms),
// against a baseline of the same Update calls made straight from a vector.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace {

constexpr int kObjects = 1000;

class Spinner final : public engine::Component {
  public:
    float angle = 0;
    void Update() override { angle += 90.0f * (1.0f / 60.0f); }
};

void BM_WorldStep(benchmark::State& state) {
    platform::SetStderrLevel(platform::LogLevel::Warning);
    auto store = platform::MakeMemoryStore();
    platform::FixedClock clock({2024, 5, 1, 12, 0, 0});
    engine::WorldConfig cfg;
    cfg.store = store.get();
    cfg.clock = &clock;
    engine::World world(cfg);
    engine::GameObject& root = world.CreateObject("Root");
    for (int i = 0; i < kObjects; ++i) {
        // Half the objects sit under a parent, as towers and enemies do.
        engine::GameObject& go = world.CreateObject("Obj", i % 2 ? &root.transform() : nullptr);
        go.AddComponent<Spinner>();
    }
    world.Step(1.0f / 60.0f);  // Start runs once, outside the measurement
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

void BM_BaselineUpdateLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<engine::Component>> components;
    for (int i = 0; i < kObjects; ++i) components.push_back(std::make_unique<Spinner>());
    for (auto _ : state) {
        for (auto& c : components) c->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineUpdateLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
