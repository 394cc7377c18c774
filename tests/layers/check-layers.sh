#!/usr/bin/env bash
# Holds the game's layers to their rule:
#   - play/ (the rules), palette/ and bank/ include no Qt header and nothing from app/ or tools/;
#   - palette/ and bank/ include nothing from play/;
#   - app/ includes nothing from tools/, and of its two rooms the desktop (app/desktop/) includes nothing
#     from the window (app/window/);
#   - the libraries of play/, palette/ and bank/ link no Qt, the desktop's library links nothing built in
#     app/window/, and the game (ayatile) links nothing built in tools/.
#
#   tests/layers/check-layers.sh SOURCE_ROOT LINKS_FILE
#
# LINKS_FILE is written by tests/layers/CMakeLists.txt at the end of the configure step: every library each
# checked target links, directly or through others. Exit status 1 names every file and line (or target) that
# breaks the rule; 2 when there is nothing to check (no sources in a layer, no link list).
set -euo pipefail

cannot() {
  echo "layers: $*" >&2
  exit 2
}

[ $# -eq 2 ] || cannot "usage: check-layers.sh SOURCE_ROOT LINKS_FILE"
[ -d "$1" ] || cannot "no source folder $1"
root=$(cd "$1" && pwd)
links=$2
[ -f "$links" ] || cannot "no link list $links (configure the build again)"

violations=()
files=0
includes=0

# Names a header from outside the tree: a Qt class header (<QWidget>, <QtCore/qglobal.h>) or one of Qt's
# lower-case headers (<qdrawutil.h>).
is_qt() {
  [[ $1 =~ ^Qt[A-Za-z]*(/|$) || $1 =~ ^Q[A-Z] || $1 =~ ^q[a-z0-9_]+\.h$ ]]
}

# The folder of the tree that an include resolves to ("play", "tools", ...; a room of app/ by its own name,
# "app/window"), or nothing for a header from outside the tree. Quoted includes are looked up beside the
# including file first, as the compiler does.
layer_of() {
  local file=$1 quote=$2 name=$3 path=""
  if [ "$quote" = '"' ] && [ -f "$(dirname "$file")/$name" ]; then
    path=$(realpath -m --relative-to="$root" "$(dirname "$file")/$name")
  elif [ -f "$root/$name" ]; then
    path=$(realpath -m --relative-to="$root" "$root/$name")
  fi
  case $path in
    "" | ../*) ;;
    app/*/*) echo "app/$(echo "${path#app/}" | cut -d/ -f1)" ;;
    */*) echo "${path%%/*}" ;;
  esac
}

# Folders whose includes are held to the rule, and what each may not include.
declare -A forbidden=(
  [play]="qt app tools"
  [palette]="qt app tools play"
  [bank]="qt app tools play"
  [app/desktop]="tools app/window"
  [app/window]="tools"
  [app]="tools"
)

for dir in play palette bank app/desktop app/window app; do
  # app/ itself holds the start-up alone; its rooms are checked on their own.
  depth=()
  [ "$dir" = app ] && depth=(-maxdepth 1)
  mapfile -t sources < <(find "$root/$dir" "${depth[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
  [ ${#sources[@]} -gt 0 ] || cannot "found no source in $root/$dir: nothing would be checked"
  for file in "${sources[@]}"; do
    files=$((files + 1))
    rel=${file#"$root"/}
    found=$(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file") || [ $? -eq 1 ] || cannot "cannot read $rel"
    [ -n "$found" ] || continue
    while IFS= read -r hit; do
      line=${hit%%:*}
      text=${hit#*:}
      if ! [[ $text =~ include[[:space:]]*([\<\"])([^\>\"]+)[\>\"] ]]; then
        violations+=("$rel:$line: an include the check cannot read: $text")
        continue
      fi
      includes=$((includes + 1))
      quote=${BASH_REMATCH[1]}
      name=${BASH_REMATCH[2]}
      target=$(layer_of "$file" "$quote" "$name")
      for rule in ${forbidden[$dir]}; do
        if [ "$rule" = qt ] && [ -z "$target" ] && is_qt "$name"; then
          violations+=("$rel:$line: includes the Qt header $name; $dir/ stays free of Qt")
        elif [ "$rule" = "$target" ] || [[ $target == "$rule"/* ]]; then
          violations+=("$rel:$line: includes $name from $target/, which $dir/ may not use")
        fi
      done
    done <<<"$found"
  done
done

# The link list: "require T" for each target that must be checked, "target T" for each target found,
# "link T ITEM ORIGIN" for each library T links, ORIGIN being its source folder in the tree.
required=()
declare -A present=()
checked_links=0
while IFS=$'\t' read -r kind target item origin; do
  case $kind in
    require) required+=("$target") ;;
    target) present[$target]=1 ;;
    link)
      checked_links=$((checked_links + 1))
      case $target in
        ayatile_play | ayatile_palette | ayatile_bank)
          if [[ $item == *Qt* ]]; then
            violations+=("target $target links $item; the rules, palettes and bank link no Qt")
          fi
          ;;
        ayatile_desktop)
          if [ "$origin" = app/window ]; then
            violations+=("target ayatile_desktop links $item, built in app/window/; the desktop knows no window")
          fi
          ;;
        ayatile)
          if [ "$origin" = tools ] || [[ $origin == tools/* ]]; then
            violations+=("target ayatile links $item, built in $origin/; the game links nothing of tools/")
          fi
          ;;
      esac
      ;;
  esac
done <"$links"
[ ${#required[@]} -gt 0 ] || cannot "$links names no target to check"
for target in "${required[@]}"; do
  [ -n "${present[$target]:-}" ] || violations+=("target $target is missing from the build: its links went unchecked")
done

if [ ${#violations[@]} -gt 0 ]; then
  printf 'layers: %s\n' "${violations[@]}" >&2
  echo "layers: ${#violations[@]} breaks of the layer rule" >&2
  exit 1
fi
echo "layers: $files files with $includes includes, and ${#required[@]} targets with $checked_links links, keep to their layers"
