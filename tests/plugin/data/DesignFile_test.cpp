/*
 * Tests the files that hold one section's design (device 1 is the amp, device 2 the cab) and the
 * scan that turns a folder of them into a preset list. The first tests write a design to bytes,
 * damage it in various ways and read it back. The scan tests put such bytes into a temporary
 * folder, run ScanDesignFolder against the current parameters and inspect the entries, the default
 * index and the printed messages. Byte offsets follow one layout: a four-byte tag, then packed
 * floats.
 */
#include "plugin/state/DesignFile.h"

#include "core/util/FileUtils.h"
#include "core/util/Random.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Turns the bytes into a string so that tests can cut, extend and patch them; zero bytes survive
// because the length comes from the iterators.
std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(DesignFile, LayoutAndRoundTrip) {
    VuskFx fx;
    fx.params[VuskFx::kDrive].SetValue(40.0f);
    fx.params[VuskFx::kAmpAmount].SetValue(1.5f);
    const std::vector<uint8_t> amp = WriteDesignFile(1, fx);
    // Three letters and a version byte make 4 bytes, then 14 floats make 56: 60 in total. The cab
    // has 19 floats, so 4 + 76 = 80.
    ASSERT_EQ(amp.size(), 60u);
    EXPECT_EQ(AsText(amp).substr(0, 4), std::string("amp\x02"));
    float drive = 0;
    std::memcpy(&drive, amp.data() + 4, 4);
    EXPECT_EQ(drive, 40.0f);

    std::vector<float> values;
    ASSERT_TRUE(ReadDesignFile(1, reinterpret_cast<const char*>(amp.data()), 60, values));
    ASSERT_EQ(values.size(), 14u);
    EXPECT_EQ(values[0], 40.0f);
    EXPECT_EQ(values[3], 1.5f);

    const std::vector<uint8_t> cab = WriteDesignFile(2, fx);
    ASSERT_EQ(cab.size(), 80u);
    EXPECT_EQ(AsText(cab).substr(0, 4), std::string("cab\x02"));
    // Devices other than 1 and 2 have no design format; an empty result says so.
    EXPECT_TRUE(WriteDesignFile(0, fx).empty());
    EXPECT_TRUE(WriteDesignFile(3, fx).empty());
}

TEST(DesignFile, RefusesWrongSizeTagVersionOrSection) {
    VuskFx fx;
    std::string amp = AsText(WriteDesignFile(1, fx));
    std::string cab = AsText(WriteDesignFile(2, fx));
    struct Case {
        int device;
        std::string bytes;
    };
    // The tag and version cases keep the right size, so they reach the checks behind the size
    // check: cabTagged is still 60 bytes long and differs from a good amp file in its three
    // letters alone.
    std::string ampLong = amp + "x", cabTagged = amp, cabV1 = cab, ampV3 = amp;
    cabTagged.replace(0, 3, "cab");
    cabV1[3] = 1;
    ampV3[3] = 3;
    // Non-finite values anywhere, applied or only stored (the amp's Drive).
    auto withValue = [](std::string file, int index, float v) {
        // Value number index starts at byte 4 + 4 * index. Index 18 is bytes 76 to 79, the last
        // float of an 80-byte cab file. The string is taken by value, so the good original stays
        // intact for the next case.
        std::memcpy(file.data() + 4 + 4 * index, &v, 4);
        return file;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::string ampNanDrive = withValue(amp, 0, std::nanf("")),
                      ampInfAmount = withValue(amp, 3, inf), cabMinusInf = withValue(cab, 18, -inf);
    const Case cases[] = {
        {1, ampLong},     {1, amp.substr(0, 59)},
        {1, cabTagged},   {2, cabV1},
        {1, ampV3},       {2, amp},
        {1, cab},         {0, amp},
        {3, cab},         {1, ""},
        {1, ampNanDrive}, {1, ampInfAmount},
        {2, cabMinusInf},
    };
    for (const Case& c : cases) {
        // The 7 is a marker: a refused file must leave the caller's vector exactly as it was, not
        // cleared or half filled.
        std::vector<float> values{7.0f};
        EXPECT_FALSE(
            ReadDesignFile(c.device, c.bytes.data(), static_cast<int>(c.bytes.size()), values))
            << c.device << " " << c.bytes.size();
        EXPECT_EQ(values, std::vector<float>{7.0f});
    }
    std::vector<float> values;
    // A null pointer is refused even when the size given is the right one.
    EXPECT_FALSE(ReadDesignFile(1, nullptr, 60, values));
}

// Shared setup for the scans: fx plays the current parameters that designs are compared with, and
// list receives the result. The folder does not exist until a test puts a file below it.
class DesignScan : public ::testing::Test {
protected:
    void PutDesign(const std::string& relative, int device, const VuskFx& fx) {
        tmp.Put(relative, AsText(WriteDesignFile(device, fx)));
    }
    // The closing slash matters: the expected messages and paths join file names directly to this
    // string.
    std::string Folder() const { return tmp.Sub("designs") + "/"; }

    TempDir tmp;
    VuskFx fx;
    DevicePresetList list;
};

TEST_F(DesignScan, EmptyOrMissingFolderGivesInitAndNineRandomEntries) {
    ScanDesignFolder(2, Folder(), fx, list);
    // One init entry for the current values plus nine random ones. The 19 listed parameters are
    // the same number a cab file stores.
    ASSERT_EQ(list.entries.size(), 10u);
    EXPECT_EQ(list.params.size(), 19u);
    EXPECT_EQ(list.params.front(), VuskFx::kSize);
    EXPECT_EQ(list.entries[0].name, "init");
    EXPECT_EQ(list.defaultIndex, 0);
    for (int i = 1; i <= 9; ++i) {
        const DevicePresetEntry& e = list.entries[static_cast<size_t>(i)];
        EXPECT_EQ(e.name, "random " + std::to_string(i));
        EXPECT_EQ(e.path, "");
        ASSERT_EQ(e.values.size(), 19u);
        // Entries hold normalized values, so random ones must stay within 0 to 1 whatever a
        // parameter's real range is.
        for (float v : e.values) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
        EXPECT_GE(e.level, 0.0f);
        EXPECT_LE(e.level, 1.0f);
    }
}

TEST_F(DesignScan, AMatchingDesignReplacesInit) {
    // The file is written from the same fx the scan compares with, so it stands for the current
    // values: no init entry is added and the default points at the file. The nine random entries
    // still follow.
    PutDesign("designs/Same.cab", 2, fx);
    const std::string nameBefore = "unchanged";
    ScanDesignFolder(2, Folder(), fx, list);
    ASSERT_EQ(list.entries.size(), 10u);
    EXPECT_EQ(list.entries[0].name, "Same");
    EXPECT_EQ(list.defaultIndex, 0);
    EXPECT_EQ(list.entries[1].name, "random 1");
}

TEST_F(DesignScan, SortsByPathSkipsBrokenFilesAndRescalesLevels) {
    // The two sets differ in the listed amp parameters, at a tenth and nine tenths of their
    // ranges, which gives the scan a quietest and a loudest design to spread the levels between.
    VuskFx low, high;
    for (int i = VuskFx::kAmpAmount; i <= VuskFx::kEmphasisCompensate; ++i) {
        low.params[i].SetValue(low.params[i].FromNormalized(0.1f));
        high.params[i].SetValue(high.params[i].FromNormalized(0.9f));
    }
    high.params[VuskFx::kDrive].SetValue(50.0f); // stored, but neither listed nor compared
    PutDesign("designs/c.amp", 1, high);
    PutDesign("designs/Sub/a.amp", 1, low);
    PutDesign("designs/B.amp", 1, low);
    tmp.Put("designs/broken.amp", "amp\x02");
    std::string notANumber = AsText(WriteDesignFile(1, low));
    const float nan = std::nanf("");
    // Value 5 starts at byte 24. The size and tag stay right, so the file is refused for its
    // content alone.
    std::memcpy(notANumber.data() + 4 + 4 * 5, &nan, 4);
    tmp.Put("designs/nan.amp", notANumber);
    tmp.Put("designs/.hidden.amp", AsText(WriteDesignFile(1, low)));

    // The whole output is compared, which also proves that the hidden file is passed over without
    // a message and that broken files are reported in path order.
    testing::internal::CaptureStdout();
    ScanDesignFolder(1, Folder(), fx, list);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "failed to load category preset <" + Folder() +
                       "broken.amp>, skipping\n"
                       "failed to load category preset <" +
                       Folder() + "nan.amp>, skipping\n");

    // B is byte 66, S is 83 and c is 99, hence this order. With three designs found there are no
    // random entries, and init comes last because fx matches none of them.
    ASSERT_EQ(list.entries.size(), 4u); // B, Sub/a, c (byte order, not letter order) and init
    EXPECT_EQ(list.entries[0].name, "B");
    EXPECT_EQ(list.entries[1].name, "a");
    EXPECT_EQ(list.entries[2].name, "c");
    EXPECT_EQ(list.entries[3].name, "init");
    EXPECT_EQ(list.defaultIndex, 3);
    // The path below the folder tells apart designs of one name in different subfolders.
    EXPECT_EQ(list.entries[1].path, "Sub/a.amp");
    EXPECT_EQ(list.entries[2].path, "c.amp");
    EXPECT_EQ(list.entries[3].path, "");
    // A file stores 14 values, but the first three, Drive among them, are not listed: 14 - 3 = 11.
    ASSERT_EQ(list.entries[0].values.size(), 11u);
    EXPECT_NEAR(list.entries[0].values[0], 0.1f, 1e-5f);
    // Levels are stretched over the list, so the lowest becomes 0 and the highest 1.
    EXPECT_NEAR(list.entries[0].level, 0.0f, 1e-6f);
    EXPECT_NEAR(list.entries[2].level, 1.0f, 1e-6f);
    EXPECT_EQ(fx.params[VuskFx::kAmpAmount].value, 1.0f); // the scan changes nothing
}

// Every file of the folder is still tried and reported, but the size on
// record decides first: a file of any other size than a design's is refused
// without being read.
TEST_F(DesignScan, FilesOfAnotherSizeAreRefusedFromTheirSize) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string design = AsText(WriteDesignFile(1, fx));
    const Case others[] = {
        {"a-empty.amp", ""},
        {"b-one.amp", "a"},
        {"c-long.amp", design + "x"},
        {"d-short.amp", design.substr(0, design.size() - 1)},
        {"e-picture.png", std::string(200000, '\x7f')},
    };
    // The letters in front of the names fix the scan order, and with it the order of the expected
    // messages.
    for (const Case& c : others) tmp.Put("designs/" + std::string(c.name), c.bytes);
    PutDesign("designs/f-good.amp", 1, fx);

    for (const Case& c : others)
        EXPECT_EQ(GetFileSize(Folder() + c.name), static_cast<int64_t>(c.bytes.size())) << c.name;
    EXPECT_EQ(GetFileSize(Folder() + "f-good.amp"), 60);
    // Minus one, not 0, marks a path without a file, so that an empty file stays distinguishable.
    EXPECT_EQ(GetFileSize(Folder() + "missing.amp"), -1);
    EXPECT_EQ(GetFileSize(tmp.Sub("designs")), -1); // a folder is no file

    testing::internal::CaptureStdout();
    ScanDesignFolder(1, Folder(), fx, list);
    const std::string out = testing::internal::GetCapturedStdout();
    std::string expected;
    for (const Case& c : others)
        expected += "failed to load category preset <" + Folder() + c.name + ">, skipping\n";
    EXPECT_EQ(out, expected);
    ASSERT_EQ(list.entries.size(), 10u); // the one design, then nine random ones
    EXPECT_EQ(list.entries[0].name, "f-good");
    EXPECT_EQ(list.defaultIndex, 0);
}

} // namespace
