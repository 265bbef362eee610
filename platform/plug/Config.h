#pragma once
// The records a plug-in hands to its base at construction.

namespace iplug {

// Per-instance data from the format wrapper; plug-ins pass it on untouched.
struct InstanceInfo {};

// What the plug-in is, in this field order (aggregate-initialised).
struct Config {
    int nParams = 0;                  // parameters created empty by the base
    int nPresets = 0;                 // factory presets (none are offered)
    const char* channelIOStr = "2-2"; // "in-out" pairs, e.g. "1-1 2-2"
    const char* pluginName = "";
    const char* productName = "";
    const char* mfrName = "";
    int vendorVersion = 0x00010000; // major, minor, patch bytes: 0xMMMMmmpp
    int uniqueID = 0;               // four-character code
    int mfrID = 0;                  // four-character code
    int latency = 0;                // samples
    bool plugDoesMidiIn = false;
    bool plugDoesMidiOut = false;
    bool plugDoesMPE = false;
    bool plugDoesChunks = false; // state goes through Serialize/UnserializeState either way
    int plugType = 0;            // 0 effect
    bool plugHasUI = false;
    int plugWidth = 0; // editor size, unscaled pixels
    int plugHeight = 0;
    int plugMinWidth = 0;
    int plugMaxWidth = 0;
    int plugMinHeight = 0;
    int plugMaxHeight = 0;
    bool plugHostResize = false; // the host may resize the editor
    const char* bundleID = "";
    const char* appGroupID = "";
};

} // namespace iplug
