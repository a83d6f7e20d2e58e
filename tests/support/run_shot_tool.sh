#!/bin/sh
# Builds one screenshot tool (a .cc file, kept out of the headless test programs) against the
# libraries of an existing build directory and runs it under xvfb-run:
#   tests/support/run_shot_tool.sh <source.cc> <name> <build-dir> <out-dir> [tool arguments]
set -e
SRC=$(cd "$(dirname "$0")/../.." && pwd)
TOOL=$1
NAME=$2
BUILD=$3
OUT=$4
shift 4
mkdir -p "$OUT"
cd "$BUILD"
ninja md_wiring md_render_null md_render_sdl
c++ -std=c++20 -O1 -g -I"$SRC" -DMD_DATA_DIR="\"$SRC/data\"" "$TOOL" \
  -Wl,--start-group app/libmd_wiring.a libmd_*.a -Wl,--end-group $(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer fontconfig) \
  -lsqlite3 -lcrypto -lpthread -o "$NAME"
xvfb-run -a "./$NAME" "$OUT" "$@"
