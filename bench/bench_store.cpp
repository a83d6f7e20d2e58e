// The store's write path against a preferences file rewritten whole on every write.

#include "platform/KeyValueStore.h"
#include "platform/Paths.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPrefsKeys = 500;

// A scratch folder on the same disk as a real save, removed at exit.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "md-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    [[nodiscard]] std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

ScratchDir& Scratch() {
    static ScratchDir dir;
    return dir;
}

// The baseline: every write serialises all 500 "key=value" lines to a temporary file and
// renames it over the old one (no fsync), as a naive preferences file would.
class PrefsFile {
  public:
    explicit PrefsFile(std::string path) : path_(std::move(path)) {
        for (int i = 0; i < kPrefsKeys; ++i)
            values_["DAILY_TASK_DATA_KEY" + std::to_string(i)] = "{\"state\":1,\"curNum\":0}";
    }
    void SetInt(const std::string& key, int value) {
        values_[key] = std::to_string(value);
        text_.clear();
        for (const auto& [k, v] : values_) {
            text_ += k;
            text_ += '=';
            text_ += v;
            text_ += '\n';
        }
        platform::WriteTextFileAtomic(path_, text_);
    }

  private:
    std::string path_;
    std::map<std::string, std::string> values_;
    std::string text_;
};

double TimePerBaselineWriteNs() {
    static const double ns = [] {
        PrefsFile prefs(Scratch().File("prefs-ratio.txt"));
        constexpr int kWarmup = 20;
        constexpr int kWrites = 400;
        for (int i = 0; i < kWarmup; ++i) prefs.SetInt("CHECKPOINT_CUR_KEY", i);
        const auto start = Clock::now();
        for (int i = 0; i < kWrites; ++i) prefs.SetInt("CHECKPOINT_CUR_KEY", i);
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kWrites;
    }();
    return ns;
}

std::unique_ptr<platform::KeyValueStore> OpenStore(const std::string& name) {
    const std::string path = Scratch().File(name);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    auto store = platform::OpenSqliteStore(path);
    // A realistic save: a few hundred keys already there.
    for (int i = 0; i < kPrefsKeys; ++i)
        store->SetString("DAILY_TASK_DATA_KEY" + std::to_string(i), "{\"state\":1}");
    store->Flush();
    return store;
}

// (a) One key written as the game does inside frames: state.range(0) writes per CommitFrame.
// Time per write includes each frame's share of the commit.
void BM_SingleKeySetInt(benchmark::State& state) {
    auto store = OpenStore("single.db");
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto writesPerFrame = static_cast<int>(state.range(0));
    const double baselineNs = TimePerBaselineWriteNs();
    int value = 0;
    int inFrame = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        store->SetInt("CHECKPOINT_CUR_KEY", ++value);
        if (++inFrame == writesPerFrame) {
            store->CommitFrame();
            inFrame = 0;
        }
    }
    const double perWriteNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                              static_cast<double>(state.iterations());
    store->Flush();
    state.counters["write_ns"] = perWriteNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["baseline_ratio"] = baselineNs / perWriteNs;
}
BENCHMARK(BM_SingleKeySetInt)->Arg(16)->Arg(128)->Arg(4096)->Repetitions(5)->ReportAggregatesOnly(true);

// (b) The baseline on its own.
void BM_BaselinePrefsFileRewrite(benchmark::State& state) {
    PrefsFile prefs(Scratch().File("prefs.txt"));
    int value = 0;
    for (auto _ : state) prefs.SetInt("CHECKPOINT_CUR_KEY", ++value);
}
BENCHMARK(BM_BaselinePrefsFileRewrite)->Repetitions(5)->ReportAggregatesOnly(true);

// (c) The end of a typical frame: five keys written, then committed.
void BM_CommitFrameOfFiveWrites(benchmark::State& state) {
    auto store = OpenStore("frame.db");
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    static const std::string kKeys[] = {"CURRENCY_DATA_KEY8192", "Platform3", "Platform7",
                                        "DAILY_TASK_DATA_KEY2", "ACHIEVEMENT_DATA_KEY5"};
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : kKeys) store->SetInt(key, value);
        store->CommitFrame();
    }
    store->Flush();
}
BENCHMARK(BM_CommitFrameOfFiveWrites)->Repetitions(5)->ReportAggregatesOnly(true);

// For scale: a durable Save of one write (journal synced).
void BM_SaveOneWrite(benchmark::State& state) {
    auto store = OpenStore("save.db");
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        store->SetInt("teachStep", ++value);
        store->Save();
    }
    store->Flush();
}
BENCHMARK(BM_SaveOneWrite)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
