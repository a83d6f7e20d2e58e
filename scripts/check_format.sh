#!/usr/bin/env bash
# Fails, naming every file, when a C++ source differs from the committed .clang-format.
#   scripts/check_format.sh          check every tracked source
#   scripts/check_format.sh --fix    rewrite them in place instead
# Formatting differs between clang-format releases: the tree is kept with release 14. Without
# it the check is skipped with a note (exit 77, which CTest reports as skipped).
set -uo pipefail
cd "$(dirname "$0")/.."

want=14
tool=""
for candidate in clang-format-$want clang-format; do
    if command -v "$candidate" >/dev/null 2>&1 &&
        "$candidate" --version | grep -Eq "version $want\."; then
        tool=$candidate
        break
    fi
done
if [[ -z $tool ]]; then
    echo "check_format: clang-format $want is not installed; formatting not checked" >&2
    exit 77
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc')
else
    mapfile -t files < <(find . -path ./build -prune -o -path ./node_modules -prune -o \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' \) -type f -print | sed 's|^\./||' | sort)
fi

if [[ ${1:-} == --fix ]]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$tool" -i
    exit 0
fi

# One run per batch of files; a file that differs is named in the tool's diagnostics.
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 40 -P 4 "$tool" --dry-run --Werror 2>&1 >/dev/null |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if ((${#bad[@]})); then
    echo "check_format: ${#bad[@]} file(s) differ from .clang-format (fix: scripts/check_format.sh --fix):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "check_format: ${#files[@]} files formatted"
