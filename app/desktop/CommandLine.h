#pragma once

namespace ayatile::app {

// The game takes no command line. Says so in one line on standard error, naming what was given, when the
// program was started with arguments; the toolkit is never handed them, so that none of its own options
// (-reverse, -style, -platform and the like) changes the window. The platform is still chosen by the
// toolkit's environment variables.
void reportIgnoredArguments(int argc, char** argv);

}  // namespace ayatile::app
