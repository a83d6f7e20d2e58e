#!/bin/bash
# Builds the libFuzzer programs (the fuzz preset, clang with address and undefined-behaviour
# sanitizers) and runs every target for a set time, a few at once.
#   fuzz/run.sh [SECONDS_PER_TARGET [PARALLEL [TARGET...]]]
# Inputs found to grow coverage go to build/fuzz/corpus/<target>/ (the committed
# fuzz/corpus/<target>/ only seeds them); crashes, leaks and time-outs go to
# build/fuzz/findings/<target>/ with the log in build/fuzz/logs/<target>.log. To keep a
# finding in the test suite's replay, copy it into fuzz/corpus/<target>/ once it is fixed.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
parallel=${2:-4}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$parallel"

out=build/fuzz
if [ $# -eq 0 ]; then
    set -- $(ls fuzz/targets | sed 's/\.cpp$//')
fi
mkdir -p "$out/logs"

run_one() {
    name=$1
    mkdir -p "$out/corpus/$name" "$out/findings/$name"
    # Leaks of the whole process are checked once at exit; -rss_limit_mb keeps a runaway input
    # from taking the machine.
    "$out/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$out/findings/$name/" -print_final_stats=1 \
        "$out/corpus/$name" "fuzz/corpus/$name" >"$out/logs/$name.log" 2>&1
    echo "$name: exit $? ($(grep -c '^#' "$out/logs/$name.log" || true) status lines," \
        "$(ls "$out/findings/$name" | wc -l) findings)"
}

running=0
for name in "$@"; do
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n 2>/dev/null || wait
        running=$((running - 1))
    fi
done
wait
for name in "$@"; do
    grep -h 'stat::number_of_executed_units\|stat::peak_rss_mb' "$out/logs/$name.log" | sed "s/^/$name /" || true
done
