#pragma once
// A C locale whose decimal point is "," for the tests of locale-independent
// number text: de_DE.UTF-8 for LC_NUMERIC while the object lives, "C" again
// afterwards. Where the system lacks it, it is generated once into a folder
// under the temporary directory that LOCPATH then names (Debian's `locales`
// package ships the sources, `localedef` builds them). Where that cannot be
// done either, Active() is false and Why() says so, for GTEST_SKIP.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

class ScopedCommaLocale {
public:
    ScopedCommaLocale() {
        mActive = Set();
#ifndef _WIN32
        if (!mActive) mActive = Generate() && Set();
#endif
        if (!mActive) std::setlocale(LC_NUMERIC, "C");
    }
    ~ScopedCommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
    }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool Active() const {
        return mActive;
    }
    std::string Why() const {
        return "no comma locale: de_DE.UTF-8 is missing and could not be generated "
               "(install Debian's locales package)";
    }

private:
    static bool Set() {
        // The POSIX name, then the Windows ones.
        for (const char* name : {"de_DE.UTF-8", "de-DE", "German_Germany.1252"}) {
            if (!std::setlocale(LC_NUMERIC, name)) continue;
            char text[16];
            std::snprintf(text, sizeof text, "%.1f", 1.5);
            if (std::string(text) == "1,5") return true;
        }
        return false;
    }

#ifndef _WIN32
    // Builds the locale into <tmp>/orvat-locales/de_DE.UTF-8, atomically, so
    // that test processes running side by side never see half of it.
    static bool Generate() {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path dir = fs::temp_directory_path(ec) / "orvat-locales";
        const fs::path target = dir / "de_DE.UTF-8";
        if (!fs::exists(target / "LC_NUMERIC", ec)) {
            const fs::path work = dir / ("build-" + std::to_string(::getpid()));
            fs::create_directories(work, ec);
            const std::string cmd = "localedef -c -i de_DE -f UTF-8 '" +
                                    (work / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            const int rc = std::system(cmd.c_str());
            if (fs::exists(work / "de_DE.UTF-8" / "LC_NUMERIC", ec))
                fs::rename(work / "de_DE.UTF-8", target, ec); // loses to another process: fine
            fs::remove_all(work, ec);
            (void)rc;
        }
        if (!fs::exists(target / "LC_NUMERIC", ec)) return false;
        ::setenv("LOCPATH", dir.string().c_str(), 1);
        return true;
    }
#endif

    bool mActive = false;
};
