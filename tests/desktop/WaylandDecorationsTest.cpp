// Which environments make the game ask the Wayland display about frames, whose settings it leaves alone,
// and a display that takes the connection but never answers.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/desktop/WaylandDecorations.h"

namespace ayatile::app {
namespace {

using Environment = std::map<std::string, std::string>;

EnvironmentLookup lookupIn(const Environment& environment) {
    return [environment](const char* name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        return found != environment.end() ? std::optional<std::string>(found->second) : std::nullopt;
    };
}

TEST(WaylandPlatform, ChosenAsTheToolkitWouldChooseIt) {
    struct Case {
        Environment environment;
        bool wayland;
    };
    const Case cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", ""}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland;xcb"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland-egl"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb;wayland"}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "offscreen"}}, false},
        {{{"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "wayland"}}, false},
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        std::string described;
        for (const auto& [name, value] : c.environment) {
            described += name;
            described += '=';
            described += value;
            described += ' ';
        }
        EXPECT_EQ(waylandPlatformChosen(lookupIn(c.environment)), c.wayland) << described;
    }
}

TEST(WaylandPlatform, PlayersFrameSettingsAreLeftAlone) {
    EXPECT_FALSE(framePlayerChosen(lookupIn({{"WAYLAND_DISPLAY", "wayland-0"}})));
    for (const char* name : {"QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_WAYLAND_DECORATION"}) {
        for (const char* value : {"0", "1", ""}) {
            EXPECT_TRUE(framePlayerChosen(lookupIn({{name, value}}))) << name << "=" << value;
        }
    }
}

// A socket that takes the connection into its queue and never reads or answers, as a compositor that is
// stopped or stuck does: the question is given up, and no frame is left to the compositor.
TEST(WaylandDisplay, SilentDisplayIsGivenUp) {
    char folder[] = "/tmp/ayatile-wayland-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/wayland-silent";
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listening, 4), 0);
    ASSERT_EQ(setenv("WAYLAND_DISPLAY", path.c_str(), 1), 0);

    EXPECT_FALSE(compositorOffersDecorations(std::chrono::milliseconds(200)));

    // No display there at all.
    ASSERT_EQ(setenv("WAYLAND_DISPLAY", (std::string(folder) + "/wayland-none").c_str(), 1), 0);
    EXPECT_FALSE(compositorOffersDecorations(std::chrono::milliseconds(200)));

    close(listening);
    unlink(path.c_str());
    rmdir(folder);
    unsetenv("WAYLAND_DISPLAY");
}

// A connection handed to the game by its parent is left to the toolkit: the client library would take the
// socket from WAYLAND_SOCKET, and close it when the question is done, leaving the toolkit none.
TEST(WaylandDisplay, HandedConnectionIsLeftToTheToolkit) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    ASSERT_EQ(setenv("WAYLAND_SOCKET", std::to_string(ends[0]).c_str(), 1), 0);
    ASSERT_EQ(setenv("WAYLAND_DISPLAY", "wayland-0", 1), 0);

    EXPECT_FALSE(compositorOffersDecorations(std::chrono::milliseconds(200)));
    EXPECT_NE(fcntl(ends[0], F_GETFD), -1) << "the handed socket was closed";
    const char* left = std::getenv("WAYLAND_SOCKET");
    EXPECT_TRUE(left != nullptr && std::to_string(ends[0]) == left) << "WAYLAND_SOCKET was taken";

    unsetenv("WAYLAND_SOCKET");
    unsetenv("WAYLAND_DISPLAY");
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
}  // namespace ayatile::app
