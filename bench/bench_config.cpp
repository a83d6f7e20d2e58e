// Loading every shipped configuration table through the game's loader in a fresh world, as a
// start of the game does (goal: under 50 ms), against a baseline that only reads and parses
// the same files as untyped JSON, and an empty world for scale.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 50.0;

// The files ConfigMgr::Load reads, in its order (level and box records come from several files).
const char* const kTableFiles[] = {
    "CfgConstant",
    "CfgLanguage",
    "CfgCheckPoint",
    "CfgGameLevel",
    "CfgGameLevelBatch",
    "CfgGameSpecialLevel",
    "CfgGameCardLevel",
    "CfgBox",
    "CfgBoxTech",
    "CfgBoxCard",
    "CfgSkill",
    "CfgTower",
    "CfgTimeItem",
    "CfgNumberOfItem",
    "CfgToolCard",
    "CfgCurrency",
    "CfgTechnologyStatic",
    "CfgStore",
    "CfgEnemy",
    "CfgTechnologySlot",
    "CfgActivity",
    "CfgDailyTask",
    "CfgDailyAward",
    "CfgAchievement",
};
constexpr int kTableCount = static_cast<int>(std::size(kTableFiles));

// A fresh world over the shipped data, current while it lives.
struct FreshWorld {
    std::unique_ptr<platform::KeyValueStore> store = platform::MakeMemoryStore();
    platform::FixedClock clock{platform::DateTime{2024, 3, 1, 12, 0, 0}};
    engine::World world{engine::WorldConfig{.dataDir = MD_DATA_DIR, .store = store.get(), .clock = &clock}};
    game::WorldScope scope{world};
};

// One start's worth of table loading; the failed-table count is checked by the caller.
std::size_t LoadAllTables() {
    FreshWorld fresh;
    game::ConfigMgr* cfg = game::ConfigMgr::Instance();  // resolving it loads every table
    benchmark::DoNotOptimize(cfg->towers.mDataMap.size());
    return cfg->failedTables().size();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The baseline: the same 24 files read and parsed, nothing typed, no world.
void ParseAllTablesUntyped() {
    for (const char* name : kTableFiles) {
        const std::string text = ReadFile(std::string(MD_DATA_DIR) + "/Configs/" + name + ".json");
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(doc.size());
    }
}

// The final run's figures of each benchmark, printed side by side after all of them.
double lastLoadMs = 0;
double lastBaselineMs = 0;

double MsPerIteration(Clock::time_point start, const benchmark::State& state) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
           static_cast<double>(state.iterations());
}

void BM_LoadAllTablesInAFreshWorld(benchmark::State& state) {
    platform::SetStderrLevel(platform::LogLevel::Warning);
    std::size_t failed = LoadAllTables();  // first run outside the measurement: file cache
    if (failed != 0) {
        state.SkipWithError("some shipped tables do not load");
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) failed += LoadAllTables();
    lastLoadMs = MsPerIteration(start, state);
    state.counters["tables"] = kTableCount;
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["load_ms"] = lastLoadMs;
    state.counters["goal_ms"] = kGoalMs;
}
BENCHMARK(BM_LoadAllTablesInAFreshWorld)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The baseline on its own.
void BM_BaselineParseTablesUntyped(benchmark::State& state) {
    ParseAllTablesUntyped();  // file cache
    const auto start = Clock::now();
    for (auto _ : state) ParseAllTablesUntyped();
    lastBaselineMs = MsPerIteration(start, state);
    state.counters["tables"] = kTableCount;
}
BENCHMARK(BM_BaselineParseTablesUntyped)->Unit(benchmark::kMillisecond);

// For scale: what a fresh world costs before any table is read.
void BM_EmptyWorld(benchmark::State& state) {
    for (auto _ : state) {
        FreshWorld fresh;
        benchmark::DoNotOptimize(&fresh.world);
    }
}
BENCHMARK(BM_EmptyWorld)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (lastLoadMs > 0)
        std::printf("all %d tables in a fresh world: %.2f ms per load (goal < %.0f ms: %s)\n", kTableCount,
                    lastLoadMs, kGoalMs, lastLoadMs < kGoalMs ? "met" : "MISSED");
    if (lastLoadMs > 0 && lastBaselineMs > 0)
        std::printf("untyped read and parse of the same files: %.2f ms; loader / baseline = %.2f\n",
                    lastBaselineMs, lastLoadMs / lastBaselineMs);
    return 0;
}
