#pragma once
// The product-information text that the settings menu shows for the user to
// copy: product, version, format, architecture, host, system, block sizes,
// sample rate and channel count, each line ending in CR LF.

#include <string>

struct ProductInfoFacts {
    std::string hostPath;  // the host's executable; empty when unknown
    std::string osVersion; // "Linux <release>" / "Windows <major>.<minor>"
    int minBlock = 0;      // smallest and largest block seen
    int maxBlock = 0;
    float sampleRate = 0.0f;
    int numChannels = 0;
};

std::string BuildProductInfo(const ProductInfoFacts& facts);

// [ui thread] The running process's executable (/proc/self/exe, or the main
// module on Windows); empty when it cannot be found.
std::string GetHostExecutablePath();
// [ui thread] "Linux " and the kernel release, or "Windows " and the system's
// own major and minor version (not the one it tells programs without a
// manifest); only the system's name when the query fails.
std::string GetOsVersionText();
