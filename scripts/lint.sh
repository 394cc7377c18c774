#!/usr/bin/env bash
# Checks the formatting of every source file and runs clang-tidy over every translation unit of the project:
# the game, the bank, the tools, the tests and the benchmarks.
#   scripts/lint.sh [BUILD_DIR]       (a configured build; its compile_commands.json is used)
#   scripts/lint.sh --format-only
#
# The files are the C++ sources git knows of (committed, staged or new and not ignored), so the script
# needs git and a work tree; the generated bank content is left out. Exit status: 0 when every file was
# checked and passed, 1 for formatting differences or clang-tidy findings, 2 when something could not be
# checked at all (a tool, the work tree or the build is missing, or clang-tidy could not compile a file).
# The per-file clang-tidy output stays in BUILD_DIR/clang-tidy/ after the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

cannot() {
  echo "lint: $*" >&2
  exit 2
}

format_only=false
if [ "${1:-}" = --format-only ]; then
  format_only=true
  shift
fi
[ $# -le 1 ] || cannot "usage: scripts/lint.sh [--format-only] [BUILD_DIR]"
build=${1:-$root/build-test}

need() {
  command -v "$1" >/dev/null 2>&1 || cannot "$1 is not installed (or not on PATH); $2"
}
need git "the files to check are the ones git lists"
need clang-format "it checks the formatting"
if ! $format_only; then
  # clang-tidy 22, whose checks leave the system's headers alone (the configuration is written for it).
  need clang-tidy-22 "it runs the static checks (apt-get install clang-tidy-22; scripts/lint.sh --format-only skips them)"
  # A relative build folder is taken from where the script was started.
  [ -d "$build" ] || cannot "no build folder $build: configure one first (cmake -S $root -B $build -G Ninja)"
  build=$(cd "$build" && pwd)
  [ -f "$build/compile_commands.json" ] ||
    cannot "no $build/compile_commands.json: configure that build with this project's CMakeLists first"
fi

cd "$root"
toplevel=$(git rev-parse --show-toplevel 2>/dev/null) ||
  cannot "$root is not a git work tree (a downloaded archive?): nothing tells which files are sources"
[ "$toplevel" = "$root" ] || cannot "$root is not the top of its git work tree ($toplevel is)"
for config in .clang-format .clang-tidy; do
  [ -f "$config" ] || cannot "$root/$config is missing: the tools would fall back to their own defaults"
done

# Sources git knows of that exist in the work tree, one per line. Fails the run when git does.
list() {
  local listing
  listing=$(git ls-files --cached --others --exclude-standard -- "$@" ':(exclude)bank/ProblemBankContent.cpp') ||
    cannot "git ls-files failed"
  local file
  while IFS= read -r file; do
    if [ -n "$file" ] && [ -f "$file" ]; then
      printf '%s\n' "$file"
    fi
  done <<<"$listing" | sort -u
}

mapfile -t sources < <(list '*.cpp' '*.h')
[ ${#sources[@]} -gt 0 ] || cannot "git lists no C++ sources under $root"
if ! clang-format --style=file --dry-run -Werror "${sources[@]}"; then
  echo "formatting: the files above differ from .clang-format (clang-format -i FILE rewrites them)" >&2
  exit 1
fi
echo "formatting: ${#sources[@]} files clean"
$format_only && exit 0

mapfile -t units < <(list 'app/*.cpp' 'play/*.cpp' 'palette/*.cpp' 'bank/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
[ ${#units[@]} -gt 0 ] ||
  cannot "git lists no translation units in app/, play/, palette/, bank/, tools/, tests/ or bench/"
# A unit missing from the compile database would be checked with guessed flags, or not at all.
for unit in "${units[@]}"; do
  grep -qF "\"file\": \"$root/$unit\"" "$build/compile_commands.json" ||
    cannot "$unit is not in $build/compile_commands.json (is that build configured with the window, the tests and the benchmarks on?)"
done

logs=$build/clang-tidy
rm -rf "$logs"
mkdir -p "$logs"
# One clang-tidy per file, in parallel; each keeps its own output, error output and exit status. The files
# that take longest go first, so that no core waits at the end for one long file: those that include the
# toolkit's or the test framework's headers, the larger before the smaller.
export AYATILE_TIDY_BUILD=$build AYATILE_TIDY_LOGS=$logs
longest_first() {
  local unit heavy
  for unit in "${units[@]}"; do
    heavy=0
    if grep -qE '^#include <(Q|gtest/|gmock/|benchmark/)' "$unit"; then heavy=1; fi
    printf '%s %s %s\n' "$heavy" "$(wc -c <"$unit")" "$unit"
  done | sort -k1,1nr -k2,2nr | cut -d' ' -f3-
}
longest_first | tr '\n' '\0' | xargs -0 -P "$(nproc)" -n 1 bash -c '
  log=$AYATILE_TIDY_LOGS/${1//\//_}
  status=0
  clang-tidy-22 -p "$AYATILE_TIDY_BUILD" --quiet "$1" >"$log.out" 2>"$log.err" || status=$?
  echo "$status" >"$log.status"
' lint-unit || cannot "could not start clang-tidy on every file"

clean=0
findings=0
broken=0
for unit in "${units[@]}"; do
  log=$logs/${unit//\//_}
  status=$(cat "$log.status" 2>/dev/null || echo "none")
  if grep -qE 'rror while processing|\[clang-diagnostic-error\]' "$log.out" "$log.err" ||
    { [ "$status" != 0 ] && ! grep -qE '(warning|error):.*\[[a-z]' "$log.out"; }; then
    broken=$((broken + 1))
    echo "clang-tidy: could not check $unit (exit status $status):" >&2
    cat "$log.out" "$log.err" >&2
  elif grep -qE '(warning|error):' "$log.out" "$log.err"; then
    findings=$((findings + 1))
    echo "clang-tidy: findings in $unit:" >&2
    # Without the count of warnings that clang-tidy generated and then filtered out itself.
    cat "$log.out" "$log.err" | grep -vE '^[0-9]+ warnings? generated\.$' >&2 || true
  else
    clean=$((clean + 1))
  fi
done

if [ $broken -gt 0 ]; then
  cannot "clang-tidy could not check $broken of ${#units[@]} files (logs in $logs)"
fi
if [ $findings -gt 0 ]; then
  echo "clang-tidy: findings in $findings of ${#units[@]} files (logs in $logs)" >&2
  exit 1
fi
[ $clean -gt 0 ] && [ $clean -eq ${#units[@]} ] || cannot "clang-tidy passed $clean of ${#units[@]} files"
echo "clang-tidy: $clean files clean"
