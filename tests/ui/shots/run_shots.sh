#!/bin/sh
# Builds page_shots against an existing build directory and runs it under xvfb-run:
#   tests/ui/shots/run_shots.sh [build-dir] [out-dir]
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
exec "$SRC/tests/support/run_shot_tool.sh" "$SRC/tests/ui/shots/page_shots.cc" page_shots "${1:-$SRC/build/ui}" \
  "${2:-${1:-$SRC/build/ui}/page_shots}"
