#!/usr/bin/env bash
# Add and multiply with break_infinity.js under Node and with our HugeFloat on the same workloads;
# prints both rates and their ratios. Usage: run.sh [path/to/bench_hugefloat] (default: the release
# build in build/hugefloat-rel, configured and built when missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bench=${1:-}

if [ ! -d "$root/node_modules/break_infinity.js" ]; then
  (cd "$root" && npm install --no-audit --no-fund --loglevel=error)
fi
if [ -z "$bench" ]; then
  bench=$root/build/hugefloat-rel/bench/bench_hugefloat
  if [ ! -x "$bench" ]; then
    cmake -S "$root" -B "$root/build/hugefloat-rel" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    ninja -C "$root/build/hugefloat-rel" bench_hugefloat
  fi
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$bench" --benchmark_filter='^BM_(Add|Multiply)(Operator)?$' --benchmark_out="$report" --benchmark_out_format=json
echo
node "$here/run.js" --ours "$report"
