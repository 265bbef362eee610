#pragma once
// Command line of orvat-render:
//   orvat-render [--preset FILE.orvat] [--set "Name=value"]... [--rate HZ] [--block N]
//                [--no-tail] [--plugin BUNDLE] [IN] [OUT]

#include <string>
#include <utility>
#include <vector>

struct RenderOptions {
    std::vector<std::pair<std::string, std::string>> sets; // host name, value text
    int rate = 48000;                                      // sample rate of the demo
    bool rateGiven = false;
    int block = 64;     // frames per processing call
    bool tail = true;   // render the plug-in's reported tail after the input
    std::string preset; // a preset file to restore before processing; empty: none
    std::string plugin; // the Orvat bundle to load; empty: the one this build made
    std::string input;  // empty: the built-in demo
    std::string output; // empty: derived (orvat-demo.wav, or IN's name with -orvat)
    bool help = false;
};

// Parses argv; on failure returns false with a one-line message in *error.
bool ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error);

// OUT when none was given: "orvat-demo.wav" for the demo, else IN's folder and
// stem with "-orvat" and IN's extension.
std::string DefaultOutputPath(const std::string& input);

extern const char* const kRenderUsage;
