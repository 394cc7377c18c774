#pragma once

#include "ayatile/ProjectInfo.h"

namespace ayatile::app {

// How the desktop knows the program: the names it is listed, matched and drawn by, as the top-level project
// gives them; the desktop entry names the same ones (data/example.morvane.ayatile.desktop).

// The application name, which X11 window managers read as Latin-1 from WM_CLASS: it stays ASCII and matches
// StartupWMClass in the desktop entry.
inline constexpr const char* applicationName = project::Name;
// The name players see in lists of running programs.
inline constexpr const char* applicationDisplayName = project::DisplayName;
inline constexpr const char* applicationVersion = project::Version;
// The desktop entry's id: Wayland compositors and task bars tie the window to its entry by it.
inline constexpr const char* desktopFileName = project::AppId;
// The icon the desktop entry shows (its Icon key) goes by the entry's id: once installed, that name is the
// plain games icon of the desktop's theme.
inline constexpr const char* iconName = project::AppId;

}  // namespace ayatile::app
