#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in a folder of
# their own, then runs each target for the given number of seconds, starting from the committed corpus.
#
#   tests/fuzz/run-fuzz.sh [SECONDS-PER-TARGET] [BUILD-FOLDER]
#
# Defaults: 20 seconds, build-fuzz under the repository. Needs clang, libclang-rt-dev (libFuzzer), cmake,
# ninja-build and libgtest-dev. Inputs that break a rule or crash are kept in BUILD-FOLDER/fuzz-findings/;
# new inputs found on the way go to BUILD-FOLDER/fuzz-corpus/, never into the committed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-20}
build=${2:-$root/build-fuzz}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DAYATILE_FUZZ=ON -DAYATILE_SANITIZE=ON -DAYATILE_BUILD_APP=OFF -DAYATILE_BUILD_BENCH=OFF >/dev/null
targets=(number_box event_stream)
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  findings=$build/fuzz-findings/$target
  log=$build/fuzz-$target.log
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/")
  if [ "$target" = number_box ]; then
    options+=(-max_len=128 -dict="$root/tests/fuzz/number_box.dict")
  else
    options+=(-max_len=600)
  fi
  echo "== fuzz_$target for $seconds s"
  if "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1; then
    result="no findings"
  else
    result="FINDINGS (see $log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz_$target: ${runs:-?} executions, corpus $(find "$corpus" -type f | wc -l) inputs, $result"
  for finding in "$findings"/*; do
    [ -e "$finding" ] || continue
    echo "  finding: $finding"
  done
  if [ "$result" != "no findings" ]; then
    grep -E 'rule broken|ERROR|SUMMARY|runtime error' "$log" | head -20 || true
  fi
done
exit $status
