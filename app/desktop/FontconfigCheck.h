#pragma once

#include <string>
#include <string_view>

namespace ayatile::app {

// What fontconfig answers the game when it asks for faces.
enum class FontconfigAnswer {
    Faces,            // it knows faces: a missing Japanese one is missing from the machine
    NoConfiguration,  // it could not load its configuration file and runs on its built-in fallback
    NoFace,           // its configuration loaded, but it finds no face at all
};

struct FontconfigReport {
    FontconfigAnswer answer = FontconfigAnswer::Faces;
    std::string configurationFile;  // the file fontconfig loaded its configuration from, when it did
};

// Asks the configuration that fontconfig has already loaded (FontconfigWarmUp loads it off the window's
// thread); it reads nothing but the name of the configuration file. Without fontconfig: Faces.
FontconfigReport fontconfigReport();

// The start-up line for captions that find no Japanese face: where fontconfig answers nothing, what of
// fontconfig to check, since installing `package` would change nothing; otherwise the package to install.
std::string noJapaneseFaceLine(const FontconfigReport& report, std::string_view package);

}  // namespace ayatile::app
