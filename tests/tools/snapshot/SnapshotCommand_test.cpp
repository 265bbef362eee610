// orvat-snapshot run as a user runs it: a PNG of the editor's size at the
// asked-for scale, and one line and a failure for every bad request, with no
// file left under the output name.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct RunResult {
    int status;
    std::string stderrText;
};

RunResult Snapshot(const std::string& args, const TempDir& tmp) {
    const std::string err = tmp.Sub("stderr.txt");
    const std::string command = std::string(ORVAT_SNAPSHOT_EXE) + " " + args + " 2>\"" + err + "\"";
    const int status = std::system(command.c_str());
    return {status, tmp.Get("stderr.txt")};
}

// Width and height from a PNG's header; 0, 0 when it is not one.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {be(16), be(20)};
}

TEST(SnapshotCommand, WritesTheEditorAtTheAskedScale) {
    TempDir tmp;
    const RunResult run = Snapshot("--scale 150 --section amp --scope spectrum --data \"" +
                                       tmp.Sub("data") + "\" \"" + tmp.Sub("out.png") + "\"",
                                   tmp);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(PngSize(tmp.Get("out.png")), std::make_pair(966u, 729u));
    // The data folder named is the one the plug-in used.
    EXPECT_TRUE(std::filesystem::exists(tmp.Sub("data/Brellin42/Orvat Data/userSettings.dat")));
}

TEST(SnapshotCommand, BadRequestsFailWithOneLineAndNoPicture) {
    TempDir tmp;
    tmp.Put("notes.txt", "");
    tmp.Put("bad.orvat", "not a preset");
    const std::string out = tmp.Sub("out.png");
    auto quoted = [](const std::string& path) { return "\"" + path + "\""; };
    // Each request ends with the output file, unless it says otherwise.
    const std::vector<std::vector<std::string>> requests = {
        {"--scale", "5"},
        {"--scale", "1001"},
        {"--scale", "abc"},
        {"--page", "settings"},
        {"--section", "drums"},
        {"--scope", "oscilloscope"},
        {"--frobnicate", "1"},
        {"--preset", quoted(tmp.Sub("missing.orvat"))},
        {"--preset", quoted(tmp.Sub("bad.orvat"))},
        {"--theme", quoted(tmp.Sub("missing.txt"))},
        {"--theme", quoted(tmp.Sub("notes.txt"))},
        {"--plugin", quoted(tmp.Sub("nothing.vst3"))},
    };
    std::vector<std::string> cases = {"", quoted(tmp.Sub("no/such/folder/out.png"))};
    for (const auto& words : requests) {
        std::string args;
        for (const std::string& w : words) args.append(w).append(" ");
        cases.push_back(args.append(quoted(out)));
    }
    for (const std::string& args : cases) {
        const RunResult run = Snapshot(args, tmp);
        EXPECT_NE(run.status, 0) << args;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << args;
        EXPECT_EQ(run.stderrText.rfind("orvat-snapshot: ", 0), 0u) << run.stderrText;
        EXPECT_FALSE(std::filesystem::exists(tmp.Sub("out.png"))) << args;
    }
}

} // namespace
