#!/usr/bin/env bash
# Installs what is missing, builds the dev preset and runs every test (the format check,
# scripts/check_format.sh, is one of them).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev
