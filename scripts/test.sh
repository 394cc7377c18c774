#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless: the formatting and clang-tidy
# checks, the suite once in an ordinary build and once built with AddressSanitizer and
# UndefinedBehaviorSanitizer, a short fuzzing run, and the Debian package built, checked and installed
# on a fresh Debian root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

run_suite() {
  local build=$1
  shift
  cmake -S "$root" -B "$build" -G Ninja -DAYATILE_WERROR=ON "$@"
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
}

echo "== formatting"
bash "$root/scripts/lint.sh" --format-only

echo "== ordinary build"
run_suite "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== clang-tidy"
bash "$root/scripts/lint.sh" "$root/build-test"

echo "== address and undefined-behaviour sanitizers"
(
  export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAYATILE_SANITIZE=ON -DAYATILE_BUILD_BENCH=OFF
)

echo "== fuzzing, a short run from the committed corpus"
bash "$root/tests/fuzz/run-fuzz.sh" "${AYATILE_FUZZ_SECONDS:-10}"

echo "== Debian package: built with its source package, checked by lintian, installed on a fresh Debian 12 root"
bash "$root/scripts/package.sh" --source "$root/build-package"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
# 77: skipped, for want of root on a developer's machine; on CI it fails instead.
bash "$root/tests/package/install-test.sh" "$root/build-package/ayatile_${version}_${arch}.deb" \
  "$root/build-package/ayatile_${version}_source.changes" || [ $? -eq 77 ]
