#include "app/desktop/DisplayCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "app/desktop/EnvironmentText.h"

namespace ayatile::app {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

QtMessageHandler previousHandler = nullptr;

// The platforms that the toolkit's last words list as installed ("Available platform plugins are: eglfs,
// minimal, offscreen, xcb."), or none when they list none.
std::vector<std::string> installedPlatforms(std::string_view lastWords) {
    constexpr std::string_view Intro = "Available platform plugins are: ";
    std::vector<std::string> names;
    const std::size_t from = lastWords.find(Intro);
    if (from == std::string_view::npos) {
        return names;
    }
    std::string_view list = lastWords.substr(from + Intro.size());
    list = list.substr(0, list.find_first_of(".\n"));
    while (!list.empty()) {
        const std::size_t comma = list.find(", ");
        names.emplace_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 2);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Platform names are ASCII; the player's locale has no say in how they compare.
std::string lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
    return lower;
}

// The platforms that QT_QPA_PLATFORM names, in the order the toolkit tries them: entries apart by ';', each
// a name and then its own arguments after ':', taken in lower case as the toolkit takes them.
std::vector<std::string> namedPlatforms(std::string_view value) {
    std::vector<std::string> names;
    while (!value.empty()) {
        const std::string_view entry = value.substr(0, value.find(';'));
        value = entry.size() < value.size() ? value.substr(entry.size() + 1) : std::string_view();
        if (const std::string_view name = entry.substr(0, entry.find(':')); !name.empty()) {
            names.push_back(lowered(name));
        }
    }
    return names;
}

// Why one named platform that the toolkit has did not open a display.
std::string whyItDidNotOpen(const std::string& name) {
    if (name == "xcb") {
        const std::string_view display = environmentValue("DISPLAY");
        return display.empty()
                   ? "xcb needs DISPLAY, which is not set"
                   : "xcb cannot open the X display that DISPLAY names (" + quotedValue(display) + ")";
    }
    if (name.starts_with("wayland")) {
        const std::string_view socket = environmentValue("WAYLAND_DISPLAY");
        std::string why =
            name + " cannot open " +
            (socket.empty() ? std::string("a Wayland display (WAYLAND_DISPLAY is not set)")
                            : "the Wayland display that WAYLAND_DISPLAY names (" + quotedValue(socket) + ")");
        if (environmentValue("XDG_RUNTIME_DIR").empty()) {
            why += ", and XDG_RUNTIME_DIR, the folder of its socket, is not set";
        }
        return why;
    }
    return quotedValue(name) + " did not start";
}

// The line for a display that QT_QPA_PLATFORM chose and that did not open: each named platform with the
// reason it gave no display, as far as the toolkit's last words tell.
std::string namedPlatformFailure(std::string_view value, std::string_view lastWords) {
    const std::vector<std::string> installed = installedPlatforms(lastWords);
    std::string line = "ayatile: the display cannot be opened on the platform that QT_QPA_PLATFORM names (" +
                       quotedValue(value) + "): ";
    const std::vector<std::string> names = namedPlatforms(value);
    if (names.empty()) {
        return line + "it names none; set it to a platform such as xcb or wayland, or unset it\n";
    }
    const bool waylandInstalled =
        std::any_of(installed.begin(), installed.end(),
                    [](const std::string& name) { return name.starts_with("wayland"); });
    bool missing = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        line += i == 0 ? "" : "; ";
        const std::string& name = names[i];
        if (installed.empty()) {
            line += quotedValue(name) + " cannot be loaded or cannot open its display";
        } else if (std::find(installed.begin(), installed.end(), name) == installed.end()) {
            missing = true;
            line += "the toolkit has no platform " + quotedValue(name);
            if (name.starts_with("wayland") && !waylandInstalled) {
                line += " (install the package qt6-wayland)";
            }
        } else {
            line += whyItDidNotOpen(name);
        }
    }
    if (missing) {
        line += "; it has ";
        for (std::size_t i = 0; i < installed.size(); ++i) {
            line += (i == 0 ? "" : ", ") + installed[i];
        }
        line += ": correct QT_QPA_PLATFORM or unset it";
    }
    return line + "\n";
}

void endOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (previousHandler != nullptr) {
            previousHandler(type, context, message);
        } else {
            std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
        }
        return;
    }
    // The toolkit has said what it tried; its own last words advise reinstalling, which does not help here.
    // A platform the player chose by name is the first thing to check, so the line names it.
    const std::string_view platforms = environmentValue("QT_QPA_PLATFORM");
    const std::string line =
        platforms.empty()
            ? std::string(
                  "ayatile: the display cannot be opened: under X11 check DISPLAY, under Wayland "
                  "WAYLAND_DISPLAY and that qt6-wayland is installed\n")
            : namedPlatformFailure(platforms, message.toStdString());
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

bool displayNamed() {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM")) {
        return true;
    }
    std::fputs(
        "ayatile: no display found: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the display to "
        "open the game on\n",
        stderr);
    return false;
}

DisplayFailureGuard::DisplayFailureGuard() {
    previousHandler = qInstallMessageHandler(endOnFatal);
}

DisplayFailureGuard::~DisplayFailureGuard() {
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

}  // namespace ayatile::app
