// Reading wide stored records, against nlohmann's own order-keeping parser; and the cost of a
// level-end backup, against an ordinary frame commit.

#include "platform/Json.h"
#include "platform/KeyValueStore.h"

#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string WideObject(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"count\":5}";
    return text;
}

// Members per second: flat across sizes when reading is linear in the record's size.
void BM_ParseWideObject(benchmark::State& state) {
    const std::string text = WideObject(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::ParseJson(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseWideObject)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

// The baseline: what reading cost before, one scan of the members per member.
void BM_ParseWideObjectOrderedMapBaseline(benchmark::State& state) {
    const std::string text = WideObject(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::Json::parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseWideObjectOrderedMapBaseline)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);

struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "md-bench-records-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A save of a level-11 player: about a hundred keys, a few of them records.
std::unique_ptr<platform::KeyValueStore> TypicalSave(const Scratch& dir) {
    auto store = platform::OpenSqliteStore((dir.path / "save.db").string());
    for (int i = 0; i < 90; ++i)
        store->SetString("TOWER_DATA_KEY" + std::to_string(4096 + i),
                         R"({"star":1,"debrisNum":3,"isNew":false,"isAttack":true})");
    store->Flush();
    return store;
}

// A frame of five writes and a backup, against the same frame alone (the baseline).
void BM_LevelEndFrameWithBackup(benchmark::State& state) {
    Scratch dir;
    auto store = TypicalSave(dir);
    const bool backup = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 5; ++k) store->SetInt("Platform" + std::to_string(k), ++i);
        if (backup) store->RequestBackup();
        store->CommitFrame();
    }
    state.SetLabel(backup ? "with backup" : "baseline frame");
}
BENCHMARK(BM_LevelEndFrameWithBackup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
