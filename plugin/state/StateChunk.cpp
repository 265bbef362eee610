/*
 * Turns the engine's parameters and the two section designs into one byte record and back. Writing
 * runs one field sequence twice, first to measure and then to fill; reading follows the same
 * sequence, so a change to a field's order or length must be made on both sides.
 */
#include "plugin/state/StateChunk.h"

#include "core/util/ByteBuffer.h"

#include <cstring>

namespace {

void WriteDesign(uint8_t* buf, int* pos, int size, const SectionDesign& design) {
    WriteString(buf, pos, size, design.changed ? design.name + "*" : design.name);
}

SectionDesign ReadDesign(const uint8_t* data, int* pos, int size) {
    SectionDesign design;
    design.name = ReadCString(data, pos, size);
    // A modified design without a name is stored as "*" and comes back as an empty name with the
    // flag set.
    if (!design.name.empty() && design.name.back() == '*') {
        design.name.pop_back();
        design.changed = true;
    }
    return design;
}

bool HeaderMatches(const uint8_t* data, int size, int pos) {
    // Subtracting on the size side avoids overflow for a large position and turns away records
    // shorter than the header: 5 bytes give a limit of -6.
    if (data == nullptr || pos < 0 || pos > size - kStateHeaderLength) return false;
    return std::memcmp(data + pos, kStateHeader, kStateHeaderLength) == 0 ||
           std::memcmp(data + pos, kLegacyStateHeader, kStateHeaderLength) == 0;
}

} // namespace

std::vector<uint8_t> WriteStateChunk(const VuskFx& fx, const SectionDesign& amp,
                                     const SectionDesign& speaker) {
    // Two passes: the first measures, so a record of any length is written whole.
    std::vector<uint8_t> bytes;
    for (int pass = 0; pass < 2; ++pass) {
        uint8_t* buf = pass == 0 ? nullptr : bytes.data();
        const int size = static_cast<int>(bytes.size());
        int pos = 0;
        WriteCString(buf, &pos, size, kStateHeader, kStateHeaderLength);
        WriteInt(buf, &pos, size, kStateVersion, 4);
        const int blockSize = fx.SerializeParams(buf ? buf + pos : nullptr, size - pos);
        pos += blockSize;
        WriteDesign(buf, &pos, size, amp);
        WriteDesign(buf, &pos, size, speaker);
        if (pass == 0) bytes.assign(static_cast<size_t>(pos), 0);
    }
    return bytes;
}

int ReadStateChunk(const uint8_t* data, int size, int startPos, VuskFx& fx, SectionDesign& amp,
                   SectionDesign& speaker) {
    if (!HeaderMatches(data, size, startPos)) return 0;
    int pos = startPos + kStateHeaderLength + 1;
    // A record cut off before this field reads as version 0, below the oldest accepted 1538, so it
    // is refused before the engine is touched.
    const int version = ReadInt(data, &pos, size, 4, true);
    if (version < kOldestStateVersion || version > kStateVersion) return 0;

    // The version check passed, so pos <= size here.
    pos += fx.UnserializeParams(data + pos, size - pos);
    amp = ReadDesign(data, &pos, size);
    speaker = ReadDesign(data, &pos, size);
    return pos;
}
