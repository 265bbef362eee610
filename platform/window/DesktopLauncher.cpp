#include "platform/window/DesktopLauncher.h"

#include "platform/file/PlatformPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::window {

std::vector<std::string> OpenCommand(const std::string& target) {
    return {"xdg-open", target};
}

std::string RevealTarget(const std::string& path, bool select) {
    std::string p = platform::ToSystemPath(path).string();
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    if (select) {
        const size_t cut = p.find_last_of('/');
        if (cut != std::string::npos) p = cut == 0 ? "/" : p.substr(0, cut);
    }
    return p;
}

bool LaunchDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    // Everything the children need is built before fork: after it, in a
    // process that may run many threads, only async-signal-safe calls are made.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;

    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        // The intermediate child: a new session, then the grandchild, then out,
        // so the launched program is reparented and never becomes our zombie.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            if (devnull > 2) close(devnull);
        }
        // The error pipe moves to 3; every other descriptor of the host closes.
        if (pipeFds[1] != 3) {
            dup2(pipeFds[1], 3);
            fcntl(3, F_SETFD, FD_CLOEXEC);
        }
        if (close_range(4, ~0U, 0) != 0)
            for (int fd = 4; fd < 65536; ++fd) close(fd);
        execvp(args[0], args.data());
        // Tell the parent the program could not start.
        const int err = errno;
        ssize_t unused = write(3, &err, sizeof err);
        (void)unused;
        _exit(127);
    }
    close(pipeFds[1]);
    int status = 0;
    pid_t reaped;
    do {
        reaped = waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    // A host that ignores SIGCHLD leaves nothing to reap; the pipe still tells.
    const bool childOk = reaped != child || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The pipe closes on a successful exec (close-on-exec) with nothing written.
    int err = 0;
    ssize_t n;
    do {
        n = read(pipeFds[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    close(pipeFds[0]);
    return childOk && n == 0;
}

} // namespace platform::window
