// The embedded table (names, order, sizes, one copy of the default theme) and
// the help map built from it at load.

#include "plugin/theme/DefaultTheme.h"
#include "resources/EmbeddedResources.h"
#include "resources/HelpTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Views the record's bytes in place without copying; the length comes from size, so zero bytes
// inside a font do not cut it short.
std::string_view Bytes(const EmbeddedResource& r) {
    return {reinterpret_cast<const char*>(r.data), static_cast<size_t>(r.size)};
}

TEST(EmbeddedResources, NineRecordsInNameOrderWithTheirFiles) {
    // The array length is the table's constant: a name too many here does not compile, and one too
    // few leaves a null that the name check below reports.
    const char* names[kNumEmbeddedResources] = {"Manrope-ExtraBold.ttf",
                                                "Manrope-Reg_tnum.ttf",
                                                "Manrope-SemiBold.ttf",
                                                "edit_icon.svg",
                                                "exit.svg",
                                                "helpStrings.txt",
                                                "map.svg",
                                                "settings.svg",
                                                "theme_default.txt"};
    for (size_t i = 0; i < kNumEmbeddedResources; ++i) {
        const EmbeddedResource& r = gEmbeddedResources[i];
        EXPECT_STREQ(r.name, names[i]) << i;
        // This one is fatal because the signature checks after the loop read through the pointer.
        ASSERT_NE(r.data, nullptr) << i;
        EXPECT_GT(r.size, 0u) << i;
        if (i > 0) {
            // strcmp orders by byte value, so upper case sorts before lower case:
            // "Manrope-SemiBold.ttf" comes before "edit_icon.svg". The strict comparison also
            // rejects two records with the same name.
            EXPECT_LT(std::strcmp(gEmbeddedResources[i - 1].name, r.name), 0) << i;
        }
    }
    // TrueType files start with the version 1.0 tag; the icons are SVG documents.
    for (size_t i : {kResFontExtraBold, kResFontRegularTnum, kResFontSemiBold})
        EXPECT_EQ(Bytes(gEmbeddedResources[i]).substr(0, 4), std::string_view("\0\1\0\0", 4)) << i;
    // The tag has to be the very first bytes, so an icon that begins with an XML declaration or a
    // byte order mark fails here.
    for (size_t i : {kResIconEdit, kResIconExit, kResIconMap, kResIconSettings})
        EXPECT_EQ(Bytes(gEmbeddedResources[i]).substr(0, 4), "<svg") << i;
    // Exact byte counts: any edit to either text file, even a changed line ending, has to be
    // matched by a new number here.
    EXPECT_EQ(gEmbeddedResources[kResHelpStrings].size, 3973u);
    EXPECT_EQ(gEmbeddedResources[kResThemeDefault].size, 4521u);
}

TEST(EmbeddedResources, DefaultThemeTextIsTheTablesCopy) {
    const std::string_view text = DefaultThemeText();
    // Compares addresses, not contents, so a second copy of the theme with identical text would
    // still fail. The casts to void pointers also keep the test framework from printing the data
    // as a C string.
    EXPECT_EQ(static_cast<const void*>(text.data()),
              static_cast<const void*>(gEmbeddedResources[kResThemeDefault].data));
    EXPECT_EQ(text.size(), gEmbeddedResources[kResThemeDefault].size);
}

TEST(HelpTexts, FilledAtLoadFromSixtyFiveLines) {
    const std::string_view file = Bytes(gEmbeddedResources[kResHelpStrings]);
    // A carriage return would show that the file was embedded with Windows line endings. The check
    // after it pins that the last line ends without a newline.
    EXPECT_EQ(file.find('\r'), std::string_view::npos);
    EXPECT_NE(file.back(), '\n');
    // Checked before BuildHelpTextMap is called, so the 65 entries must already be there from
    // program start.
    EXPECT_EQ(gHelpTexts.size(), 65u);
    // Building again replaces every text by the same one.
    EXPECT_EQ(BuildHelpTextMap(), 65);
    EXPECT_EQ(gHelpTexts.size(), 65u);
}

// Lookups take the key as it is, with no case folding: "Filter" has an entry while "FILTER" and
// "filter" have none.
TEST(HelpTexts, KeysCompareExactly) {
    struct Case {
        const char* key;
        const char* text; // null: no entry
    };
    const Case cases[] = {
        {"Filter", "Shape the incoming audio with low- and high-pass filters"},
        {"FILTER", nullptr},
        {"filter", nullptr},
        {"Cab Preset", nullptr},
        {"Out Level Meter", "Measures output sound level "},
        {"High Peak", "Adjust resonant peak at cutoff point"},
        {"Low Peak", "Adjust resonant peak at cutoff point"},
        {"Bias", "Add bias to the Amp input, which makes it saturate assymetrically"},
        // Low Cutoff is the low cut's corner: it removes lows, and High Cutoff highs.
        {"Low Cutoff", "Remove lows from the input signal"},
        {"High Cutoff", "Remove highs from the input signal"},
        {"Dual Filter Editor", "Drag the highlighted areas to adjust low or high cut"},
    };
    for (const Case& c : cases) {
        const auto it = gHelpTexts.find(c.key);
        if (!c.text) {
            // A row without a text passes when the key is missing; the continue then keeps the end
            // iterator from being dereferenced below.
            EXPECT_EQ(it, gHelpTexts.end()) << c.key;
            continue;
        }
        ASSERT_NE(it, gHelpTexts.end()) << c.key;
        // The whole text has to match, including the space at the end of the "Out Level Meter"
        // entry.
        EXPECT_EQ(it->second, c.text) << c.key;
    }
}

} // namespace
