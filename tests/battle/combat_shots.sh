#!/bin/sh
# Builds combat_shots against an existing build directory and runs it under xvfb-run:
#   tests/battle/combat_shots.sh [build-dir] [out-dir]
set -e
SRC=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$SRC/build/combat}
OUT=${2:-$BUILD/combat_shot_png}
mkdir -p "$OUT"
cd "$BUILD"
ninja md_battle md_progression md_ui md_foundation md_services md_sdk md_engine md_platform md_render_sdl
c++ -std=c++20 -O1 -g -I"$SRC" -DMD_DATA_DIR="\"$SRC/data\"" "$SRC/tests/battle/combat_shots.cc" \
  -Wl,--start-group libmd_*.a -Wl,--end-group $(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer) \
  -lsqlite3 -lcrypto -lpthread -o combat_shots
xvfb-run -a ./combat_shots "$OUT"
