#!/bin/sh
# Builds combat_shots against an existing build directory and runs it under xvfb-run:
#   tests/battle/combat_shots.sh [build-dir] [out-dir] [scene level seconds tower-level]
SRC=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$SRC/build/combat}
OUT=${2:-$BUILD/combat_shot_png}
[ $# -gt 2 ] && shift 2 || set --
exec "$SRC/tests/support/run_shot_tool.sh" "$SRC/tests/battle/combat_shots.cc" combat_shots "$BUILD" "$OUT" "$@"
