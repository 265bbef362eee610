#include "StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

// Read by the handler, so plain storage and a flag it can trust: the path is
// written only while gHavePath is 0.
char gPath[4096];
volatile sig_atomic_t gHavePath = 0;

void OnStopSignal(int sig) {
    // Only async-signal-safe calls from here on.
    static const char kRemoved[] = "\norvat-render: stopped; the partial output was removed\n";
    static const char kStopped[] = "\norvat-render: stopped\n";
    const bool removing = gHavePath != 0;
    if (removing) ::unlink(gPath);
    const ssize_t ignored = removing ? ::write(STDERR_FILENO, kRemoved, sizeof kRemoved - 1)
                                     : ::write(STDERR_FILENO, kStopped, sizeof kStopped - 1);
    (void)ignored;
    ::_exit(128 + sig);
}

} // namespace

void InstallStopSignalCleanup() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // While one stop signal is handled the others wait: the file is removed once.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal that the caller chose to ignore (nohup, a background job's
        // SIGINT) stays ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &action, nullptr);
    }
}

void RemoveOnStop(const std::string& path) {
    gHavePath = 0;
    if (path.empty() || path.size() >= sizeof gPath) return;
    std::memcpy(gPath, path.c_str(), path.size() + 1);
    gHavePath = 1;
}
