#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless: the formatting and clang-tidy
# checks, the suite once in an ordinary build and once built with AddressSanitizer and
# UndefinedBehaviorSanitizer, a short fuzzing run, and the Debian package built, checked and installed
# on a fresh Debian root.
#
# The package stage spends most of its time on downloads, debootstrap and piuparts rather than on the
# cores, so it runs beside the sanitizer stage and the fuzzing run, with its output kept in a log that is
# shown once it ends. Every stage prints how long the run has taken so far.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
started=$(date +%s)
bash "$root/scripts/install-deps.sh" test
jobs=$(nproc)
# The end-to-end tests wait on X servers, window managers and sound servers as much as they compute: two
# more tests than cores keep the cores busy. A test without a time limit of its own is stopped after five
# minutes rather than the default twenty-five.
test_jobs=$((jobs + 2))
export QT_QPA_PLATFORM=offscreen

stage() {
  echo "== $* (at $(($(date +%s) - started)) s)"
}

run_suite() {
  local build=$1
  shift
  cmake -S "$root" -B "$build" -G Ninja -DAYATILE_WERROR=ON "$@"
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure -j "$test_jobs" --timeout 300
}

stage "formatting"
bash "$root/scripts/lint.sh" --format-only

stage "ordinary build"
run_suite "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo

stage "clang-tidy"
bash "$root/scripts/lint.sh" "$root/build-test"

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
stage "Debian package: built with its source package, checked by lintian, installed on a fresh Debian 12" \
  "root; it runs beside the next stages"
package_log=$(mktemp "${TMPDIR:-/tmp}/ayatile-package-stage.XXXXXX")
# In a session of its own, so that the whole stage can be stopped when the run ends early; the install
# test then unmounts and removes its root on SIGTERM.
export -f package_stage
export root
setsid bash -c 'set -euo pipefail; package_stage' >"$package_log" 2>&1 </dev/null &
package_pid=$!
stop_package_stage() {
  if [ -n "$package_pid" ] && kill -0 "$package_pid" 2>/dev/null; then
    kill -TERM -- "-$package_pid" 2>/dev/null || true
    wait "$package_pid" 2>/dev/null || true
    echo "the package stage was stopped; its output so far: $package_log" >&2
  fi
}
trap stop_package_stage EXIT

stage "address and undefined-behaviour sanitizers"
(
  export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAYATILE_SANITIZE=ON -DAYATILE_BUILD_BENCH=OFF
)

stage "fuzzing, a short run from the committed corpus"
bash "$root/tests/fuzz/run-fuzz.sh" "${AYATILE_FUZZ_SECONDS:-10}"

stage "Debian package: waiting for it to end"
package_status=0
wait "$package_pid" || package_status=$?
package_pid=""
cat "$package_log"
if [ $package_status -ne 0 ] && [ $package_status -ne 77 ]; then
  echo "test.sh: error: the package stage failed (status $package_status; the reason is above, the log: $package_log)" >&2
  exit 1
fi
rm -f "$package_log"
if [ $package_status -eq 77 ]; then
  stage "every stage passed but the install on a fresh Debian root, which was skipped: it needs root"
else
  stage "every stage passed"
fi
