#pragma once
// Design files: the settings of one section on their own, an amp design
// (".amp") or a speaker design (".cab"), and the browser lists that the 2-D
// design maps show. Sections are numbered as everywhere in the shell: 1 Amp,
// 2 Speaker.
//
// File layout: 3-byte tag ("amp" / "cab", no NUL), int8 format version 2,
// then one little-endian float per stored parameter (plain values, table
// order). An amp design stores Drive, Out Gain and Auto Gain too, but only
// Amp Amount .. Emphasis Compensate are applied and listed.

#include "core/engine/VuskFx.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int kDesignFileVersion = 2;

struct DesignSection {
    const char* tag;       // first three bytes of the file
    const char* extension; // with its dot
    int firstStored;       // first parameter in the file
    int storedCount;
    int firstListed; // first parameter applied on loading and listed in the browser
    int listedCount;

    int FileSize() const { return 4 + 4 * storedCount; }
};

// The section of a device index, or null unless it is 1 (Amp) or 2 (Speaker).
const DesignSection* GetDesignSection(int device);

// The file bytes for the section's current plain values; empty for another device.
std::vector<uint8_t> WriteDesignFile(int device, const VuskFx& fx);
// The stored plain values of a design file's bytes, or false when the size,
// the tag or the version is wrong or a value is not finite (then `values` is
// untouched).
bool ReadDesignFile(int device, const char* data, int size, std::vector<float>& values);

// One design of a browser list.
struct DevicePresetEntry {
    std::string name;          // file name without folder and extension, "init" or "random N"
    std::vector<float> values; // normalised, one per listed parameter
    float level = 0.0f;        // sum of the values, rescaled over the list to 0..1
    std::string path; // file path below the scanned folder ("Sub/name.cab"); empty for "init"
                      // and the random entries
};

// A section's browser list.
struct DevicePresetList {
    std::vector<int32_t> params; // listed parameter indices, table order
    std::vector<DevicePresetEntry> entries;
    int32_t defaultIndex = 0; // the entry that matches the current settings
};

// Rebuilds `list` from every design file below `folder` (sorted by path, byte
// order) and the engine's current values: files that cannot be read are
// skipped with a message on standard output; the current settings become an
// "init" entry unless a file matches them within 0.001; fewer than two entries
// are padded with nine random ones. Changes no parameter.
void ScanDesignFolder(int device, const std::string& folder, const VuskFx& fx,
                      DevicePresetList& list);
