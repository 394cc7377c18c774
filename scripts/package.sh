#!/usr/bin/env bash
# Builds the Debian package ayatile from the working tree and leaves it in a folder of its own.
#   scripts/package.sh [--source] [OUT_DIR]   (default OUT_DIR: build-package in the tree, which git ignores)
# --source builds the source package too (ayatile_VERSION.dsc, its tarball and ayatile_VERSION_source.changes)
# before the binary one. The build runs in a temporary copy of the tree, so uncommitted work is packaged,
# nothing is written beside the tree and the source package never holds .git or a build folder: in a git
# checkout the copy is the tracked files and the untracked ones git does not ignore; in a tree without git
# (an unpacked source package) it is every file but the build folders and packages. The version is
# debian/changelog's.
# Missing build tools are installed with apt-get build-dep (through sudo when not root; with neither, it
# prints the command to run as root). Prints the path of the .deb last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

source_too=no
if [ "${1:-}" = --source ]; then
  source_too=yes
  shift
fi
[ $# -le 1 ] || fail "usage: $0 [--source] [OUT_DIR]"
out=${1:-$root/build-package}
[ -f "$root/debian/control" ] || fail "no debian/control in $root"

# dpkg-buildpackage, dpkg-checkbuilddeps and dpkg-parsechangelog come with dpkg-dev, which build-essential
# brings; everything else is in Build-Depends. apt-get build-dep installs them all from debian/control.
if ! command -v dpkg-checkbuilddeps >/dev/null || ! command -v dpkg-buildpackage >/dev/null ||
  ! (cd "$root" && dpkg-checkbuilddeps >/dev/null 2>&1); then
  steps=("apt-get update" "apt-get build-dep --no-install-recommends $root")
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
      fail "the package's build dependencies are missing, and there is no sudo to install them with; as root run:
  ${steps[0]} && ${steps[1]}"
    as_root=(sudo)
  fi
  echo "== installing the package's build dependencies"
  # apt's own output goes to a log, shown when a step fails.
  log=$(mktemp "${TMPDIR:-/tmp}/ayatile-build-deps.XXXXXX")
  for step in "${steps[@]}"; do
    read -r -a words <<<"$step"
    # Another apt (an unattended upgrade, a second terminal) may hold the lock for a while: wait for it.
    if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q \
      "${words[@]:1}" >>"$log" 2>&1; then
      tail -n 25 "$log" >&2
      fail "this step failed: ${as_root[*]} $step (its whole output: $log)"
    fi
  done
  rm -f "$log"
  (cd "$root" && dpkg-checkbuilddeps) || fail "build dependencies are still missing"
fi

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version) ||
  fail "cannot read the version from debian/changelog"
source_name=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Source)
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ayatile-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=$work/$source_name-$version
mkdir "$src"

# The files to package, NUL-separated and relative to the tree.
list_files() {
  if command -v git >/dev/null && [ -e "$root/.git" ] && git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    # Tracked files that still exist, and new files that are not ignored.
    git -C "$root" ls-files -z --cached --others --exclude-standard |
      (cd "$root" && while IFS= read -r -d '' file; do
        if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
      done)
  else
    (cd "$root" && find . \( -path ./.git -o -path './build*' -o -path ./.cache -o -name __pycache__ \) -prune \
      -o -name '*.deb' -o -name '*.ddeb' -o \( -type f -o -type l \) -printf '%P\0')
  fi
}
list_files | tar -C "$root" --null --no-recursion -T - -cf - | tar -C "$src" -xf -
[ -f "$src/debian/rules" ] || fail "debian/rules is not in the copy: is debian/ ignored by git?"

if [ $source_too = yes ]; then
  echo "== building the source package $source_name $version in $work"
  (cd "$src" && dpkg-buildpackage -S -us -uc -d)
fi
echo "== building the package in $work"
(cd "$src" && dpkg-buildpackage -b -us -uc -Jauto)

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=${source_name}_${version}_${arch}.deb
[ -f "$work/$deb" ] || fail "the build left no $deb"
if [ $source_too = yes ]; then
  [ -f "$work/${source_name}_${version}.dsc" ] || fail "the build left no ${source_name}_${version}.dsc"
fi
for file in "$work"/*.deb "$work"/*.ddeb "$work"/*.dsc "$work"/*.tar.* "$work"/*.buildinfo "$work"/*.changes; do
  if [ -e "$file" ]; then mv -f "$file" "$out/"; fi
done
echo "$out/$deb"
