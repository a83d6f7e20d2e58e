#!/bin/sh
# Builds store_shots against an existing build directory and runs it under xvfb-run:
#   tests/ui/store_shots.sh [build-dir] [out-dir] [shot-name]
SRC=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$SRC/build/dev}
OUT=${2:-$BUILD/store_shot_png}
[ $# -gt 2 ] && shift 2 || set --
exec "$SRC/tests/support/run_shot_tool.sh" "$SRC/tests/ui/store_shots.cc" store_shots "$BUILD" "$OUT" "$@"
