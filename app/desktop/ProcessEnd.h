#pragma once

namespace ayatile::app {

// Ends the program with `status` once the window's event loop has ended. The game keeps nothing, so
// nothing is left to do but flush standard output and error: the toolkit's own teardown is skipped, since
// under Wayland it waits for its event thread, which may sit in a read from the compositor for a minute
// after the window has gone. In a build with LeakSanitizer the leak check runs first, on what is still
// allocated while the window lives (the end-of-process check does not run).
[[noreturn]] void endProcess(int status);

}  // namespace ayatile::app
