#!/usr/bin/env bash
# Shows that check-layers.sh catches what it is there for: it passes a small tree that keeps its layers,
# names the file and line (or the target) of every break in a tree that breaks each rule once, and refuses
# to pass when it has nothing to check.
#
#   tests/layers/self-test.sh PATH/TO/check-layers.sh
set -euo pipefail
check=${1:?usage: self-test.sh PATH/TO/check-layers.sh}
[ -f "$check" ] || {
  echo "self-test: no $check" >&2
  exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "self-test: $*" >&2
  failures=$((failures + 1))
}

# write TREE/PATH LINE...: one source file of the fixture.
write() {
  local file=$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

# A tree that keeps every rule.
good=$work/good
write "$good/palette/Colour.h" '#pragma once' '#include <cstdint>'
write "$good/bank/Bank.h" '#pragma once' '#include <array>'
write "$good/bank/Bank.cpp" '#include "bank/Bank.h"' '#include <queue>'
write "$good/play/Rules.h" '#pragma once' '#include "bank/Bank.h"' '#include "palette/Colour.h"'
write "$good/play/Rules.cpp" '#include "Rules.h"' '#include <string>'
write "$good/app/window/Window.h" '#pragma once' '#include <QWidget>' '#include "play/Rules.h"'
write "$good/app/window/Window.cpp" '#include "app/window/Window.h"' '#include <qdrawutil.h>' \
  '#include "app/desktop/Bell.h"'
write "$good/app/desktop/Bell.h" '#pragma once' '#include <QObject>'
write "$good/app/main.cpp" '#include "app/window/Window.h"' '#include "app/desktop/Bell.h"'
write "$good/tools/Solver.h" '#pragma once' '#include "bank/Bank.h"'
printf 'require\t%s\n' ayatile_play ayatile_palette ayatile_bank ayatile >"$work/good-links.txt"
cat >>"$work/good-links.txt" <<'EOF'
target	ayatile_play
link	ayatile_play	ayatile_bank	bank
link	ayatile_play	ayatile_palette	palette
target	ayatile_palette
target	ayatile_bank
target	ayatile_desktop
link	ayatile_desktop	Qt6::Widgets	imported
target	ayatile
link	ayatile	ayatile_window	app/window
link	ayatile	ayatile_desktop	app/desktop
link	ayatile	Qt6::Widgets	imported
link	ayatile	ayatile_play	play
EOF

# The same tree with each rule broken once.
bad=$work/bad
cp -r "$good" "$bad"
write "$bad/play/Rules.h" '#pragma once' '' '#include <QString>' '#include "palette/Colour.h"'
write "$bad/play/Rules.cpp" '#include "Rules.h"' '#include "app/window/Window.h"' '' '#include "../tools/Solver.h"'
write "$bad/palette/Colour.h" '#pragma once' '#include "play/Rules.h"'
write "$bad/bank/Bank.cpp" '#include "bank/Bank.h"' '#  include <qdrawutil.h>'
write "$bad/app/window/Window.cpp" '#include "app/window/Window.h"' '#include "tools/Solver.h"'
write "$bad/app/desktop/Bell.h" '#pragma once' '#include "app/window/Window.h"'
printf 'require\t%s\n' ayatile_play ayatile_palette ayatile_bank ayatile >"$work/bad-links.txt"
cat >>"$work/bad-links.txt" <<'EOF'
target	ayatile_play
link	ayatile_play	ayatile_bank	bank
link	ayatile_play	Qt6::Core	imported
target	ayatile_palette
target	ayatile_desktop
link	ayatile_desktop	ayatile_window	app/window
target	ayatile
link	ayatile	ayatile_window	app/window
link	ayatile	ayatile_bank_tools	tools
EOF

# run NAME EXPECTED-STATUS ROOT LINKS: runs the check, keeping its output in $work/NAME.log.
run() {
  local name=$1 expected=$2 status=0
  bash "$check" "$3" "$4" >"$work/$name.log" 2>&1 || status=$?
  if [ "$status" != "$expected" ]; then
    fail "$name: exit status $status, expected $expected; the check said:"
    cat "$work/$name.log" >&2
  fi
}

run good 0 "$good" "$work/good-links.txt"

run bad 1 "$bad" "$work/bad-links.txt"
expected_lines=(
  "play/Rules.h:3: includes the Qt header QString"
  "play/Rules.cpp:2: includes app/window/Window.h from app/window/"
  "play/Rules.cpp:4: includes ../tools/Solver.h from tools/"
  "palette/Colour.h:2: includes play/Rules.h from play/"
  "bank/Bank.cpp:2: includes the Qt header qdrawutil.h"
  "app/window/Window.cpp:2: includes tools/Solver.h from tools/"
  "app/desktop/Bell.h:2: includes app/window/Window.h from app/window/"
  "target ayatile_desktop links ayatile_window, built in app/window/"
  "target ayatile_play links Qt6::Core"
  "target ayatile links ayatile_bank_tools, built in tools/"
  "target ayatile_bank is missing from the build"
)
for line in "${expected_lines[@]}"; do
  grep -qF "$line" "$work/bad.log" || fail "the broken tree's report lacks \"$line\""
done
if [ "$(grep -c 'layers: .*:[0-9]*: \|layers: target ' "$work/bad.log")" -ne ${#expected_lines[@]} ]; then
  fail "the broken tree's report names other breaks than the ones made:"
  cat "$work/bad.log" >&2
fi

# Nothing to check is a failure, never a pass.
mkdir -p "$work/empty"
run empty-tree 2 "$work/empty" "$work/good-links.txt"
grep -q 'found no source' "$work/empty-tree.log" || fail "an empty tree is not reported as such"
rm -rf "$work/no-play"
cp -r "$good" "$work/no-play"
rm -rf "$work/no-play/play"
run no-play 2 "$work/no-play" "$work/good-links.txt"
run no-link-list 2 "$good" "$work/missing-links.txt"
: >"$work/empty-links.txt"
run empty-link-list 2 "$good" "$work/empty-links.txt"

if [ $failures -gt 0 ]; then
  echo "self-test: $failures failures" >&2
  exit 1
fi
echo "self-test: the layer check passes a sound tree, names every break and refuses an empty one"
