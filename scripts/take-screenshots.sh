#!/usr/bin/env bash
# Remakes docs/screenshot-start.png and docs/screenshot-game.png from a build of the game, under Xvfb at
# 96 dpi, cropped to the window.
#   scripts/take-screenshots.sh [BUILD_DIR]     (default: build-test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
[ -f "$build/CMakeCache.txt" ] || { echo "no build in $build: build the game first" >&2; exit 2; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
# The screenshots drive the game with the end-to-end tests' harness, which aims by the game's control table.
dump="$build/tests/e2e/layout_dump"
[ -x "$dump" ] || { echo "no $dump: build the target layout_dump first" >&2; exit 2; }
AYATILE_LAYOUT_DUMP=$dump PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$root/tests/e2e python3 "$root/scripts/screenshots.py" --game "$prefix/bin/ayatile" --out "$root/docs"
