#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless: the formatting and clang-tidy
# checks, the suite once in an ordinary build and once built with AddressSanitizer and
# UndefinedBehaviorSanitizer (there without the checks of the sources and the data files, which do not
# depend on how the game is built), a short fuzzing run, and the Debian package built, checked and
# installed on a fresh Debian root.
#
# Two stages run beside the others, at a lower priority, each with its output kept in a log that is shown
# once it ends: clang-tidy, from the moment the ordinary build is there, and the package stage, which mostly
# waits on downloads, debootstrap and piuparts. The suites keep the cores first, so that their timing is
# that of a machine doing nothing else. Every stage prints how long the run has taken so far.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
started=$(date +%s)
bash "$root/scripts/install-deps.sh" test
jobs=$(nproc)
# The end-to-end tests wait on X servers, window managers and sound servers as much as they compute: in
# the ordinary build two more tests than cores keep the cores busy. Built with the sanitizers the game
# computes several times as much, and there one test a core keeps its windows within the scenarios' waits.
# A test without a time limit of its own is stopped after five minutes rather than the default twenty-five.
test_jobs=$((jobs + 2))
export QT_QPA_PLATFORM=offscreen

stage() {
  echo "== $* (at $(($(date +%s) - started)) s)"
}

# A stage beside the others: NAME FUNCTION. It runs in a session of its own, so that the whole of it can
# be stopped when the run ends early (the install test then unmounts and removes its root on SIGTERM).
declare -A beside_pid beside_log
beside() {
  local name=$1 function=$2
  beside_log[$name]=$(mktemp "${TMPDIR:-/tmp}/ayatile-$name.XXXXXX")
  # A session of its own is also a scheduling group of its own, which the kernel gives as much time as the
  # run's: the group's own nice value, not only the processes', puts it behind the suites.
  setsid bash -c "echo 10 >/proc/self/autogroup 2>/dev/null || true; exec nice -n 10 bash -c 'set -euo pipefail; $function'" \
    >"${beside_log[$name]}" 2>&1 </dev/null &
  beside_pid[$name]=$!
}
# Waits for the stage NAME, shows its output and returns its status.
wait_beside() {
  local name=$1 status=0
  wait "${beside_pid[$name]}" || status=$?
  unset "beside_pid[$name]"
  cat "${beside_log[$name]}"
  if [ $status -eq 0 ] || [ $status -eq 77 ]; then
    rm -f "${beside_log[$name]}"
  fi
  return $status
}
stop_beside() {
  local name
  for name in "${!beside_pid[@]}"; do
    if kill -0 "${beside_pid[$name]}" 2>/dev/null; then
      kill -TERM -- "-${beside_pid[$name]}" 2>/dev/null || true
      wait "${beside_pid[$name]}" 2>/dev/null || true
      echo "the $name stage was stopped; its output so far: ${beside_log[$name]}" >&2
    fi
  done
}
trap stop_beside EXIT
# Stopped by a signal, the run still stops the stages beside it: they are in sessions of their own, which
# neither Ctrl-C nor a signal to the run's process group reaches.
trap 'exit 130' INT
trap 'exit 143' TERM
export root

tidy_stage() {
  bash "$root/scripts/lint.sh" "$root/build-test"
}
package_stage() {
  bash "$root/scripts/package.sh" --source "$root/build-package"
  local version arch
  version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
  arch=$(dpkg-architecture -qDEB_HOST_ARCH)
  # 77: skipped, for want of root on a developer's machine (on CI it fails instead); the stage ends with the
  # same status, so that the run's last line can say so.
  bash "$root/tests/package/install-test.sh" \
    "$root/build-package/ayatile_${version}_${arch}.deb" "$root/build-package/ayatile_${version}_source.changes"
}
export -f tidy_stage package_stage

stage "formatting"
bash "$root/scripts/lint.sh" --format-only

stage "Debian package: built with its source package, checked by lintian, installed on a fresh Debian 12" \
  "root; beside the next stages"
beside package package_stage

# Both builds keep line tables only (-g1): all that a failing test's backtrace and the sanitizers' reports
# read, where full debug information took a fifth of each build.
stage "ordinary build"
cmake -S "$root" -B "$root/build-test" -G Ninja -DAYATILE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$root/build-test" -j "$jobs"
stage "clang-tidy over the ordinary build: beside the next stages"
beside tidy tidy_stage
stage "the suite in the ordinary build"
ctest --test-dir "$root/build-test" --output-on-failure -j "$test_jobs" --timeout 300

stage "address and undefined-behaviour sanitizers"
(
  export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  # -O1, as the sanitizers' own guides advise: it finds the same faults, and the build takes a third less
  # than at -O2. A unity build: each target's files are compiled a few at a time as one, so that each
  # header is read once a batch rather than once a file, a fifth less time again. The ordinary build keeps
  # one unit a file, which clang-tidy reads and which shows a file missing an include of its own.
  cmake -S "$root" -B "$root/build-asan" -G Ninja -DAYATILE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DAYATILE_SANITIZE=ON -DAYATILE_BUILD_BENCH=OFF \
    -DCMAKE_UNITY_BUILD=ON
  cmake --build "$root/build-asan" -j "$jobs"
  # The checks of the sources and the data files do not depend on how the game is built: the ordinary
  # suite ran them.
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 300 --label-exclude sources
)

stage "fuzzing, a short run from the committed corpus"
bash "$root/tests/fuzz/run-fuzz.sh" "${AYATILE_FUZZ_SECONDS:-10}"

stage "clang-tidy: waiting for it to end"
if ! wait_beside tidy; then
  echo "test.sh: error: clang-tidy did not pass (the findings are above)" >&2
  exit 1
fi

stage "Debian package: waiting for it to end"
package_status=0
wait_beside package || package_status=$?
if [ $package_status -ne 0 ] && [ $package_status -ne 77 ]; then
  echo "test.sh: error: the package stage failed (status $package_status; the reason is above)" >&2
  exit 1
fi
if [ $package_status -eq 77 ]; then
  stage "every stage passed but the install on a fresh Debian root, which was skipped: it needs root"
else
  stage "every stage passed"
fi
