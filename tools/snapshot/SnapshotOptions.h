#pragma once
// Command line of orvat-snapshot:
//   orvat-snapshot [--scale PERCENT] [--page main|amp|speaker]
//                  [--section none|filter|amp|speaker|mix]
//                  [--scope wave|spectrum|inout|midside] [--preset FILE.orvat]
//                  [--theme FILE.txt] [--data DIR] [--plugin BUNDLE] OUT.png

#include <string>

struct SnapshotOptions {
    int scalePercent = 100; // 10..1000
    int page = -1;          // -1 main, 1 amp map, 2 speaker map
    int section = -1;       // -1 none, 0 Filter .. 3 Mix
    int scope = -1;         // -1 the editor's remembered mode, else 0..3
    std::string preset;     // a preset to restore first; empty: none
    std::string theme;      // a theme file to copy into the data folder and choose
    std::string data;       // the data folder root; empty: a fresh temporary one
    std::string plugin;     // the Orvat bundle; empty: the one this build made
    std::string output;
    bool help = false;
};

// Parses argv; on failure returns false with a one-line message in *error.
bool ParseSnapshotOptions(int argc, char** argv, SnapshotOptions* options, std::string* error);

extern const char* const kSnapshotUsage;
