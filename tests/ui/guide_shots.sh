#!/bin/sh
# Builds guide_shots against an existing build directory and runs it under xvfb-run:
#   tests/ui/guide_shots.sh [build-dir] [out-dir]
SRC=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$SRC/build/dev}
OUT=${2:-$BUILD/guide_shot_png}
exec "$SRC/tests/support/run_shot_tool.sh" "$SRC/tests/ui/guide_shots.cc" guide_shots "$BUILD" "$OUT"
