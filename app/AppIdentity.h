#pragma once

namespace ayatile::app {

// How the desktop knows the program: the names it is listed, matched and drawn by. Each is written here
// once; the desktop entry names the same ones (data/example.morvane.ayatile.desktop).

// The application name, which X11 window managers read as Latin-1 from WM_CLASS: it stays ASCII and matches
// StartupWMClass in the desktop entry.
inline constexpr char applicationName[] = "ayatile";
// The name players see in lists of running programs.
inline constexpr char applicationDisplayName[] = "アヤタイル四季100";
inline constexpr char applicationVersion[] = "1.00";
// The desktop entry's id: Wayland compositors and task bars tie the window to its entry by it.
inline constexpr char desktopFileName[] = "example.morvane.ayatile";
// The icon theme's name for the icon the desktop entry shows (its Icon key); the window carries the same.
inline constexpr char iconName[] = "applications-games";

}  // namespace ayatile::app
