#!/usr/bin/env bash
# Installs what a command needs, only when something is missing.
#   scripts/setup.sh play   building and playing (./run.sh)
#   scripts/setup.sh test   that, plus the test and benchmark tools (./test.sh)
#   scripts/setup.sh art    that, plus the npm icon set the art generator reads
#   scripts/setup.sh balance  building, plus python3 for tools/balance_report.py (it draws its
#                             charts with the standard library, so nothing more)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-test}

packages=(g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev
  nlohmann-json3-dev libsqlite3-dev libssl-dev
  fonts-dejavu-core fonts-wqy-microhei)
case "$mode" in
  play) ;;
  test|art) packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth python3) ;;
  balance) packages+=(python3) ;;
  *) echo "usage: scripts/setup.sh [play|test|art|balance]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A working python3 from elsewhere (pyenv) is enough.
if command -v python3 >/dev/null 2>&1; then
  missing=("${missing[@]/python3/}")
fi
if [ "$mode" = art ]; then
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The icon set (and the big-number benchmark's JavaScript reference) are development inputs only.
if [ "$mode" = art ] && [ ! -f node_modules/@iconify-json/fluent-emoji-flat/icons.json ]; then
  npm install --no-audit --no-fund --loglevel=error
fi
