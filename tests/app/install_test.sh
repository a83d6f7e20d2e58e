#!/usr/bin/env bash
# Installs the built game into a temporary prefix and plays it headless from elsewhere, with no
# source tree in reach; checks the desktop entry and metainfo with the validators where installed.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
bin="$tmp/prefix/bin/merge-defense"
[ -x "$bin" ] || { echo "no installed binary at $bin"; exit 1; }
for f in share/applications/io.github.mergedefense.MergeDefense.desktop \
         share/metainfo/io.github.mergedefense.MergeDefense.metainfo.xml share/man/man6/merge-defense.6 \
         share/icons/hicolor/scalable/apps/merge-defense.svg share/icons/hicolor/64x64/apps/merge-defense.png \
         share/merge-defense/Scenes/Start.json share/doc/merge-defense/copyright; do
  [ -f "$tmp/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# A moved prefix still finds its data: the data folder is looked up relative to the binary.
mv "$tmp/prefix" "$tmp/moved"
bin="$tmp/moved/bin/merge-defense"
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
env -u MD_DATA_DIR "$bin" --headless --frames 120 --save-dir "$tmp/save" >"$tmp/out.txt" 2>&1 || {
  cat "$tmp/out.txt"; echo "the installed game did not run"; exit 1; }
grep -q "Scenes/Start" "$tmp/save/merge-defense.log" && { echo "the installed game missed its start scene"; exit 1; }
# Without data the game says so and exits 2.
rm -rf "$tmp/moved/share/merge-defense"
set +e
env -u MD_DATA_DIR "$bin" --headless --frames 1 --save-dir "$tmp/save2" >"$tmp/out2.txt" 2>&1
rc=$?
set -e
[ "$rc" = 2 ] && grep -q "data was not found" "$tmp/out2.txt" || {
  cat "$tmp/out2.txt"; echo "missing data gave status $rc"; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/moved/share/applications/io.github.mergedefense.MergeDefense.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$tmp/moved/share/metainfo/io.github.mergedefense.MergeDefense.metainfo.xml" >/dev/null
fi
echo "installed game ran"
