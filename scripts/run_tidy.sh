#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: bugprone and a few performance checks) over the game's sources
# with the dev build's compile commands, and fails naming each finding.
#   scripts/run_tidy.sh [-j N] [path-regex]     e.g. scripts/run_tidy.sh -j 4 'battle/'
# About ten minutes of one core per 40 sources: too slow for every test run on a small machine,
# so it is not part of ctest; run it before merging.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=4
if [[ ${1:-} == -j ]]; then
    jobs=$2
    shift 2
fi
filter=${1:-}
if ! command -v run-clang-tidy >/dev/null 2>&1; then
    echo "run_tidy: run-clang-tidy is not installed (clang-tidy package); nothing checked" >&2
    exit 77
fi
if [[ ! -f build/dev/compile_commands.json ]]; then
    cmake --preset dev >/dev/null || exit 1
fi
root=$(pwd)
mapfile -t files < <(git ls-files -- '*.cpp' | grep -E '^(app|ads|battle|engine|foundation|platform|progression|render|sdk|services|ui)/' |
    grep -E -- "${filter:-.}" | sed "s|^|^${root}/|; s|\$|\$|")
if ((${#files[@]} == 0)); then
    echo "run_tidy: no source matches \"$filter\"" >&2
    exit 1
fi
log=$(mktemp)
# The compile commands are GCC's: clang skips the options it lacks, and warnings stay warnings.
run-clang-tidy -quiet -p build/dev -j "$jobs" -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-error \
    "${files[@]}" >"$log" 2>/dev/null
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (warning|error): ' | sed "s|^${root}/||" | sort -u)
rm -f "$log"
if [[ -n $findings ]]; then
    echo "$findings" >&2
    echo "run_tidy: $(echo "$findings" | wc -l) finding(s); fix them or mark a deliberate one NOLINT(check) with the reason" >&2
    exit 1
fi
echo "run_tidy: no findings"
