#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and play the game (`install-deps.sh play`) or
# also to test it (`install-deps.sh test`). Packages already present are left alone, so a second run
# costs a second.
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
    git libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format clang-tidy
    valgrind python3 locales fonts-noto-cjk fonts-dejavu-core
    xvfb xauth xdotool xclip x11-utils imagemagick openbox weston pulseaudio pulseaudio-utils sox
    # XWayland under weston and under sway (a miss there plays the theme's bell); sway is also a Wayland
    # compositor that draws the frames of its windows itself, run headless.
    xwayland sway
    desktop-file-utils appstream
    debhelper dpkg-dev lintian debootstrap
    libx11-dev sgt-puzzles dbus-daemon dbus-bin at-spi2-core
    # The window over AT-SPI as a screen reader meets it, and Orca itself to say what it would speak
    python3-gi gir1.2-atspi-2.0 orca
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

if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages, and no sudo to install them with. As root, run:" >&2
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  # Another apt (an unattended upgrade, a second terminal) may hold the lock for a while: wait for it.
  lock=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run the window under a Japanese locale as well as under C.
if [ "$mode" = test ] && ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
  echo "Generating the locale ja_JP.UTF-8"
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  else
    sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  fi
fi
