#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace ayatile::app {

// Where the compositor draws the frames of its windows itself (it offers the xdg decoration manager, as
// KWin and sway do), the game asks the toolkit for no frame of its own: the toolkit would otherwise load
// its GL integration just to decide whether it may draw one, some 50 MiB of EGL and Mesa that the window
// never draws with. Call before the QApplication is made. Leaves the environment as it is off Wayland,
// where the compositor draws no frames (GNOME, weston), where it does not answer within `limit`, and where
// the player has chosen the toolkit's frame settings themselves.
void leaveFrameToCompositor(std::chrono::milliseconds limit = std::chrono::milliseconds(1000));

// The parts of the decision, apart for testing. `variable` reads the environment: nullopt for a variable
// that is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char*)>;

// Whether the toolkit will open a Wayland display: WAYLAND_DISPLAY is set and QT_QPA_PLATFORM, where it
// is set, names a Wayland platform first.
bool waylandPlatformChosen(const EnvironmentLookup& variable);

// Whether the player has already said how the toolkit frames its windows under Wayland.
bool framePlayerChosen(const EnvironmentLookup& variable);

// Asks the Wayland display named by WAYLAND_DISPLAY whether it offers the xdg decoration manager: one
// round trip, waited for at most `limit`. False where it does not, cannot be reached or does not answer,
// where no display is named, and where the game was handed a connection of its own (WAYLAND_SOCKET),
// which only the toolkit may use.
bool compositorOffersDecorations(std::chrono::milliseconds limit);

}  // namespace ayatile::app
