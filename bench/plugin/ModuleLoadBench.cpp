// What a host pays to scan Orvat: load the module (dlopen, its libraries and
// their relocations), take its factory, create the first instance and
// initialize it. Each iteration runs in a fresh child process, so nothing the
// module needs is in the process yet, as in a host that has not loaded it
// before (the files themselves stay in the system's cache). Beside it, the same
// with the module's shared libraries already in the process, which is what the
// module's own code costs; the difference is the libraries' load. Goal: the
// first within 2 ms. ORVAT_LOAD_BUNDLE names another bundle to load instead of
// the one built here (an older build, for a before-and-after figure). The
// instances keep their data in a temporary folder.

#include "platform/host/Vst3Module.h"
#include "platform/host/Vst3Plugin.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Bundle() {
    const char* other = std::getenv("ORVAT_LOAD_BUNDLE");
    return other && *other ? other : ORVAT_BUNDLE;
}

const vst3::Uid kOrvatClass =
    vst3::Uid::FromWords(0xF2AEE70D, 0x00DE4F4E, vst3::FourCC("Bn42"), vst3::FourCC("Orva"));

// The shared libraries the module names, as the loader found them (ldd).
std::vector<std::string> ModuleLibraries() {
    std::vector<std::string> libs;
    const std::string command = "ldd '" + vst3host::Module::BinaryPath(Bundle()) + "'";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return libs;
    char line[1024];
    while (std::fgets(line, sizeof line, p)) {
        char name[512], path[512];
        if (std::sscanf(line, " %511s => %511s", name, path) == 2 && path[0] == '/')
            libs.emplace_back(path);
    }
    pclose(p);
    return libs;
}

// Seconds for load + factory + first instance + initialize in a new process,
// or a negative number when it failed.
double LoadInChild(const std::vector<std::string>& preload) {
    int fds[2];
    if (pipe(fds) != 0) return -1.0;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        for (const std::string& lib : preload) dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
        const auto t0 = std::chrono::steady_clock::now();
        std::string error;
        auto module = vst3host::Module::Load(Bundle(), &error);
        auto plugin =
            module ? vst3host::Plugin::Create(*module, kOrvatClass.bytes, &error) : nullptr;
        const double seconds =
            plugin ? std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()
                   : -1.0;
        [[maybe_unused]] const ssize_t n = write(fds[1], &seconds, sizeof seconds);
        _exit(0); // the measured part is over; no teardown
    }
    close(fds[1]);
    double seconds = -1.0;
    if (pid < 0 || read(fds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1.0;
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return seconds;
}

void Run(benchmark::State& state, const std::vector<std::string>& preload) {
    static TempDir data;
    setenv("XDG_DATA_HOME", data.Sub("data").c_str(), 1);
    for (auto _ : state) {
        const double seconds = LoadInChild(preload);
        if (seconds < 0.0) {
            state.SkipWithError("the module did not load");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["libraries"] = double(ModuleLibraries().size());
}

void BM_ModuleLoadAndFirstInstance(benchmark::State& state) {
    Run(state, {});
}
BENCHMARK(BM_ModuleLoadAndFirstInstance)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: the module's libraries already in the process.
void BM_ModuleLoadWithItsLibrariesLoaded(benchmark::State& state) {
    Run(state, ModuleLibraries());
}
BENCHMARK(BM_ModuleLoadWithItsLibrariesLoaded)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
