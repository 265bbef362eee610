#pragma once
// The state chunk: the plug-in's whole state as one byte record, written for
// the host's project and as a preset file (".orvat"), little-endian:
//
//   0    11   header "Orvat_State" ("DumvexState" is accepted on reading)
//   11   1    zero byte (ignored on reading)
//   12   4    int32 version: 65536 written, 1538..65536 accepted
//   16   217  the engine's parameter block
//   233  n+1  amp design name, NUL-terminated, "*" appended while modified
//   ...  m+1  speaker design name, the same way
//
// The reader never trusts the record: every field past the end reads as 0 or
// empty, and header and version are checked before anything changes.

#include "core/engine/VuskFx.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr char kStateHeader[] = "Orvat_State";
constexpr char kLegacyStateHeader[] = "DumvexState";
constexpr int kStateHeaderLength = 11;
constexpr int kStateVersion = 0x00010000;
constexpr int kOldestStateVersion = 1538;

// The design of one section as the chunk carries it.
struct SectionDesign {
    std::string name;     // design name; empty when none was loaded
    bool changed = false; // the section was modified since its design was loaded
};

// The chunk for the engine's current values and the amp and speaker designs.
std::vector<uint8_t> WriteStateChunk(const VuskFx& fx, const SectionDesign& amp,
                                     const SectionDesign& speaker);

// Reads a chunk that begins at `startPos` of `size` bytes. Returns 0 when the
// header or version is wrong; then neither `fx` nor the designs change.
// Otherwise sets the parameters from the block (through Param::SetValue), the
// two designs (a trailing "*" removed and reported as `changed`), and returns
// the position after the last field read, which lies past `size` when the
// chunk ended early.
int ReadStateChunk(const uint8_t* data, int size, int startPos, VuskFx& fx, SectionDesign& amp,
                   SectionDesign& speaker);
