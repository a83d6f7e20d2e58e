#!/usr/bin/env bash
# Installs what the build, the game and the tests need, only when something is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev libssl-dev
  googletest libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth)
# Tools that may come from elsewhere than Debian (a newer Node.js, pyenv): a working command is enough.
tools=(node:nodejs npm:npm python3:python3)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
for t in "${tools[@]}"; do
  command -v "${t%%:*}" >/dev/null 2>&1 || missing+=("${t#*:}")
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Art icons (and the benchmark's reference library) come from the npm registry.
if [ ! -f node_modules/@iconify-json/fluent-emoji-flat/icons.json ] || [ ! -d node_modules/break_infinity.js ]; then
  npm install --no-audit --no-fund --loglevel=error
fi
