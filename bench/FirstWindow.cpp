// Starts a program and measures how long it takes until its first window is mapped on
// the X display, and its peak resident memory at that moment; then ends it. Used by
// bench/startup-to-prompt.sh; waiting on the display's own map event costs the program
// nothing, where polling with xdotool took CPU from it.
// Usage: keyhaven-bench-first-window TIMEOUT_SECONDS PROGRAM [ARGUMENT...]
// Prints "MILLISECONDS PEAK_KB CPU_MILLISECONDS" (the CPU time it had used by then, at the
// kernel's clock-tick resolution) and exits 0, or says why on standard error and exits 1.
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

int Fail(const char *why) {
    std::fprintf(stderr, "keyhaven-bench-first-window: %s\n", why);
    return 1;
}

xcb_atom_t Atom(xcb_connection_t *display, const char *name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(display, xcb_intern_atom(display, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The process that says it owns window; 0 when it does not say.
pid_t WindowPid(xcb_connection_t *display, xcb_window_t window, xcb_atom_t pidAtom) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(display, xcb_get_property(display, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return pid_t(*static_cast<const uint32_t *>(xcb_get_property_value(reply.get())));
}

// The user and system time the process has used so far.
double CpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's name, which is in parentheses and may hold blanks.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skipped;
    for (int field = 3; field < 14; ++field)
        fields >> skipped;
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

pid_t Start(char **command) {
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    return child;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3)
        return Fail("usage: keyhaven-bench-first-window TIMEOUT_SECONDS PROGRAM [ARGUMENT...]");
    const double timeoutMs = std::atof(argv[1]) * 1000;
    xcb_connection_t *display = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(display))
        return Fail("no X display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(display, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = Atom(display, "_NET_WM_PID");
    xcb_flush(display);

    const double start = NowMs();
    const pid_t program = Start(argv + 2);
    if (program < 0)
        return Fail(std::strerror(errno));
    double mapped = -1;
    while (mapped < 0 && NowMs() - start < timeoutMs) {
        pollfd ready{xcb_get_file_descriptor(display), POLLIN, 0};
        poll(&ready, 1, 50);
        while (xcb_generic_event_t *event = xcb_poll_for_event(display)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && mapped < 0) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                const pid_t owner = WindowPid(display, map->window, pidAtom);
                if (!map->override_redirect && (owner == 0 || owner == program))
                    mapped = NowMs();
            }
            std::free(event);
        }
    }
    const long peakKb = mapped >= 0 ? PeakResidentKb(program) : -1;
    const double cpuMs = mapped >= 0 ? CpuMs(program) : -1;
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    xcb_disconnect(display);
    if (mapped < 0)
        return Fail("no window within the time allowed");
    std::printf("%.1f %ld %.0f\n", mapped - start, peakKb, cpuMs);
    return 0;
}
