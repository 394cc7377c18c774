#!/usr/bin/env bash
# Time from exec to the first drawn frame and the peak memory of the game, over several runs under Xvfb.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
runs=${2:-15}
game="$build/app/ayatile"
bare="$build/bench/startup/bare_window"
probe="$build/bench/startup/first_frame"
[ -x "$game" ] && [ -x "$probe" ] && [ -x "$bare" ] ||
  { echo "build $build first (targets ayatile, bare_window and first_frame)" >&2; exit 2; }
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The window opens at 94, 101 px; the top-left corner of the title banner (client 421, 11) turns its
# yellow (255, 255, 128) when the first frame is on the screen. The bare Qt window draws the same pixel.
median() { awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
report() {
  local results=$1 ms kib
  ms=$(sed -E 's/.*first_frame_ms=([0-9.]+).*/\1/' <<<"$results" | sort -n)
  kib=$(sed -E 's/.*peak_rss_kib=([0-9]+).*/\1/' <<<"$results" | sort -n)
  echo "  first frame: median $(median <<<"$ms") ms, min $(head -1 <<<"$ms") ms, max $(tail -1 <<<"$ms") ms"
  echo "  peak memory (VmHWM): median $(median <<<"$kib") KiB, max $(tail -1 <<<"$kib") KiB"
}

# The two programs take turns, so that a slow spell of the machine weighs on both alike.
game_results="" bare_results=""
for _ in $(seq "$runs"); do
  game_results+="$("$probe" 515 112 ffff80 300 -- "$game" 2>/dev/null)"$'\n'
  bare_results+="$("$probe" 515 112 ffff80 300 -- "$bare" 2>/dev/null)"$'\n'
done

echo "runs: $runs of each program, taking turns"
echo "the game ($game):"
report "$(grep first_frame_ms <<<"$game_results")"
echo "a bare Qt window, for comparison:"
report "$(grep first_frame_ms <<<"$bare_results")"
