#pragma once
// Named pipes for tests of code that must never wait on one. Linux only.
//
// Opening a pipe for reading waits until some process opens it for writing.
// OpensOnlyWithHelp runs a call and, should it still be running after a
// while, keeps opening and closing the pipe's writing end, so that a reader
// stuck in it sees the end of the data and the test can fail instead of hang.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Makes a named pipe at `path`; false when it cannot be made.
inline bool MakeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs `call`; true when it returned only after the pipes were opened for
// writing by this helper, that is, when the call waited on one of them.
template <typename Call>
bool OpensOnlyWithHelp(const std::vector<std::string>& fifos, Call&& call) {
    std::atomic<bool> done{false};
    bool helped = false;
    std::thread helper([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        while (!done) {
            helped = true;
            for (const std::string& fifo : fifos) {
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    call();
    done = true;
    helper.join();
    return helped;
}
