#!/usr/bin/env bash
# Whether two builds of the game draw the same first frame, pixel for pixel: each is started on a private
# Xvfb (no window manager, 96 dpi) under each locale and each set of faces, its window is grabbed once the
# title banner shows, and the grabs of the two builds are compared.
#   bench/compare_first_frames.sh BUILD_A BUILD_B
# Environment: LOCALES (default "C.UTF-8 ja_JP.UTF-8"); FONT_SETS, fontconfig files to run under besides
# the machine's own setup (default: the IPA-only set that tests/look configures in BUILD_B); GRABS_DIR, a
# folder to keep the grabs in. Exit status 0 when every pair is the same, 1 when one differs or a start
# could not be grabbed, 2 when a tool, a locale or a build is missing.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_A BUILD_B" >&2; exit 2; }
cannot() {
  echo "compare_first_frames.sh: $*" >&2
  exit 2
}
for build in "$1" "$2"; do
  [ -x "$build/app/ayatile" ] || cannot "no $build/app/ayatile: build it first"
done
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || cannot "$tool is not installed (packages xvfb, xdotool, imagemagick)"
done
locales=${LOCALES:-C.UTF-8 ja_JP.UTF-8}
for name in $locales; do
  locale -a | tr '[:upper:]' '[:lower:]' | tr -d '-' | grep -qx "$(tr '[:upper:]' '[:lower:]' <<<"$name" | tr -d '-')" ||
    cannot "locale $name is not generated here"
done
font_sets=${FONT_SETS-$2/tests/look/fonts-ipa/fonts.conf}
for set in $font_sets; do
  [ -f "$set" ] || cannot "no fontconfig file $set (configure BUILD_B with the tests, or set FONT_SETS)"
done

tmp=$(mktemp -d)
grabs=${GRABS_DIR:-$tmp}
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
exec {fd}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset -wr 2>/dev/null)
xvfb=$!
read -r -t 10 -u "$fd" number || cannot "Xvfb did not report its display number"
export DISPLAY=:$number
export XDG_RUNTIME_DIR=$tmp NO_AT_BRIDGE=1

# One start of one build: the grab of its window once the banner's yellow shows at (421, 11).
grab() {
  local game=$1 out=$2 pid window="" deadline=$((SECONDS + 20))
  shift 2
  env "$@" "$game" >/dev/null 2>"$tmp/game.log" &
  pid=$!
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$tmp/game.log" >&2; return 1; }
    [ -n "$window" ] || window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) || true
    if [ -n "$window" ] &&
      [ "$(import -window "$window" -crop 1x1+421+11 -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}')" = "#FFFF80" ]; then
      import -window "$window" "$out"
      kill "$pid"
      wait "$pid" 2>/dev/null || true
      return 0
    fi
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  return 1
}

status=0
for set in installed $font_sets; do
  for name in $locales; do
    env=(LANG="$name" LC_ALL="$name")
    [ "$set" = installed ] || env+=(FONTCONFIG_FILE="$set")
    label="$(basename "$(dirname "$set")")-$name"
    [ "$set" != installed ] || label="installed-$name"
    grab "$1/app/ayatile" "$grabs/a-$label.png" "${env[@]}" || { echo "$label: build A drew no first frame"; status=1; continue; }
    grab "$2/app/ayatile" "$grabs/b-$label.png" "${env[@]}" || { echo "$label: build B drew no first frame"; status=1; continue; }
    differing=$(compare -metric AE "$grabs/a-$label.png" "$grabs/b-$label.png" null: 2>&1 || true)
    if [ "$differing" = 0 ]; then
      echo "$label: the same, pixel for pixel"
    else
      echo "$label: $differing pixels differ"
      status=1
    fi
  done
done
exit $status
