#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and play the game (`install-deps.sh play`) or
# also to test it (`install-deps.sh test`). Packages already present are left alone, so a second run
# costs a second.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libfontconfig-dev fonts-ipafont-gothic)
if [ "${1:-test}" = test ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool xclip x11-utils imagemagick python3 valgrind
    desktop-file-utils appstream
    clang libclang-rt-14-dev clang-format
  )
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
