#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and play the game (`install-deps.sh play`) or
# also to test it (`install-deps.sh test`). Packages already present are left alone, so a second run
# costs a second. It installs as root, or through sudo; with neither it prints the one command to run as
# root and fails, and the next run passes. apt's output is kept in a log, shown when a step fails.
set -euo pipefail

mode=${1:-test}
case $mode in
  play | test) ;;
  *)
    echo "usage: $0 [play|test]" >&2
    exit 2
    ;;
esac

# To build and to play: the toolkit, fontconfig, the headers of the X protocol and of libcanberra, a
# Japanese face, and what the game needs on a Wayland desktop and to sound a miss there.
packages=(
  g++ cmake ninja-build pkg-config qt6-base-dev libfontconfig-dev libxcb1-dev libcanberra-dev
  fonts-ipafont-gothic qt6-wayland libcanberra0 libcanberra-pulse sound-theme-freedesktop
  libglib2.0-dev  # gio: the desktop's sound settings, through GSettings and the desktop portal
  libicu-dev  # ICU: which pasted characters around a number do not show
  libwayland-dev  # whether a Wayland compositor draws the window's frame, asked before the toolkit starts
  # the plain games icon that the game's icon name in the hicolor theme links to
  adwaita-icon-theme
  # The toolkit's own Japanese, for the text boxes' context menu
  qt6-translations-l10n
)
if [ "$mode" = test ]; then
  packages+=(
    git libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
    clang-tidy-22  # from the security archive: its checks leave the system's headers alone
    valgrind python3 locales fonts-noto-cjk fonts-dejavu-core
    xvfb xauth xdotool xclip x11-utils imagemagick openbox weston pulseaudio pulseaudio-utils sox
    # XWayland under weston and under sway (a miss there plays the theme's bell); sway is also a Wayland
    # compositor that draws the frames of its windows itself, run headless.
    xwayland sway
    desktop-file-utils appstream
    build-essential debhelper dpkg-dev lintian debootstrap  # the package's build and its checks
    libx11-dev sgt-puzzles dbus-daemon dbus-bin at-spi2-core
    # The window over AT-SPI as a screen reader meets it, and Orca itself to say what it would speak
    python3-gi gir1.2-atspi-2.0 orca
    qt6-base-private-dev  # the offscreen platform's configuration, which the window fitting test reshapes screens by
    libglib2.0-bin dconf-gsettings-backend dconf-service gsettings-desktop-schemas  # the sound settings' store
    python3-dbusmock  # a desktop portal's Settings interface, mocked on a private session bus
    # the package's install, remove and purge check, and the manual page rendered in every locale
    piuparts man-db groff-base
    # Qt's GTK platform theme: the look tests draw the window under a dark GTK theme.
    qt6-gtk-platformtheme
    # More window managers for the desktops, and Xorg's dummy driver, whose screen xrandr can resize.
    icewm xfwm4 xfconf xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  )
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
# The tests run the window under a Japanese locale as well as under C.
need_locale=no
if [ "$mode" = test ] && ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
  need_locale=yes
fi
[ ${#missing[@]} -gt 0 ] || [ $need_locale = yes ] || exit 0

# What root has to do, one command a step, as a player would type them.
steps=()
if [ ${#missing[@]} -gt 0 ]; then
  steps+=("apt-get update" "apt-get install --no-install-recommends ${missing[*]}")
fi
if [ $need_locale = yes ]; then
  steps+=("localedef -i ja_JP -f UTF-8 ja_JP.UTF-8")
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    # All of it in one command, so that the next run gets past this step.
    command=""
    for step in "${steps[@]}"; do
      command+="${command:+ && }$step"
    done
    [ ${#missing[@]} -eq 0 ] || echo "Missing packages: ${missing[*]}" >&2
    [ $need_locale = no ] || echo "Missing the locale ja_JP.UTF-8, which the tests run the window under" >&2
    echo "There is no sudo to do it with. As root, run:" >&2
    echo "  $command" >&2
    exit 1
  fi
  as_root=(sudo)
fi

# apt's own output, lines for every package unpacked and set up, goes to a log that is shown only when a
# step fails.
log=$(mktemp "${TMPDIR:-/tmp}/ayatile-install-deps.XXXXXX")
run_step() {
  local words
  read -r -a words <<<"$1"
  if [ "${words[0]}" = apt-get ]; then
    # Another apt (an unattended upgrade, a second terminal) may hold the lock for a while: wait for it.
    words=(apt-get -o DPkg::Lock::Timeout=600 -y -q "${words[@]:1}")
  fi
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${words[@]}" >>"$log" 2>&1; then
    tail -n 25 "$log" >&2
    echo "install-deps.sh: error: this step failed: ${as_root[*]} $1 (its whole output: $log)" >&2
    exit 1
  fi
}
[ ${#missing[@]} -eq 0 ] || echo "Installing ${#missing[@]} packages (minutes on a fresh machine): ${missing[*]}"
[ $need_locale = no ] || echo "Generating the locale ja_JP.UTF-8"
for step in "${steps[@]}"; do
  run_step "$step"
done
rm -f "$log"
echo "Installed what was missing"
