#pragma once

namespace ayatile::app {

// One system beep, the way the desktop the window is on sounds one. On a plain X server that is the X
// bell, which the desktop plays (or flashes) as its user chose. Wayland has no bell of its own, and the
// compositors that run XWayland turn no X bell into sound, so there, natively or through XWayland, the game
// plays the bell of the desktop's sound theme through libcanberra, the library desktops use for event
// sounds, as the player's sound settings allow; it is loaded at the first beep, so a game that never
// misses never loads it, and it plays on a thread of its own, so a sound server that does not answer never
// holds the window. Each beep sounds one way only.
void soundSystemBeep();

}  // namespace ayatile::app
