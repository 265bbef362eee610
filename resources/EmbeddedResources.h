#pragma once
// The files compiled into the module for the editor: three fonts, four icons,
// the hover-help text and the default theme, in one constant table sorted by
// name in byte order. Users take records by their fixed index (the constants
// below); nothing looks a record up by name. The table is constant-initialised
// and never changes, so any thread and any static initialiser may read it.

#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
    uint64_t size;       // length of the file in bytes
    const char* name;    // the file's name
    const uint8_t* data; // the file's bytes, not NUL-terminated, never freed
};

enum EmbeddedResourceIndex : std::size_t {
    kResFontExtraBold = 0,   // "Manrope-ExtraBold.ttf": font "bigFont"
    kResFontRegularTnum = 1, // "Manrope-Reg_tnum.ttf": font "mainFont", tabular figures
    kResFontSemiBold = 2,    // "Manrope-SemiBold.ttf": font "boldFont"
    kResIconEdit = 3,        // "edit_icon.svg", 28 x 28: two sliders
    kResIconExit = 4,        // "exit.svg", 24 x 24: an X of two strokes
    kResHelpStrings = 5,     // "helpStrings.txt": "key|text" lines
    kResIconMap = 6,         // "map.svg", 28 x 28: a map folded in three
    kResIconSettings = 7,    // "settings.svg", 24 x 24: a cog wheel
    kResThemeDefault = 8,    // "theme_default.txt": the built-in theme
    kNumEmbeddedResources = 9
};

extern const EmbeddedResource gEmbeddedResources[kNumEmbeddedResources];
