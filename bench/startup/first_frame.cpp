// Starts a program and reports how long it takes until its first frame is on the screen, and how much
// memory it peaked at by then.
//
//   first_frame X Y RRGGBB SETTLE_MS -- PROGRAM [ARGS...]
//
// The frame counts as drawn when the root window's pixel at (X, Y) turns RRGGBB. After SETTLE_MS more
// milliseconds the program's peak resident set (VmHWM) is read and the program is ended. Prints
// "first_frame_ms=<ms> peak_rss_kib=<KiB>".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long peakResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

unsigned long pixelAt(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return ~0UL;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFUL;
    XDestroyImage(image);
    return pixel;
}

int usage() {
    std::fputs("usage: first_frame X Y RRGGBB SETTLE_MS -- PROGRAM [ARGS...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7 || std::string_view(argv[5]) != "--") {
        return usage();
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const unsigned long wanted = std::strtoul(argv[3], nullptr, 16);
    const int settleMs = std::atoi(argv[4]);

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("first_frame: cannot open the display\n", stderr);
        return 1;
    }
    if (pixelAt(display, x, y) == wanted) {
        std::fputs("first_frame: the pixel already shows the colour before the program starts\n", stderr);
        return 1;
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[6], argv + 6);
        std::perror("first_frame: exec");
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::seconds(20);
    bool drawn = false;
    while (!drawn && Clock::now() < deadline) {
        drawn = pixelAt(display, x, y) == wanted;
        if (!drawn) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peak = peakResidentKib(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (!drawn) {
        std::fputs("first_frame: the frame never appeared\n", stderr);
        return 1;
    }
    std::printf("first_frame_ms=%.1f peak_rss_kib=%ld\n", ms, peak);
    return 0;
}
