#!/usr/bin/env bash
# Checks the formatting of every source file and runs clang-tidy over the project's own sources.
#   scripts/lint.sh [BUILD_DIR]       (a configured build; its compile_commands.json is used)
#   scripts/lint.sh --format-only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
format_only=false
if [ "${1:-}" = --format-only ]; then
  format_only=true
  shift
fi
build=${1:-$root/build-test}
cd "$root"

mapfile -t sources < <(git ls-files '*.cpp' '*.h' | grep -v '^bank/ProblemBankContent.cpp$')
clang-format --dry-run -Werror "${sources[@]}"
echo "formatting: ${#sources[@]} files clean"
$format_only && exit 0

mapfile -t units < <(git ls-files 'app/*.cpp' 'play/*.cpp' 'bank/*.cpp' 'tools/*.cpp' | grep -v ProblemBankContent)
printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null |
  tee /tmp/ayatile-tidy.log | grep -E 'warning:|error:' && { echo "clang-tidy: findings above"; exit 1; }
echo "clang-tidy: ${#units[@]} files clean"
