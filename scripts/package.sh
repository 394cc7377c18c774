#!/usr/bin/env bash
# Builds the Debian package ayatile from the working tree and leaves it in a folder of its own.
#   scripts/package.sh [OUT_DIR]        (default: build-package in the checkout, which git ignores)
# The build runs in a temporary copy of the tracked and untracked-but-not-ignored files, so uncommitted
# work is packaged and nothing is written beside the checkout. Prints the path of the .deb last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-package}

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

command -v git >/dev/null || fail "git is missing; it lists the files to package (apt-get install git)"
git -C "$root" rev-parse --git-dir >/dev/null ||
  fail "git cannot read $root as a checkout; the files to package are the ones git tracks or would track"
[ -f "$root/debian/control" ] || fail "no debian/control in $root"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
as_root_or_say() {
  # Runs an apt-get line when root; otherwise names it and stops, since a build without it cannot work.
  if [ -z "$sudo" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get "$@"
  else
    fail "missing build tools; run: sudo apt-get $*"
  fi
}

# dpkg-buildpackage and dpkg-checkbuilddeps come with dpkg-dev; everything else is in Build-Depends.
if ! command -v dpkg-checkbuilddeps >/dev/null || ! command -v dpkg-buildpackage >/dev/null; then
  [ -z "$sudo" ] && apt-get update -qq
  as_root_or_say install -y -qq --no-install-recommends dpkg-dev
fi
if ! unmet=$(cd "$root" && dpkg-checkbuilddeps 2>&1); then
  echo "$unmet" >&2
  [ -z "$sudo" ] && apt-get update -qq
  as_root_or_say build-dep -y -qq --no-install-recommends "$root"
  (cd "$root" && dpkg-checkbuilddeps) || fail "build dependencies are still missing"
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ayatile-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=$work/ayatile-1.00

# The working tree as git sees it: tracked files that still exist, and new files that are not ignored.
mkdir "$src"
git -C "$root" ls-files -z --cached --others --exclude-standard |
  (cd "$root" && while IFS= read -r -d '' file; do
    if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
  done) |
  tar -C "$root" --null --no-recursion -T - -cf - | tar -C "$src" -xf -
[ -f "$src/debian/rules" ] || fail "debian/rules is not in the copy: is debian/ ignored by git?"

echo "== building the package in $work"
(cd "$src" && dpkg-buildpackage -b -us -uc -Jauto)

version=$(cd "$src" && dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=ayatile_${version}_${arch}.deb
[ -f "$work/$deb" ] || fail "the build left no $deb"
for file in "$work"/*.deb "$work"/*.ddeb "$work"/*.buildinfo "$work"/*.changes; do
  [ -e "$file" ] && mv -f "$file" "$out/"
done
echo "$out/$deb"
