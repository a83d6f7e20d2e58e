// HugeFloat add, multiply and display text against the same operations normalised and written
// through decimal text, in one run. The workloads are the ones bench/break_infinity/run.js gives
// break_infinity.js: the same generator, the same operands.

#include "foundation/HugeFloat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using game::HugeFloat;

// Number of operand pairs in a workload. One benchmark iteration walks all 4096 of them, so the
// reported time is for a whole pass and Done turns it into a rate per operation.
constexpr std::size_t kPairs = 4096;

// 32-bit linear congruential generator; run.js has the same one.
struct Lcg {
    std::uint32_t state;
    // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus; a signed or wider
    // state would give another sequence.
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
    // Dividing by 2^32 gives a value from 0 up to but not including 1, so the mantissas made from
    // it stay below 10.
    double Unit() { return Next() / 4294967296.0; }
};

struct Workload {
    std::vector<HugeFloat> a;
    std::vector<HugeFloat> b;
};

// Add: powers 0 to 20, so every alignment case (either side larger, negligible parts) occurs;
// one operand in eight negative. Multiply: powers -50 to 50.
Workload MakeWorkload(std::uint32_t seed, int powers, int lowest) {
    Lcg rng{seed};
    Workload w;
    for (std::size_t i = 0; i < kPairs; ++i) {
        // Each operand takes three draws in a fixed order: mantissa, power, sign. Side a is filled
        // before b. Changing the order or adding a draw shifts every later operand away from those
        // of run.js.
        for (auto* side : {&w.a, &w.b}) {
            double mantissa = 1.0 + 9.0 * rng.Unit();
            // Gives lowest to lowest + powers - 1: 101 and -50 yield -50 to 50. The remainder is
            // cast to int before lowest is added, since a negative lowest would wrap in unsigned
            // arithmetic.
            const int power = static_cast<int>(rng.Next() % static_cast<std::uint32_t>(powers)) + lowest;
            if ((rng.Next() & 7u) == 0) mantissa = -mantissa;
            side->emplace_back(mantissa, power);
        }
    }
    return w;
}

const Workload& AddWork() {
    static const Workload w = MakeWorkload(12345u, 21, 0);
    return w;
}

const Workload& MultiplyWork() {
    static const Workload w = MakeWorkload(67890u, 101, -50);
    return w;
}

// Display values: products reach every unit range up to "bz" and below "K".
const std::vector<HugeFloat>& TextWork() {
    // Built on first use and then shared. SameResults makes that first call before any benchmark
    // runs, so building the values is not timed.
    static const std::vector<HugeFloat> values = [] {
        const Workload& w = MultiplyWork();
        std::vector<HugeFloat> v;
        for (std::size_t i = 0; i < kPairs; ++i) {
            HugeFloat x = w.a[i] * w.b[i];
            // Folds the power into -4 to 185. The factors' powers sum to -100 or more, so adding
            // 100 keeps the left side of % from going negative. A power of 0 becomes 96, and 100
            // becomes 200 % 190 - 4 = 6.
            x.thePow = (x.thePow + 100) % 190 - 4;
            v.push_back(x);
        }
        return v;
    }();
    return values;
}

// Call after the timing loop, when iterations() holds the final count.
void Done(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPairs));
}

void BM_Add(benchmark::State& state) {
    const Workload& w = AddWork();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) {
            // Add changes its object in place, so each pair starts from a fresh copy. The text
            // form makes the same copy, which keeps the two loops comparable.
            HugeFloat r = w.a[i];
            r.Add(w.b[i]);
            benchmark::DoNotOptimize(r);
        }
    }
    Done(state);
}

void BM_AddText(benchmark::State& state) {
    const Workload& w = AddWork();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) {
            HugeFloat r = w.a[i];
            game::hugefloat_text::Add(r, w.b[i]);
            benchmark::DoNotOptimize(r);
        }
    }
    Done(state);
}

void BM_AddOperator(benchmark::State& state) {
    const Workload& w = AddWork();
    for (auto _ : state) {
        // The operator form yields a new value and needs no copy here. It is reported in the table
        // but takes no part in the ratios.
        for (std::size_t i = 0; i < kPairs; ++i) benchmark::DoNotOptimize(w.a[i] + w.b[i]);
    }
    Done(state);
}

void BM_Multiply(benchmark::State& state) {
    const Workload& w = MultiplyWork();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) {
            HugeFloat r = w.a[i];
            r.Multiply(w.b[i]);
            benchmark::DoNotOptimize(r);
        }
    }
    Done(state);
}

void BM_MultiplyText(benchmark::State& state) {
    const Workload& w = MultiplyWork();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) {
            HugeFloat r = w.a[i];
            game::hugefloat_text::Multiply(r, w.b[i]);
            benchmark::DoNotOptimize(r);
        }
    }
    Done(state);
}

void BM_MultiplyOperator(benchmark::State& state) {
    const Workload& w = MultiplyWork();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) benchmark::DoNotOptimize(w.a[i] * w.b[i]);
    }
    Done(state);
}

void BM_ToString(benchmark::State& state) {
    const std::vector<HugeFloat>& values = TextWork();
    for (auto _ : state) {
        for (const HugeFloat& v : values) benchmark::DoNotOptimize(v.ToString());
    }
    Done(state);
}

void BM_ToStringText(benchmark::State& state) {
    const std::vector<HugeFloat>& values = TextWork();
    for (auto _ : state) {
        for (const HugeFloat& v : values) benchmark::DoNotOptimize(game::hugefloat_text::ToString(v));
    }
    Done(state);
}

// PrintRatios finds results by these exact names. Renaming a function, or adding an option that
// extends the name, such as Arg or MinTime, makes its ratio line disappear without a message.
BENCHMARK(BM_Add);
BENCHMARK(BM_AddText);
BENCHMARK(BM_AddOperator);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_MultiplyText);
BENCHMARK(BM_MultiplyOperator);
BENCHMARK(BM_ToString);
BENCHMARK(BM_ToStringText);

// The speed-up means nothing unless both forms agree on every operand.
bool SameResults() {
    int mismatches = 0;
    // Counts every mismatch but prints only the first ten, so a broad disagreement does not flood
    // stderr.
    auto check = [&](bool same, const char* what, std::size_t i) {
        if (!same && ++mismatches <= 10) std::fprintf(stderr, "%s differs at pair %zu\n", what, i);
    };
    for (std::size_t i = 0; i < kPairs; ++i) {
        const Workload& add = AddWork();
        HugeFloat fast = add.a[i];
        HugeFloat text = add.a[i];
        fast.Add(add.b[i]);
        game::hugefloat_text::Add(text, add.b[i]);
        // The comparison is exact, with no tolerance: a difference in the last digit of a mantissa
        // counts if operator== sees it.
        check(fast == text, "add", i);

        const Workload& mul = MultiplyWork();
        fast = mul.a[i];
        text = mul.a[i];
        fast.Multiply(mul.b[i]);
        game::hugefloat_text::Multiply(text, mul.b[i]);
        check(fast == text, "multiply", i);

        const HugeFloat& shown = TextWork()[i];
        check(shown.ToString() == game::hugefloat_text::ToString(shown), "ToString", i);
    }
    return mismatches == 0;
}

// Keeps each benchmark's time per iteration to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colour is used only when stdout is a terminal, so redirected output carries no escape codes.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Skips aggregate rows such as mean and median, as well as failed runs. With
            // repetitions, emplace keeps the first time stored under a name and ignores later
            // ones.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_.emplace(run.benchmark_name(), run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        const char* pairs[][2] = {
            {"BM_Add", "BM_AddText"}, {"BM_Multiply", "BM_MultiplyText"}, {"BM_ToString", "BM_ToStringText"}};
        for (const auto& pair : pairs) {
            const auto ours = times_.find(pair[0]);
            const auto text = times_.find(pair[1]);
            // A pair is left out when a filter excluded either half; the check on ours also
            // prevents division by zero.
            if (ours == times_.end() || text == times_.end() || ours->second <= 0) continue;
            const double ratio = text->second / ours->second;
            // Adding 3 to the name drops "BM_". Times of 500 for text and 40 for ours print 12.5x
            // and ok. A ratio below the goal is only reported and does not change the exit code.
            std::printf("ratio %-12s text-form normalisation / ours = %.1fx (goal 10x) %s\n", pair[0] + 3,
                        ratio, ratio >= 10.0 ? "ok" : "BELOW GOAL");
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!SameResults()) {
        std::fprintf(stderr, "fast and text-form results differ; not benchmarking\n");
        return 1;
    }
    std::printf("fast and text-form results identical on %zu add, %zu multiply and %zu ToString operands\n",
                kPairs, kPairs, kPairs);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    // The reporter is passed in explicitly because PrintRatios reads the times this same object
    // collected during the run.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
