/*
 * Tests the binary chunk in which the plugin keeps its state. WriteStateChunk puts a header, a
 * version, the parameter block and two design names in a row; ReadStateChunk takes them back from
 * a given start position and returns the position where the chunk ends, or 0 if it is refused. The
 * tests pin the byte layout first, then patch, cut or shift written chunks to show what the reader
 * accepts. The last test reads a stored file, so that a change made to writer and reader alike
 * cannot go unnoticed.
 */
#include "plugin/state/StateChunk.h"

#include "core/util/FileUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A plain copy of the parameter values, so that two states can be compared in one step.
std::vector<float> Values(const VuskFx& fx) {
    std::vector<float> v;
    for (const Param& p : fx.params) v.push_back(p.value);
    return v;
}

// Overwrites four bytes in the machine's own byte order. The caller must make sure that at + 4
// lies within the vector.
void PutInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(StateChunk, LayoutOfAModifiedAmpDesignAndNoSpeakerDesign) {
    VuskFx fx;
    const std::vector<uint8_t> chunk = WriteStateChunk(fx, {"Crunch", true}, {"", false});
    // The 11 header letters, a zero byte and the 4-byte version make 16, and the block of 217 ends
    // at 233. "Crunch*" with its end zero takes 8 bytes and the empty speaker name 1, which gives
    // 242.
    ASSERT_EQ(chunk.size(), 242u);
    EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 11), "Orvat_State");
    EXPECT_EQ(chunk[11], 0);
    // These bytes are 65536 with the lowest byte first.
    EXPECT_EQ(std::vector<uint8_t>(chunk.begin() + 12, chunk.begin() + 16),
              (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x00}));
    std::vector<uint8_t> block(VuskFx::kParamBlockSize);
    fx.SerializeParams(block.data(), VuskFx::kParamBlockSize);
    EXPECT_EQ(std::vector<uint8_t>(chunk.begin() + 16, chunk.begin() + 233), block);
    // The length 9 is given because the text holds zero bytes; without it the string would end at
    // the first one.
    EXPECT_EQ(std::string(chunk.begin() + 233, chunk.end()), std::string("Crunch*\0\0", 9));
}

TEST(StateChunk, RoundTripRestoresValuesAndDesigns) {
    VuskFx source;
    source.params[VuskFx::kDrive].SetValue(33.0f);
    source.params[VuskFx::kLowCutoff].SetValue(120.0f);
    source.params[VuskFx::kChannelMode].SetValue(1.0f);
    const std::vector<uint8_t> chunk = WriteStateChunk(source, {"Crunch", true}, {"Boxy", false});

    VuskFx target;
    SectionDesign amp, speaker;
    EXPECT_EQ(ReadStateChunk(chunk.data(), static_cast<int>(chunk.size()), 0, target, amp, speaker),
              static_cast<int>(chunk.size()));
    EXPECT_EQ(Values(target), Values(source));
    // The star that marks a changed design in the stored name is turned back into the flag and
    // must not stay in the name.
    EXPECT_EQ(amp.name, "Crunch");
    EXPECT_TRUE(amp.changed);
    EXPECT_EQ(speaker.name, "Boxy");
    EXPECT_FALSE(speaker.changed);
}

TEST(StateChunk, AcceptsTheOldHeaderAndTheVersionRange) {
    struct Case {
        const char* header;
        int32_t version;
        bool accepted;
    };
    // Versions 1538 and 65536 pass while their neighbours 1537 and 65537 fail. Headers are
    // compared with regard to case, and both known ones have 11 letters, so the version sits at
    // byte 12 for either.
    const Case cases[] = {
        {"Orvat_State", 65536, true},  {"DumvexState", 1538, true}, {"DumvexState", 1537, false},
        {"Orvat_State", 65537, false}, {"Orvat_State", -1, false},  {"Orvat_Statf", 65536, false},
        {"orvat_state", 65536, false},
    };
    VuskFx source;
    source.params[VuskFx::kDrive].SetValue(40.0f);
    for (const Case& c : cases) {
        std::vector<uint8_t> chunk = WriteStateChunk(source, {"A", false}, {"B", false});
        std::memcpy(chunk.data(), c.header, 11);
        chunk[11] = 0x5a; // the byte after the header is never looked at
        PutInt32(chunk, 12, c.version);

        VuskFx target;
        // The marker values show that a refused chunk leaves the designs alone; Drive likewise
        // stays at its default of 10.
        SectionDesign amp{"keep", true}, speaker{"keep", true};
        const int end =
            ReadStateChunk(chunk.data(), static_cast<int>(chunk.size()), 0, target, amp, speaker);
        EXPECT_EQ(end != 0, c.accepted) << c.header << " " << c.version;
        EXPECT_EQ(target.params[VuskFx::kDrive].value, c.accepted ? 40.0f : 10.0f);
        EXPECT_EQ(amp.name, c.accepted ? "A" : "keep");
    }
}

TEST(StateChunk, ShortAndTruncatedChunksNeverReadPastTheirEnd) {
    VuskFx source;
    // Three quarters of the range sets the stored values apart from the defaults, so a value that
    // was not read can be told from one that was.
    for (Param& p : source.params) p.SetValue(p.FromNormalized(0.75f));
    const std::vector<uint8_t> full = WriteStateChunk(source, {"Crunch", false}, {"Boxy", true});
    // Every prefix, copied into its own exactly sized buffer (AddressSanitizer
    // catches a read past it).
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
        VuskFx target;
        SectionDesign amp, speaker;
        const int end = ReadStateChunk(prefix.data(), static_cast<int>(n), 0, target, amp, speaker);
        // Header and version need 16 bytes; below that there is nothing to recognize and the
        // result is 0.
        if (n < 16) {
            EXPECT_EQ(end, 0) << n;
            continue;
        }
        EXPECT_GE(end, 233) << n; // the block always counts whole
        // Values whose four bytes are there are read; the rest stay at their defaults.
        const int complete = static_cast<int>(n) >= 17 ? (static_cast<int>(n) - 17) / 4 : 0;
        // The floats start at byte 17, after the block's first byte. A prefix of 30 bytes has 13
        // left there, which is three whole values; the single byte of the fourth must not be used.
        for (int i = 0; i < VuskFx::kNumParams; ++i) {
            const float expected = i < complete ? source.params[i].value : VuskFx().params[i].value;
            ASSERT_EQ(target.params[i].value, expected) << n << " " << i;
        }
        // Up to 233 bytes there is no name data yet, so the name must read as empty.
        if (n <= 233) {
            EXPECT_EQ(amp.name, "");
        }
    }
}

TEST(StateChunk, ReadsAtAStartPositionAndRejectsGarbage) {
    VuskFx source;
    source.params[VuskFx::kWetMix].SetValue(25.0f);
    // Four foreign bytes come before the state. The position returned counts from the start of the
    // buffer, not of the chunk, so it equals the full size.
    std::vector<uint8_t> chunk = Bytes("junk");
    const std::vector<uint8_t> state = WriteStateChunk(source, {}, {});
    chunk.insert(chunk.end(), state.begin(), state.end());
    VuskFx target;
    SectionDesign amp, speaker;
    EXPECT_EQ(ReadStateChunk(chunk.data(), static_cast<int>(chunk.size()), 4, target, amp, speaker),
              static_cast<int>(chunk.size()));
    EXPECT_EQ(target.params[VuskFx::kWetMix].value, 25.0f);

    const std::vector<uint8_t> garbage(300, 0xff);
    // The starts cover a negative position, wrong content, ten bytes left (300 - 290, fewer than
    // the 16 needed), the exact end and a position far behind it.
    for (int start : {-5, 0, 290, 300, 1000})
        EXPECT_EQ(ReadStateChunk(garbage.data(), 300, start, target, amp, speaker), 0);
    EXPECT_EQ(ReadStateChunk(nullptr, 0, 0, target, amp, speaker), 0);
}

TEST(StateChunk, StoredValuesOutOfRangeAreClamped) {
    VuskFx source;
    std::vector<uint8_t> chunk = WriteStateChunk(source, {}, {});
    // Each value is brought to the nearer limit of its parameter: 5 becomes 15 for Low Cutoff,
    // 1e30 becomes 50 for Drive and -1e30 becomes -100 for Balance.
    const float wild[] = {5.0f, 1e30f, -1e30f};
    std::memcpy(chunk.data() + 17, &wild[0], 4);                        // Low Cutoff
    std::memcpy(chunk.data() + 17 + 4 * VuskFx::kDrive, &wild[1], 4);   // Drive
    std::memcpy(chunk.data() + 17 + 4 * VuskFx::kBalance, &wild[2], 4); // Balance
    VuskFx target;
    SectionDesign amp, speaker;
    ReadStateChunk(chunk.data(), static_cast<int>(chunk.size()), 0, target, amp, speaker);
    EXPECT_EQ(target.params[VuskFx::kLowCutoff].value, 15.0f);
    EXPECT_EQ(target.params[VuskFx::kDrive].value, 50.0f);
    EXPECT_EQ(target.params[VuskFx::kBalance].value, -100.0f);
}

} // namespace

// A preset stored by an older version: the old header, version 1538, and a
// parameter block of the first 28 parameters, where that chunk ends. The bytes
// are kept as a file so that they stay what they were whatever the writer
// becomes.
TEST(StateChunk, AnOlderVersionsStoredPresetStillOpens) {
    const std::vector<char> file =
        ReadFileBytes(ORVAT_TEST_DATA_DIR "/fixtures/DumvexState-1538-28params.orvat");
    // 17 bytes before the first float plus 28 * 4 make 129. Stopping here keeps a missing file
    // from showing up as a row of wrong values.
    ASSERT_EQ(file.size(), 129u) << "the fixture is missing or changed";
    const std::vector<uint8_t> bytes(file.begin(), file.end());

    VuskFx fx;
    // Unlike in a refused chunk, these markers must be replaced, by empty names.
    SectionDesign amp{"keep", true}, speaker{"keep", true};
    const int end =
        ReadStateChunk(bytes.data(), static_cast<int>(bytes.size()), 0, fx, amp, speaker);
    // The end lies past the 129 bytes of the buffer, so a caller must not take it as proof that so
    // many bytes are there.
    EXPECT_EQ(end, 233); // the whole block counts, the names read as empty
    const float stored[28] = {120, 4.5f, 24,   9000, -6, 36, 25, 30,   -6, 0.5f, 1.5f, 40, 10, 75,
                              20,  5,    2.5f, 1200, 6,  2,  50, 2.5f, 60, 35,   45,   30, -3, 70};
    const VuskFx fresh;
    // Values are matched by position alone. Parameters from index 28 on keep their defaults, so
    // new ones belong at the end; one inserted earlier would shift the stored values onto the
    // wrong parameters.
    for (int i = 0; i < VuskFx::kNumParams; ++i)
        EXPECT_EQ(fx.params[i].value, i < 28 ? stored[i] : float(fresh.params[i].value))
            << fx.params[i].name;
    EXPECT_EQ(amp.name, "");
    EXPECT_FALSE(amp.changed);
    EXPECT_EQ(speaker.name, "");
}
