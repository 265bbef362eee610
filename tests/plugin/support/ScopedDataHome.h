#pragma once
// Points the plug-in's data root at a folder for the life of the object.

#include <cstdlib>
#include <string>

#ifdef _WIN32
// Windows has _putenv_s; an empty value removes the variable.
inline int setenv(const char* name, const char* value, int) {
    return _putenv_s(name, value);
}
inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}
#endif

class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::string& path) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            mOld = old;
            mHadOld = true;
        }
        setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~ScopedDataHome() {
        if (mHadOld) {
            setenv("XDG_DATA_HOME", mOld.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    std::string mOld;
    bool mHadOld = false;
};
