#pragma once

namespace ayatile::app {

// Whether the environment names a display the game could open: DISPLAY for X11, WAYLAND_DISPLAY for
// Wayland, or a platform chosen by hand (QT_QPA_PLATFORM). The command line does not count: the game takes
// none. Without one, says so in one line on standard error.
bool displayNamed();

// While it lives, a display that the toolkit cannot open ends the program with one line on standard error
// and status 1, instead of the toolkit's abort and its core file. Where QT_QPA_PLATFORM chose the platform,
// the line names it and says, for each platform it names, why it gave no display: not installed, or the
// display variable it could not open. Hold it around the QApplication's construction only.
class DisplayFailureGuard {
  public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();

    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};

}  // namespace ayatile::app
