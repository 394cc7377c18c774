#!/usr/bin/env bash
# Instructions from exec to the first drawn frame, counted by callgrind, of the game, of the bare Qt
# window with its label and of the plain one with nothing in it (Qt's own start-up alone), on a private
# Xvfb under each locale and each set of faces. Unlike the clock, the count hardly varies from run to run
# or with the load of the machine.
#   bench/startup_instructions.sh [BUILD_DIR] [RUNS]
# Environment: LOCALES (default "C.UTF-8 ja_JP.UTF-8"); FONT_SETS, fontconfig files to count under besides
# the machine's own setup ("installed"), for instance one that leaves a face out; KEEP_DIR, a folder to
# keep callgrind's files in (callgrind_annotate --inclusive=yes FILE shows where the instructions go).
# Exit status 0 when every run was counted, 1 when one could not be, 2 when a tool, a locale or the build
# is missing.
#
# How: first_frame -callgrind starts the program under valgrind --tool=callgrind and, the moment the
# program's window shows its first frame, has callgrind write what it has counted so far; all threads are
# counted. A run under valgrind is some fifty times slower than a real one, so a first frame is seen a
# few milliseconds late at most, with the program idle by then.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-3}
locales=${LOCALES:-C.UTF-8 ja_JP.UTF-8}

cannot() {
  echo "startup_instructions.sh: $*" >&2
  exit 2
}
failed() {
  echo "startup_instructions.sh: $*" >&2
  exit 1
}

[[ $runs =~ ^[1-9][0-9]*$ ]] || cannot "RUNS must be a positive number, not '$runs'"
game="$build/app/ayatile"
bare="$build/bench/startup/bare_window"
probe="$build/bench/startup/first_frame"
for program in "$game" "$bare" "$probe"; do
  [ -x "$program" ] || cannot "no $program: build $build first (targets ayatile, bare_window and first_frame)"
done
for tool in Xvfb valgrind callgrind_control dbus-daemon dbus-send awk; do
  command -v "$tool" >/dev/null ||
    cannot "$tool is not installed (packages xvfb, valgrind, dbus-daemon, dbus-bin)"
done
installed_locales=$(locale -a | tr '[:upper:]' '[:lower:]' | tr -d '-')
for name in $locales; do
  grep -qx "$(tr '[:upper:]' '[:lower:]' <<<"$name" | tr -d '-')" <<<"$installed_locales" ||
    cannot "locale $name is not generated here (localedef -i ${name%%.*} -f UTF-8 $name)"
done
for set in ${FONT_SETS:-}; do
  [ -f "$set" ] || cannot "no fontconfig file $set"
done
[ -z "${KEEP_DIR:-}" ] || [ -d "$KEEP_DIR" ] || cannot "KEEP_DIR $KEEP_DIR is not a folder"

tmp=$(mktemp -d)
xvfb="" bus=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; [ -z "$bus" ] || kill "$bus" 2>/dev/null; rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=$tmp

# A session bus with the accessibility bus started, as on a desktop (see startup.sh).
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$tmp/bus.address" 4>"$tmp/bus.pid" \
  2>"$tmp/bus.log" || { cat "$tmp/bus.log" >&2; cannot "the session bus does not start"; }
bus=$(cat "$tmp/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$tmp/bus.address")
export DBUS_SESSION_BUS_ADDRESS
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  cannot "the accessibility bus does not start (package at-spi2-core)"

mkfifo "$tmp/displayfd"
exec {fd}<>"$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset -wr 3>"$tmp/displayfd" \
  >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 -u "$fd" number || { cat "$tmp/xvfb.log" >&2; failed "Xvfb did not report its display number"; }
exec {fd}<&-
export DISPLAY=:$number

# One counted start: prints the instructions. The game's and the bare window's banner turns yellow at
# (421, 11); the plain window shows its background there.
count() {
  local locale=$1 set=$2 program=$3 out=$tmp/run env=()
  rm -rf "$out"
  mkdir "$out"
  [ "$set" = installed ] || env=(FONTCONFIG_FILE="$set")
  case $program in
    game) set -- 421 11 ffff80 300 -- valgrind --tool=callgrind --callgrind-out-file="$out/cg.%p" "$game" ;;
    bare) set -- 421 11 ffff80 300 -- valgrind --tool=callgrind --callgrind-out-file="$out/cg.%p" "$bare" ;;
    plain) set -- 421 11 efefef 300 -- valgrind --tool=callgrind --callgrind-out-file="$out/cg.%p" "$bare" --plain ;;
  esac
  env LANG="$locale" LC_ALL="$locale" "${env[@]}" "$probe" -callgrind "$@" >/dev/null 2>"$tmp/probe.log" ||
    { cat "$tmp/probe.log" >&2; failed "the $program could not be counted under $locale ($set)"; }
  local dump
  dump=$(ls "$out"/cg.*.1 2>/dev/null | head -1)
  [ -n "$dump" ] || failed "callgrind wrote no counts at the $program's first frame"
  [ -z "${KEEP_DIR:-}" ] || cp "$dump" "$KEEP_DIR/$program-$locale-$(basename "$(dirname "$set")")-$RANDOM.out"
  awk '/^(summary|totals):/ { print $2; exit }' "$dump"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "instructions from exec to the first drawn frame, callgrind, median of $runs runs; game: $game"
echo
echo "| faces | locale | game | bare Qt window | plain Qt window | game / plain | game / bare |"
echo "|---|---|---|---|---|---|---|"
for set in installed ${FONT_SETS:-}; do
  for locale in $locales; do
    for program in game bare plain; do
      : >"$tmp/$program"
      for _ in $(seq "$runs"); do count "$locale" "$set" "$program" >>"$tmp/$program"; done
    done
    g=$(median <"$tmp/game") b=$(median <"$tmp/bare") p=$(median <"$tmp/plain")
    label=$set
    [ "$set" = installed ] || label=$(basename "$(dirname "$set")")
    awk -v g="$g" -v b="$b" -v p="$p" -v s="$label" -v l="$locale" -v lo="$(sort -n "$tmp/game" | head -1)" \
      -v hi="$(sort -n "$tmp/game" | tail -1)" 'BEGIN {
        printf "| %s | %s | %.1f M (%.1f - %.1f) | %.1f M | %.1f M | %.2f | %.2f |\n",
          s, l, g / 1e6, lo / 1e6, hi / 1e6, b / 1e6, p / 1e6, g / p, g / b }'
  done
done
