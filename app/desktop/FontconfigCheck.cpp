#include "app/desktop/FontconfigCheck.h"

#include <optional>
#include <string>
#include <utility>

#ifdef AYATILE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "app/desktop/EnvironmentText.h"

namespace ayatile::app {

namespace {

constexpr std::string_view Boxes = "so the captions show as boxes";

// The variable, with its value, when it is set: "FONTCONFIG_FILE (\"/etc/x.conf\")".
std::string variableWithValue(const char* name) {
    const std::string_view value = environmentValue(name);
    return value.empty() ? std::string() : std::string(name) + " (" + quotedValue(value) + ")";
}

std::string noConfigurationLine() {
    std::string line = "ayatile: fontconfig cannot load its configuration file and finds no Japanese face, ";
    line += Boxes;
    line += ": ";
    std::string named;
    int count = 0;
    for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        if (const std::string set = variableWithValue(variable); !set.empty()) {
            named += (named.empty() ? "" : ", ") + set;
            ++count;
        }
    }
    if (count == 0) {
        return line +
               "check that the package fontconfig-config is installed (it holds /etc/fonts/fonts.conf)\n";
    }
    return line + "check " + named + (count == 1 ? ", or unset it" : ", or unset them") +
           " to use the system's configuration\n";
}

std::string noFaceLine(const std::string& configurationFile) {
    std::string line = "ayatile: fontconfig finds no face at all, ";
    line += Boxes;
    line += ": check the font folders named in " + quotedValue(configurationFile);
    if (!environmentValue("FONTCONFIG_FILE").empty()) {
        line += " (FONTCONFIG_FILE)";
    }
    return line + " and the files it includes; fc-list lists the faces fontconfig finds\n";
}

#ifdef AYATILE_HAVE_FONTCONFIG
// The configuration file that fontconfig looks for, when it exists and is among those it loaded: when it
// is missing or does not parse, fontconfig says so once and carries on with a built-in fallback.
std::optional<std::string> loadedConfigurationFile(FcConfig* config) {
    FcChar8* file = FcConfigGetFilename(config, nullptr);
    if (file == nullptr) {
        return std::nullopt;
    }
    bool loaded = false;
    if (FcStrList* files = FcConfigGetConfigFiles(config)) {
        while (const FcChar8* each = FcStrListNext(files)) {
            loaded = loaded || FcStrCmp(each, file) == 0;
        }
        FcStrListDone(files);
    }
    std::optional<std::string> name;
    if (loaded) {
        name = reinterpret_cast<const char*>(file);
    }
    FcStrFree(file);
    return name;
}
#endif

}  // namespace

FontconfigReport fontconfigReport() {
    FontconfigReport report;
#ifdef AYATILE_HAVE_FONTCONFIG
    FcConfig* config = FcConfigGetCurrent();
    std::optional<std::string> file = config != nullptr ? loadedConfigurationFile(config) : std::nullopt;
    if (!file) {
        report.answer = FontconfigAnswer::NoConfiguration;
        return report;
    }
    report.configurationFile = std::move(*file);
    const FcFontSet* faces = FcConfigGetFonts(config, FcSetSystem);
    if (faces == nullptr || faces->nfont == 0) {
        report.answer = FontconfigAnswer::NoFace;
    }
#endif
    return report;
}

std::string noJapaneseFaceLine(const FontconfigReport& report, std::string_view package) {
    switch (report.answer) {
        case FontconfigAnswer::NoConfiguration:
            return noConfigurationLine();
        case FontconfigAnswer::NoFace:
            return noFaceLine(report.configurationFile);
        case FontconfigAnswer::Faces:
            break;
    }
    return "ayatile: no Japanese face is installed, " + std::string(Boxes) + ": install the package " +
           std::string(package) + "\n";
}

}  // namespace ayatile::app
