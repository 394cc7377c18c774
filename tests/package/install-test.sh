#!/usr/bin/env bash
# Checks a built ayatile package the way a player's machine meets it.
#   tests/package/install-test.sh DEB [SOURCE_CHANGES]
# 1. lintian on the package, and on the source package its .changes names when one is given (the .dsc
#    and its tarball), reports no error and no warning; as root lintian runs as the user nobody on a
#    readable copy, since it unpacks what it is given.
# 2. As root: a fresh Debian 12 root (debootstrap --variant=minbase bookworm, from the mirror this
#    machine's apt uses). There
#    - a default install (Recommends too), simulated, brings no sound server and no systemd
#      (pulseaudio, pipewire, systemd), and every Recommends is installable; both installs are
#      measured, packages and megabytes;
#    - apt-get installs the package with its Depends alone, pulling the Japanese face and the libraries
#      it needs and none of the build tools; the desktop entry's icon resolves to an image by the
#      freedesktop lookup; the installed game starts by name and shows its first frame on an X server of
#      this machine, in the C and the Japanese locale, and ends when its window is closed; dpkg -r removes
#      every file it installed;
#    - piuparts installs, removes and purges the package on a copy of the fresh root, once with Depends
#      alone and once with Recommends, and finds nothing left behind or broken.
# Without root the second half cannot run: it says SKIPPED and exits 77, except under CI, where that is a
# failure. Every failure says FAILED and why, and exits 1. The root is built in a private mount and PID
# namespace, so its mounts and every process started in it end with the test; the root itself is removed
# on any exit. Where / is no mount point (a chroot into a plain folder), unshare cannot make the
# namespace's mounts private: the work folder is then bind-mounted onto itself and made private instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
started=${AYATILE_TEST_STARTED:-$(date +%s)}

say() { printf '== %s (%d s)\n' "$*" $(($(date +%s) - started)); }
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# A command that fails where no check names the reason still says FAILED, with the command.
set -E
trap 'status=$?; echo "FAILED: line $LINENO: $BASH_COMMAND (status $status)" >&2; exit 1' ERR

# What a default install must not bring: a sound server, and systemd as the init system.
unwanted=(pulseaudio pipewire pipewire-pulse pipewire-bin systemd systemd-sysv)

# Build tools that must not come along with the game.
build_only=(cmake ninja-build pkg-config qt6-base-dev libfontconfig-dev libcanberra-dev libglib2.0-dev g++ gcc
  make debhelper)

# What the namespace mounted in the root, undone in reverse order when it ends however it ends.
mounts=()
undo_mounts() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount -R "${mounts[i]}" 2>/dev/null || umount -R -l "${mounts[i]}" ||
      echo "could not unmount ${mounts[i]}" >&2
  done
}

# The part that runs inside the namespace: $1 the work folder, $2 the package, $3 the mirror, $4 the
# X display the game is to show on.
inside_namespace() {
  local work=$1 deb=$2 mirror=$3 display=$4
  local root=$work/root logs=$work/logs name
  name=$(basename "$deb")
  mkdir -p "$logs"
  trap undo_mounts EXIT
  mount_in_root() {
    local target=$root$1
    shift
    mount "$@" "$target" || fail "cannot mount $target"
    mounts+=("$target")
  }
  in_root() {
    local seconds=$1
    shift
    timeout "$seconds" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
      LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
  }
  logged() {
    # Runs a step with its output in a log, shown when the step fails.
    local log=$logs/$1
    shift
    if ! "$@" >"$log" 2>&1; then
      tail -n 40 "$log" >&2
      return 1
    fi
  }
  # shellcheck disable=SC2016 # dpkg-query expands the field, not the shell
  status_of() { in_root 30 dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null || true; }
  # What apt would install for the package, as "N packages, M MB": --assume-no prints the sum and stops.
  measure() {
    local summary count size
    summary=$(in_root 120 apt-get install --assume-no "$@" "/tmp/$name" 2>&1 || true)
    count=$(sed -n 's/^[0-9]* upgraded, \([0-9]*\) newly installed.*/\1/p' <<<"$summary")
    size=$(sed -n 's/^After this operation, \(.*\) of additional disk space will be used\./\1/p' <<<"$summary")
    if [ -z "$count" ] || [ -z "$size" ]; then
      fail "apt-get could not work out the install: $(tail -n 5 <<<"$summary")"
    fi
    echo "$count packages, $size"
  }

  say "debootstrap --variant=minbase bookworm from $mirror"
  logged debootstrap timeout 900 debootstrap --variant=minbase bookworm "$root" "$mirror" ||
    fail "debootstrap could not build the root"
  # piuparts starts from this fresh root, before anything else is installed in it.
  cp -a "$root" "$work/base" || fail "cannot copy the fresh root for piuparts"
  mount_in_root /proc -t proc proc
  mount_in_root /sys -t sysfs sysfs
  mount_in_root /dev --bind /dev
  mount_in_root /dev/pts --bind /dev/pts
  # Packages must not start services in the root.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
  cp "$deb" "$root/tmp/$name"

  say "what a default install brings"
  logged apt-update in_root 300 apt-get update || fail "apt-get update failed in the root"
  local simulated recommends alternative found candidate unwanted_found=()
  simulated=$(in_root 120 apt-get install -s "/tmp/$name") || fail "apt-get cannot install the package"
  for candidate in "${unwanted[@]}"; do
    if grep -q "^Inst ${candidate} " <<<"$simulated"; then unwanted_found+=("$candidate"); fi
  done
  [ ${#unwanted_found[@]} -eq 0 ] ||
    fail "a default install (with Recommends) brings ${unwanted_found[*]}: $(grep -c '^Inst ' <<<"$simulated") packages in all"
  # Every Recommends must be a package apt can find.
  IFS=, read -ra recommends <<<"$(dpkg-deb -f "$deb" Recommends)"
  for alternative in "${recommends[@]}"; do
    found=no
    for candidate in ${alternative//|/ }; do
      [[ $candidate == \(* || $candidate == *\) || $candidate == [\<\>=]* ]] && continue
      if grep -q "^Inst ${candidate%%:*} " <<<"$simulated"; then found=yes; fi
    done
    [ $found = yes ] || fail "Recommends '${alternative# }' is not installable from bookworm"
  done
  local with_recommends depends_alone
  with_recommends=$(measure) || exit 1 # measure has said why
  depends_alone=$(measure --no-install-recommends) || exit 1
  echo "with Recommends: $with_recommends; Depends alone: $depends_alone; neither brings ${unwanted[*]}"

  say "apt-get install --no-install-recommends ./$name"
  # The real install takes Depends alone, which is what the game must start with.
  logged apt-install in_root 900 apt-get install -y --no-install-recommends "/tmp/$name" ||
    fail "apt-get install of the package failed"
  [ "$(status_of ayatile)" = "ii " ] || fail "ayatile is not installed: $(status_of ayatile)"
  [ "$(status_of fonts-ipafont-gothic)" = "ii " ] || fail "fonts-ipafont-gothic did not come with the game"
  local package path
  for package in "${build_only[@]}"; do
    [ "$(status_of "$package")" != "ii " ] || fail "the build tool $package came with the game"
  done
  local entry=/usr/share/applications/example.morvane.ayatile.desktop
  local files=(/usr/games/ayatile "$entry" /usr/share/metainfo/example.morvane.ayatile.metainfo.xml
    /usr/share/man/man6/ayatile.6.gz /usr/share/doc/ayatile/copyright)
  for path in "${files[@]}"; do
    [ -f "$root$path" ] || fail "the package did not install $path"
  done
  if in_root 30 ldd /usr/games/ayatile | grep 'not found'; then
    fail "libraries of the game are missing in the root"
  fi
  in_root 30 fc-list : family | grep -qE '(^|,)IPAPGothic(,|$)' || fail "fontconfig in the root does not list IPAPGothic"
  python3 "$here/icon_lookup.py" "$root" "$entry" || fail "the menu entry's icon does not resolve"

  say "the game's first frame"
  logged locales in_root 300 apt-get install -y --no-install-recommends locales ||
    fail "cannot install locales in the root"
  in_root 60 localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || fail "cannot make the ja_JP.UTF-8 locale"
  mkdir -p "$root/run/user/0"
  chmod 700 "$root/run/user/0"
  timeout 180 python3 "$here/first_frame.py" "$root" "$display" C.UTF-8 ja_JP.UTF-8 ||
    fail "the installed game failed its first-frame check"

  say "dpkg -r ayatile"
  logged dpkg-remove in_root 120 dpkg -r ayatile || fail "dpkg -r ayatile failed"
  [ "$(status_of ayatile)" != "ii " ] || fail "ayatile is still installed after dpkg -r"
  for path in "${files[@]}"; do
    [ ! -e "$root$path" ] || fail "dpkg -r left $path behind"
  done

  # The two runs are independent, each on its own copy of the fresh root, so they run side by side.
  say "piuparts, with Depends alone and with Recommends"
  local with options pids=() failed=() index=0
  for with in --no-install-recommends --install-recommends; do
    options=()
    if [ $with = --install-recommends ]; then options=(--install-recommends); fi
    logged "piuparts$with" env TMPDIR="$work" timeout 600 piuparts --existing-chroot="$work/base" \
      "${options[@]}" --distribution=bookworm --mirror="$mirror" --no-upgrade-test "$deb" &
    pids+=("$!")
  done
  for with in --no-install-recommends --install-recommends; do
    if wait "${pids[index]}" && grep -q 'PASS: All tests' "$logs/piuparts$with"; then
      echo "piuparts $with: $(grep -m1 -o 'PASS: All tests.*' "$logs/piuparts$with")"
    else
      failed+=("$with")
    fi
    index=$((index + 1))
  done
  [ ${#failed[@]} -eq 0 ] || fail "piuparts ${failed[*]} found a fault (its log ends above)"
}

if [ "${1:-}" = --inside ]; then
  inside_namespace "$2" "$3" "$4" "$5"
  exit 0
fi

[ $# -eq 1 ] || [ $# -eq 2 ] || fail "usage: $0 DEB [SOURCE_CHANGES]"
deb=$1
[ -f "$deb" ] || fail "no package at $deb: build it with scripts/package.sh"
deb=$(realpath "$deb")
changes=${2:-}
if [ -n "$changes" ]; then
  [ -f "$changes" ] || fail "no source .changes at $changes: build it with scripts/package.sh --source"
  changes=$(realpath "$changes")
fi

# lintian unpacks what it checks, so as root it runs as nobody, on a copy nobody can read: the package, and
# the .changes with every file it names.
lint() {
  local files=("$@")
  if [ "$(id -u)" -ne 0 ]; then
    lintian --display-info --fail-on error,warning "${files[@]}"
    return
  fi
  command -v runuser >/dev/null || fail "runuser is missing: lintian would have to run as root"
  local copy file listed
  copy=$(mktemp -d "${TMPDIR:-/tmp}/ayatile-lintian.XXXXXX")
  for file in "${files[@]}"; do
    cp "$file" "$copy/" || fail "cannot copy $file for lintian"
    if [[ $file == *.changes ]]; then
      # The Files field: " md5 size section priority name", one a line.
      while IFS= read -r listed; do
        [[ $listed != */* ]] || fail "$file names a file outside its folder: $listed"
        cp "$(dirname "$file")/$listed" "$copy/" || fail "$file names $listed, which is not beside it"
      done < <(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* \(.*\)$/\1/p' "$file")
    fi
  done
  chown -R nobody: "$copy"
  local status=0
  (cd "$copy" && runuser -u nobody -- env HOME="$copy" lintian --display-info --fail-on error,warning \
    "${files[@]##*/}") || status=$?
  rm -rf "$copy"
  return $status
}
checked=("$deb")
[ -z "$changes" ] || checked+=("$changes")
say "lintian ${checked[*]##*/}"
command -v lintian >/dev/null || fail "lintian is missing (apt-get install lintian)"
# Tags come on standard output, one a line; lintian's own notes on standard error, which stays on the
# terminal.
if ! report=$(lint "${checked[@]}"); then
  echo "$report"
  fail "lintian reports errors or warnings, or could not check the package"
fi
echo "${report:-(no tags)}"
! grep -qE '^[EW]: ' <<<"$report" || fail "lintian reports errors or warnings"

if [ "$(id -u)" -ne 0 ]; then
  [ -z "${CI:-}" ] || fail "the install test needs root for debootstrap, and CI runs it as root"
  echo "SKIPPED: needs root for debootstrap"
  exit 77
fi
missing=()
for tool in debootstrap unshare chroot timeout dpkg-deb python3 Xvfb xdotool xwininfo import findmnt piuparts; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || fail "missing tools: ${missing[*]}"
mirror=$(python3 "$here/debian_mirror.py") || fail "no Debian mirror for debootstrap"

work=$(mktemp -d "${TMPDIR:-/tmp}/ayatile-install-test.XXXXXX")
chmod 755 "$work" # apt in the root downloads as the user _apt
ns_pid=""
xvfb_pid=""
work_mounted=no
cleanup() {
  local status=$?
  trap - EXIT INT TERM ERR
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [ -n "$ns_pid" ] && kill -0 "$ns_pid" 2>/dev/null; then
    # unshare ignores SIGTERM while it waits; killed, it takes the namespace's first process with it, and
    # the kernel every other process in the namespace, which ends its mounts.
    local first=""
    read -r first _ <"/proc/$ns_pid/task/$ns_pid/children" 2>/dev/null || true
    kill -KILL "$ns_pid" 2>/dev/null || true
    wait "$ns_pid" 2>/dev/null || true
    # That first process leaves only once every other one in the namespace is gone.
    local tries=0
    while [ -n "$first" ] && [ -e "/proc/$first" ] && [ $tries -lt 100 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
  fi
  # The namespace kept its mounts to itself; a root still mounted here is never deleted through.
  local left
  left=$(findmnt -rn -o TARGET | grep -F "$work/" || true)
  if [ -n "$left" ]; then
    echo "$left" | sort -r | while read -r target; do umount -R "$target" 2>/dev/null || umount -R -l "$target"; done
    left=$(findmnt -rn -o TARGET | grep -F "$work/" || true)
  fi
  if [ $work_mounted = yes ] && ! umount "$work" && ! umount -l "$work"; then
    left="$left $work"
  fi
  if [ -n "$left" ]; then
    echo "left $work in place: still mounted there: $left" >&2
    status=1
  else
    rm -rf --one-file-system "$work"
    say "done, root removed"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The X server runs out here: inside a PID namespace it would take its neighbours' lock files for stale
# ones and their display numbers for free.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb reported no display number within 10 s"
display=:$(head -n 1 "$work/display")

# unshare makes every mount of the new namespace private by changing the propagation of /, which only a
# mount point has: in a chroot into a plain folder it stops with "cannot change root filesystem
# propagation". There the work folder becomes a private mount of its own instead, so that what the
# namespace mounts under it still stays in the namespace.
propagation=private
if ! findmnt -rn --mountpoint / >/dev/null 2>&1; then
  [ -r /proc/self/mountinfo ] ||
    fail "/proc is not mounted here, so the mounts cannot be checked or kept private: the install test cannot run"
  echo "/ is no mount point here (a chroot?): the work folder is bind-mounted onto itself and made private"
  mount --bind "$work" "$work" || fail "/ is no mount point here and $work cannot be bind-mounted: the install test cannot run here"
  work_mounted=yes
  mount --make-private "$work" || fail "/ is no mount point here and $work cannot be made a private mount: the install test cannot run here"
  propagation=unchanged
fi

AYATILE_TEST_STARTED=$started unshare --mount --propagation "$propagation" --pid --fork --kill-child --mount-proc \
  bash "$0" --inside "$work" "$deb" "$mirror" "$display" &
ns_pid=$!
status=0
wait "$ns_pid" || status=$?
ns_pid=""
[ $status -eq 0 ] || fail "the checks in the fresh root did not pass (status $status; the reason is above)"
say "PASSED: lintian, the default install's weight, the install, the icon, the first frame, dpkg -r and piuparts"
