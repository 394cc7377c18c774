#!/usr/bin/env bash
# Start-up figures: the time from exec to the first drawn frame and the peak memory of the game, of a bare
# Qt window and of Solo from sgt-puzzles, on a private Xvfb, under each locale and on each desktop, the
# programs taking turns; under Wayland (weston nested in the Xvfb, and sway headless) the game beside a
# plain Qt window with no text and the bare one with its label. Also whether the game has loaded libcanberra once it has
# started, on X11 and on the offscreen platform, and whether it has loaded Mesa's EGL.
#   bench/startup.sh [BUILD_DIR] [RUNS]
# Environment: LOCALES (default "C.UTF-8 ja_JP.UTF-8"), DESKTOPS (default "bare openbox weston sway":
# Xvfb alone, Xvfb with the openbox window manager, weston on Xvfb, and sway headless), SGT_SOLO (default
# /usr/games/sgt-solo),
# TURNS_DIR (a folder to keep every turn's figures in, one file per desktop, locale and program:
# "MS KIB CANBERRA MESA_EGL" a line).
# Nothing here fails on a slow machine: the exit status is 0 when every run was measured, 1 when a run
# could not be, 2 when a tool, a locale or the build is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-15}
locales=${LOCALES:-C.UTF-8 ja_JP.UTF-8}
desktops=${DESKTOPS:-bare openbox weston sway}
solo=${SGT_SOLO:-/usr/games/sgt-solo}
# The same problem every run, so that Solo's own puzzle generation costs the same each time.
solo_args=("3x3#1")

cannot() {
  echo "startup.sh: $*" >&2
  exit 2
}
failed() {
  echo "startup.sh: $*" >&2
  exit 1
}

[[ $runs =~ ^[1-9][0-9]*$ ]] || cannot "RUNS must be a positive number, not '$runs'"
game="$build/app/ayatile"
bare="$build/bench/startup/bare_window"
probe="$build/bench/startup/first_frame"
sway_probe="$root/bench/startup/sway_window.py"
for program in "$game" "$bare" "$probe"; do
  [ -x "$program" ] || cannot "no $program: build $build first (targets ayatile, bare_window and first_frame)"
done
[ -z "${TURNS_DIR:-}" ] || [ -d "$TURNS_DIR" ] || cannot "TURNS_DIR $TURNS_DIR is not a folder"
[ -x "$solo" ] || cannot "no $solo: install the sgt-puzzles package (or set SGT_SOLO)"
for tool in Xvfb xprop dbus-daemon dbus-send awk; do
  command -v "$tool" >/dev/null || cannot "$tool is not installed (packages xvfb, x11-utils, dbus-daemon, dbus-bin)"
done
installed_locales=$(locale -a | tr '[:upper:]' '[:lower:]' | tr -d '-')
for name in $locales; do
  grep -qx "$(tr '[:upper:]' '[:lower:]' <<<"$name" | tr -d '-')" <<<"$installed_locales" ||
    cannot "locale $name is not generated here (localedef -i ${name%%.*} -f UTF-8 $name)"
done
for desktop in $desktops; do
  case $desktop in
    bare) ;;
    openbox) command -v openbox >/dev/null || cannot "openbox is not installed (package openbox)" ;;
    weston)
      for tool in weston xwininfo; do
        command -v "$tool" >/dev/null || cannot "$tool is not installed (packages weston, x11-utils)"
      done
      ;;
    sway)
      for tool in sway swaymsg python3; do
        command -v "$tool" >/dev/null || cannot "$tool is not installed (packages sway, python3)"
      done
      # sway will not run as root.
      [ "$(id -u)" -ne 0 ] || command -v setpriv >/dev/null || cannot "setpriv is not installed (package util-linux)"
      ;;
    *) cannot "unknown desktop '$desktop' (bare, openbox, weston or sway)" ;;
  esac
done

tmp=$(mktemp -d)
xvfb="" wm="" bus="" output="" sway_socket=""
stop_desktop() {
  [ -z "$wm" ] || { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
  [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
  wm="" xvfb="" output="" sway_socket=""
  unset SWAYSOCK
}
trap 'stop_desktop; [ -z "$bus" ] || kill "$bus" 2>/dev/null; rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=$tmp

# A desktop session has a session bus and an accessibility bus, and both toolkits look for them while
# they start; without a bus each would start one of its own through X11 and count the time. So the runs
# share one private session bus, with the accessibility bus started before the first run.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$tmp/bus.address" 4>"$tmp/bus.pid" \
  2>"$tmp/bus.log" || { cat "$tmp/bus.log" >&2; cannot "the session bus does not start"; }
bus=$(cat "$tmp/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$tmp/bus.address")
export DBUS_SESSION_BUS_ADDRESS
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  cannot "the accessibility bus does not start (package at-spi2-core)"

# Xvfb picks a free display number itself and writes it to the pipe once it takes connections. The root
# window is white, so that no pixel the programs are waited for shows before they draw it.
start_desktop() {
  local desktop=$1 fd number deadline
  [ "$desktop" != sway ] || { start_sway; return; }
  mkfifo "$tmp/displayfd"
  exec {fd}<>"$tmp/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset -wr \
    3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  if ! read -r -t 10 -u "$fd" number; then
    cat "$tmp/xvfb.log" >&2
    failed "Xvfb did not report its display number within 10 s"
  fi
  exec {fd}<&-
  rm -f "$tmp/displayfd"
  export DISPLAY=:$number
  if [ "$desktop" = openbox ]; then
    openbox --sm-disable >"$tmp/wm.log" 2>&1 &
    wm=$!
    # The window manager is ready once it has announced itself on the root window.
    deadline=$((SECONDS + 10))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
      kill -0 "$wm" 2>/dev/null || { cat "$tmp/wm.log" >&2; failed "openbox ended at start"; }
      [ $SECONDS -lt $deadline ] || failed "openbox did not take the display within 10 s"
      sleep 0.05
    done
  fi
  [ "$desktop" != weston ] || start_weston
}

# Weston with its desktop shell in a window of the Xvfb, drawing with pixman, on a socket of its own in the
# private runtime folder. Its output is smaller than every window measured, so that the shell places each
# at the output's top-left corner, where the probe reads the pixels of the output's X window.
wayland_socket=wayland-bench
start_weston() {
  local deadline
  weston --backend=x11-backend.so --use-pixman --socket="$wayland_socket" --width=640 --height=640 \
    --config="$root/tests/e2e/weston.ini" >"$tmp/wm.log" 2>&1 &
  wm=$!
  deadline=$((SECONDS + 10))
  until [ -S "$tmp/$wayland_socket" ] && output=$(xwininfo -root -children 2>/dev/null |
    awk '/"Weston Compositor"/ { print $1; exit }') && [ -n "$output" ]; do
    kill -0 "$wm" 2>/dev/null || { cat "$tmp/wm.log" >&2; failed "weston ended at start"; }
    [ $SECONDS -lt $deadline ] || failed "weston did not open its output within 10 s"
    sleep 0.05
  done
}

# sway with no screen and no input devices, drawing with pixman, in a runtime folder of its own (owned by
# nobody when this runs as root, since sway will not run as root). The programs reach its socket by its
# full path and keep the script's runtime folder. Its windows float at the size they ask for.
start_sway() {
  local runtime=$tmp/sway-runtime config=$tmp/sway.config deadline as=()
  mkdir -p "$runtime"
  chmod 700 "$runtime"
  printf '%s\n' "xwayland disable" "default_border normal 2" "for_window [title=\".*\"] floating enable" >"$config"
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$runtime"
    chmod 711 "$tmp"
    chmod 644 "$config"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman "${as[@]}" sway -c "$config" >"$tmp/wm.log" 2>&1 &
  wm=$!
  deadline=$((SECONDS + 10))
  until SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null) && [ -n "$SWAYSOCK" ] &&
    SWAYSOCK=$SWAYSOCK swaymsg -t get_version >/dev/null 2>&1; do
    kill -0 "$wm" 2>/dev/null || { cat "$tmp/wm.log" >&2; failed "sway ended at start"; }
    [ $SECONDS -lt $deadline ] || failed "sway did not take clients within 10 s"
    sleep 0.05
  done
  export SWAYSOCK
  sway_socket=$(ls "$runtime"/wayland-? | head -1)
}

# One measured start. The game's and the bare window's title banner turns its yellow (255, 255, 128) at
# (421, 11) of the window; Solo draws its grid's black left edge at (24, 265), below the menu bar whatever
# its font. Under weston the window's client area lies 3, 30 inside the frame the toolkit draws, so the
# banner's pixel is at (424, 41) of weston's output, where the plain window shows its background (239,
# 239, 239) instead; the programs see no X display there. Prints "MS KIB CANBERRA MESA_EGL".
measure() {
  local desktop=$1 locale=$2 program=$3 line
  local wayland=(-window "$output" 424 41)
  local client=(env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$wayland_socket")
  local on_sway=("$sway_probe" 300 -- env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$sway_socket")
  case $desktop-$program in
    # Under sway the game leaves the frame to sway; the Qt windows it is compared with are asked to leave
    # it too, and "framed" is the game with the toolkit's own frame, as it started before.
    sway-game) set -- "${on_sway[@]}" "$game" ;;
    sway-plain) set -- "${on_sway[@]}" QT_WAYLAND_DISABLE_WINDOWDECORATION=1 "$bare" --plain ;;
    sway-bare) set -- "${on_sway[@]}" QT_WAYLAND_DISABLE_WINDOWDECORATION=1 "$bare" ;;
    sway-framed) set -- "${on_sway[@]}" QT_WAYLAND_DISABLE_WINDOWDECORATION=0 "$game" ;;
    weston-game) set -- "${wayland[@]}" ffff80 300 -- "${client[@]}" "$game" ;;
    weston-plain) set -- "${wayland[@]}" efefef 300 -- "${client[@]}" "$bare" --plain ;;
    weston-bare) set -- "${wayland[@]}" ffff80 300 -- "${client[@]}" "$bare" ;;
    # The game with no client buffer integration, which Qt 6.4 takes as no frame of its own either: the
    # client area is the whole window.
    weston-unframed) set -- -window "$output" 421 11 ffff80 300 -- "${client[@]}" \
      QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none "$game" ;;
    *-game) set -- 421 11 ffff80 300 -- "$game" ;;
    *-bare) set -- 421 11 ffff80 300 -- "$bare" ;;
    *-solo) set -- 24 265 000000 300 -- "$solo" "${solo_args[@]}" ;;
  esac
  [ "$desktop" = sway ] || set -- "$probe" "$@"
  line=$(LANG=$locale LC_ALL=$locale "$@" 2>"$tmp/probe.log") ||
    { cat "$tmp/probe.log" >&2; failed "the $program could not be measured on $desktop under $locale"; }
  [[ $line =~ ^first_frame_ms=([0-9.]+)\ peak_rss_kib=([0-9]+)\ libcanberra=(yes|no)\ mesa_egl=(yes|no)$ ]] ||
    failed "the probe printed '$line'"
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}

# Whether the game on the offscreen platform has libcanberra mapped once it sits idle after start-up: the
# platform plugin loaded and no CPU time spent over 300 ms.
offscreen_canberra() {
  local locale=$1 pid deadline last="" now quiet=0 answer
  LANG=$locale LC_ALL=$locale QT_QPA_PLATFORM=offscreen "$game" >/dev/null 2>"$tmp/offscreen.log" &
  pid=$!
  deadline=$((SECONDS + 20))
  while [ $quiet -lt 3 ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$tmp/offscreen.log" >&2; failed "the game ended on offscreen"; }
    [ $SECONDS -lt $deadline ] || { kill "$pid"; failed "the game on offscreen did not settle within 20 s"; }
    sleep 0.1
    grep -q libqoffscreen "/proc/$pid/maps" 2>/dev/null || continue
    now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
  done
  if grep -q libcanberra "/proc/$pid/maps"; then answer=yes; else answer=no; fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$answer"
}

# Figures of one column of numbers: median, min, max, first and third quartiles (nearest rank).
stats() {
  sort -n | awk '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          q1 = v[int((NR + 3) / 4)]; q3 = v[NR + 1 - int((NR + 3) / 4)]
          printf "%.1f %.1f %.1f %.1f %.1f\n", m, v[1], v[NR], q1, q3 }'
}
median_of() { stats | cut -d' ' -f1; }

# The CPU time of the whole machine so far: total, idle and stolen by the host, in clock ticks.
cpu_sample() { awk '/^cpu / { t = 0; for (i = 2; i <= NF; i++) t += $i; print t, $5 + $6, $9 }' /proc/stat; }
# How busy every CPU was between two samples, this script's programs included, and how much the host took.
cpu_use() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " "); t = y[1] - x[1]
    printf "CPUs %.0f %% busy, %.1f %% stolen", 100 * (t - (y[2] - x[2])) / t, 100 * (y[3] - x[3]) / t }'
}

# Per turn: the ratio of one program's first frame to another's, as a percentage, one a line.
turn_ratios() { paste -d' ' <(cut -d' ' -f1 "$tmp/$1") <(cut -d' ' -f1 "$tmp/$2") | awk '{ print $1 / $2 * 100 }'; }
# "NAME / OTHER, per turn: ..." for the programs $1 and $2 under the label $3, with the target $4.
ratio_line() {
  turn_ratios "$1" "$2" | stats | awk -v m="$(cut -d' ' -f1 "$tmp/$2" | median_of)" \
    -v g="$(cut -d' ' -f1 "$tmp/$1" | median_of)" -v label="$3" -v target="$4" '{
      printf "%s, per turn: median %.2f (quartiles %.2f - %.2f); medians %.2f; target at most %s\n",
        label, $1 / 100, $4 / 100, $5 / 100, g / m, target }'
}
peak_of() { awk '{ if ($2 > max) max = $2 } END { print max }' "$tmp/$1"; }

echo "runs: $runs of each program per locale and desktop after one turn not counted, taking turns" \
  "(on X11 game, bare Qt window, Solo; on weston game, plain Qt window, bare Qt window, game without" \
  "a client buffer integration; on sway game, plain and bare Qt windows without the toolkit's frame," \
  "game with the toolkit's frame)"
echo "game: $game"
echo "machine: $(nproc) cores; load before: $(uptime | sed 's/.*load average: //')"
for desktop in $desktops; do
  start_desktop "$desktop"
  case $desktop in
    weston) programs=(game plain bare unframed) ;;
    sway) programs=(game plain bare framed) ;;
    *) programs=(game bare solo) ;;
  esac
  for locale in $locales; do
    for program in "${programs[@]}"; do : >"$tmp/$program"; done
    # One turn that is not counted: the first GTK program on a display probes GLX for its visuals and
    # leaves the answer on the root window for the next ones, as the first program of a session does on
    # a desktop; the files all the programs read are in the page cache from then on.
    for program in "${programs[@]}"; do
      measure "$desktop" "$locale" "$program" >/dev/null
    done
    load_before=$(uptime | sed 's/.*load average: //')
    cpu_before=$(cpu_sample)
    for _ in $(seq "$runs"); do
      for program in "${programs[@]}"; do
        measure "$desktop" "$locale" "$program" >>"$tmp/$program"
      done
    done
    load_after=$(uptime | sed 's/.*load average: //')
    cpu=$(cpu_use "$cpu_before" "$(cpu_sample)")
    if [ -n "${TURNS_DIR:-}" ]; then
      for program in "${programs[@]}"; do
        cp "$tmp/$program" "$TURNS_DIR/$desktop-$locale-$program.txt"
      done
    fi

    echo
    if [ "$desktop" = weston ]; then
      echo "## weston on Xvfb, Wayland, $locale (load $load_before before, $load_after after; $cpu)"
    elif [ "$desktop" = sway ]; then
      echo "## sway headless, Wayland, $locale (load $load_before before, $load_after after; $cpu)"
    else
      echo "## $desktop Xvfb, $locale (load $load_before before, $load_after after; $cpu)"
    fi
    echo
    echo "| program | first frame median | min - max | quartiles | peak memory median | max | Mesa's EGL |"
    echo "|---|---|---|---|---|---|---|"
    for program in "${programs[@]}"; do
      read -r m lo hi q1 q3 < <(cut -d' ' -f1 "$tmp/$program" | stats)
      read -r km _ kmax _ _ < <(cut -d' ' -f2 "$tmp/$program" | stats)
      printf '| %s | %.1f ms | %.1f - %.1f | %.1f - %.1f | %.1f MiB | %.1f MiB | %s |\n' "$program" \
        "$m" "$lo" "$hi" "$q1" "$q3" "$(awk -v k="$km" 'BEGIN { print k / 1024 }')" \
        "$(awk -v k="$kmax" 'BEGIN { print k / 1024 }')" "$(cut -d' ' -f4 "$tmp/$program" | sort -u | paste -sd/)"
    done
    # Each turn's ratio, then their median: a slow spell of the machine weighs on both sides of a ratio.
    echo
    if [ "$desktop" = weston ] || [ "$desktop" = sway ]; then
      ratio_line game plain "game / plain Qt window" "$([ "$desktop" = weston ] && echo 1.3 || echo -)"
      ratio_line game bare "game / bare Qt window" -
      if [ "$desktop" = weston ]; then
        ratio_line unframed plain "unframed game / plain Qt window" -
      else
        ratio_line framed plain "game with the toolkit's frame / plain Qt window" -
      fi
      x11_peak=$(cat "$tmp/x11-peak-$locale" 2>/dev/null || true)
      if [ -n "$x11_peak" ]; then
        awk -v p="$(peak_of game)" -v x="$x11_peak" 'BEGIN {
          printf "game peak memory: at most %.1f MiB over the runs, %.2f x the %.1f MiB on bare Xvfb; target at most 1.2 x\n",
            p / 1024, p / x, x / 1024 }'
      else
        awk -v p="$(peak_of game)" 'BEGIN {
          printf "game peak memory: at most %.1f MiB over the runs (no bare Xvfb figure to compare: DESKTOPS has no bare)\n",
            p / 1024 }'
      fi
      echo "libcanberra in the game's memory map on Wayland: $(cut -d' ' -f3 "$tmp/game" | sort -u | paste -sd/)"
    else
      ratio_line game solo "game / Solo" 0.85
      ratio_line game bare "game / bare Qt window" 1.6
      [ "$desktop" != bare ] || peak_of game >"$tmp/x11-peak-$locale"
      awk -v p="$(peak_of game)" 'BEGIN {
        printf "game peak memory: at most %.1f MiB over the runs; target under 35 MiB\n", p / 1024 }'
      echo "libcanberra in the game's memory map on X11: $(cut -d' ' -f3 "$tmp/game" | sort -u | paste -sd/)"
      # In a command substitution a failure ends only the subshell: pass it on.
      offscreen=$(offscreen_canberra "$locale") || exit 1
      echo "libcanberra in the game's memory map on offscreen: $offscreen"
    fi
  done
  stop_desktop
done
