#pragma once

namespace ayatile::app {

// One system beep, the way the desktop the window is on sounds one. On X11 that is the X bell, which the
// desktop plays (or flashes) as its user chose. Wayland has no bell of its own, so there the game plays the
// bell of the desktop's sound theme through libcanberra, the library desktops use for event sounds, as the
// player's sound settings allow; it is loaded at the first beep, so a game that never misses never loads
// it, and it plays on a thread of its own, so a sound server that does not answer never holds the window.
void soundSystemBeep();

}  // namespace ayatile::app
