#pragma once

#include <string>

namespace ayatile::app {

// What the player asked of event sounds on their desktop.
struct SoundWish {
    bool heard = true;  // event sounds and the audible bell both on
    std::string theme;  // the sound theme the desktop names; empty when it names none
};

// The desktop's sound settings, read afresh for each miss so that a change counts from the next one.
// GNOME's keys are read through GSettings where their schemas are installed, else through the desktop
// portal's Settings interface, which publishes the same keys to sandboxed and non-GNOME sessions. Reading
// may wait on D-Bus for a moment: use it on the sound thread only, never on the window's. GIO is opened when
// the settings are made; where it cannot be, every read gives the defaults.
class SoundSettings {
  public:
    SoundSettings();
    SoundSettings(const SoundSettings&) = delete;
    SoundSettings& operator=(const SoundSettings&) = delete;
    ~SoundSettings();

    SoundWish read();

  private:
    struct Sources;
    [[maybe_unused]] Sources* sources_ = nullptr;  // none where GIO is not there
};

}  // namespace ayatile::app
