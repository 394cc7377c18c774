// Starts a program and reports how long it takes until its first frame is on the screen, how much memory
// it peaked at by then, and whether it has loaded the sound library and Mesa's EGL driver.
//
//   first_frame [-callgrind] [-window WINDOW_ID] X Y RRGGBB SETTLE_MS -- PROGRAM [ARGS...]
//
// The program's window is its viewable top-level window whose _NET_WM_PID is the program's process,
// wherever a window manager put it; or, with -window, the given X window, such as the output window of a
// nested Wayland compositor that shows the program's window. The frame counts as drawn when the pixel at
// (X, Y) of that window, in the window's own coordinates, turns RRGGBB; a given window is first waited
// for until it does not show RRGGBB there, since the window of the program run before may still be on it
// for a frame. After SETTLE_MS more milliseconds
// the program's peak resident set (VmHWM) is read, its memory map is searched for libcanberra and for
// libEGL_mesa, and the program is ended. Prints
// "first_frame_ms=<ms> peak_rss_kib=<KiB> libcanberra=<yes|no> mesa_egl=<yes|no>" and exits with 0; a
// program that does not draw the frame within 20 seconds, exits early or cannot be measured gives a
// message on stderr and exit status 1.
//
// With -callgrind the program is one run under valgrind's callgrind (PROGRAM is valgrind, which runs its
// client in the same process): the moment the frame is seen, `callgrind_control --dump` has callgrind write
// what it has counted so far, so that the dump holds the instructions from exec to the first frame and
// none of what the program does after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Windows come and go while they are looked at; a request about a window that has just gone is not a
// fault of the measurement.
int ignoreXErrors(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

std::optional<long> peakResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return std::nullopt;
}

std::optional<bool> mapsLibrary(pid_t pid, std::string_view name) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    if (!maps) {
        return std::nullopt;
    }
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::optional<long> windowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1 && data != nullptr) {
        // Format 32 properties come back as an array of long whatever the size of long.
        pid = *reinterpret_cast<const long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// The viewable window of process `pid` that is large enough to hold (x, y): a child of the root, or,
// under a window manager that reparents, a child of its frame. Returns None while there is none.
Window findWindow(Display* display, Window parent, pid_t pid, int x, int y, Atom pidAtom, int depth) {
    Window root = None;
    Window parentOfParent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) {
        return None;
    }
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        if (windowPid(display, children[i], pidAtom) == pid) {
            if (attributes.width > x && attributes.height > y) {
                found = children[i];
            }
        } else if (depth > 0) {
            found = findWindow(display, children[i], pid, x, y, pidAtom, depth - 1);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::optional<unsigned long> pixelAt(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFUL;
    XDestroyImage(image);
    return pixel;
}

bool parseInt(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

int usage() {
    std::fputs(
        "usage: first_frame [-callgrind] [-window WINDOW_ID] X Y RRGGBB SETTLE_MS -- PROGRAM [ARGS...]\n",
        stderr);
    return 2;
}

// Has callgrind in process `pid` write its counts so far; waits until it has.
bool dumpCallgrind(pid_t pid) {
    const pid_t control = fork();
    if (control < 0) {
        return false;
    }
    if (control == 0) {
        const std::string target = std::to_string(pid);
        execlp("callgrind_control", "callgrind_control", "--dump=first-frame", target.c_str(),
               static_cast<char*>(nullptr));
        std::perror("first_frame: callgrind_control");
        _exit(127);
    }
    int status = 0;
    return waitpid(control, &status, 0) == control && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool callgrind = false;
    if (argc > 1 && std::string_view(argv[1]) == "-callgrind") {
        callgrind = true;
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    Window given = None;
    if (argc > 2 && std::string_view(argv[1]) == "-window") {
        char* idEnd = nullptr;
        given = std::strtoul(argv[2], &idEnd, 0);
        if (idEnd == argv[2] || *idEnd != '\0' || given == None) {
            return usage();
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    long x = 0;
    long y = 0;
    long settleMs = 0;
    if (argc < 7 || std::string_view(argv[5]) != "--" || !parseInt(argv[1], 0, 32767, x) ||
        !parseInt(argv[2], 0, 32767, y) || !parseInt(argv[4], 0, 60000, settleMs)) {
        return usage();
    }
    char* end = nullptr;
    const unsigned long wanted = std::strtoul(argv[3], &end, 16);
    if (std::string_view(argv[3]).size() != 6 || *end != '\0') {
        return usage();
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("first_frame: cannot open the display (is DISPLAY set?)\n", stderr);
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);

    if (given != None) {
        const Clock::time_point cleared = Clock::now() + std::chrono::seconds(5);
        while (pixelAt(display, given, static_cast<int>(x), static_cast<int>(y)) == wanted) {
            if (Clock::now() > cleared) {
                std::fprintf(stderr, "first_frame: window 0x%lx still shows %06lx at %ld, %ld after 5 s\n",
                             given, wanted, x, y);
                XCloseDisplay(display);
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("first_frame: fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[6], argv + 6);
        std::perror("first_frame: exec");
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::seconds(20);
    Window window = given;
    bool drawn = false;
    bool exited = false;
    while (!drawn && !exited && Clock::now() < deadline) {
        if (window == None) {
            window = findWindow(display, DefaultRootWindow(display), child, static_cast<int>(x),
                                static_cast<int>(y), pidAtom, 2);
        }
        if (window != None) {
            drawn = pixelAt(display, window, static_cast<int>(x), static_cast<int>(y)) == wanted;
        }
        if (!drawn) {
            exited = waitpid(child, nullptr, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const bool dumped = !drawn || !callgrind || dumpCallgrind(child);
    if (drawn) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    }
    const std::optional<long> peak = peakResidentKib(child);
    const std::optional<bool> canberra = mapsLibrary(child, "libcanberra");
    const std::optional<bool> mesa = mapsLibrary(child, "libEGL_mesa");
    if (!exited) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    XCloseDisplay(display);

    if (exited) {
        std::fprintf(stderr, "first_frame: %s ended before its first frame\n", argv[6]);
        return 1;
    }
    if (!drawn) {
        std::fprintf(stderr, "first_frame: %s drew no %06lx pixel at %ld, %ld of %s within 20 s\n", argv[6],
                     wanted, x, y,
                     window == None ? "a window (none with its _NET_WM_PID was found)" : "its window");
        return 1;
    }
    if (!dumped) {
        std::fprintf(stderr, "first_frame: callgrind in %s did not dump its counts at the first frame\n",
                     argv[6]);
        return 1;
    }
    if (!peak || !canberra || !mesa) {
        std::fprintf(stderr, "first_frame: cannot read /proc/%d of %s\n", static_cast<int>(child), argv[6]);
        return 1;
    }
    std::printf("first_frame_ms=%.1f peak_rss_kib=%ld libcanberra=%s mesa_egl=%s\n", ms, *peak,
                *canberra ? "yes" : "no", *mesa ? "yes" : "no");
    return 0;
}
