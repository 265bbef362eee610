// orvat-render with a preset: the tool restores the file on the plug-in it
// loads from the bundle, and --set values apply on top.

#include "core/engine/VuskFx.h"
#include "plugin/state/StateChunk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The exit code is -1 when the shell itself did not end normally, and err holds the whole error
// output of the run.
struct Result {
    int exitCode;
    std::string err;
};

// Runs orvat-render in `dir`, with the plug-in's data folder inside it.
Result Render(const TempDir& dir, const std::string& args) {
    // The cd lets relative names in args resolve inside dir. args goes in unquoted so that the
    // shell splits it into words, which is why a setting with a space in its name, such as 'Amp
    // Drive=40', brings its own quotes.
    const std::string cmd = "cd '" + dir.path().string() + "' && XDG_DATA_HOME='" +
                            dir.Sub("data") + "' '" ORVAT_RENDER_EXE "' " + args +
                            " > out.txt 2> err.txt";
    // std::system returns a wait status, not an exit code, so it has to be unpacked before a test
    // can compare it with 0.
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Get("err.txt")};
}

// Writes a state chunk in which Drive and Wet Mix are the only parameters set away from a fresh
// engine's values, with empty design names.
void PutPreset(const TempDir& dir, const std::string& name, float drive, float wet) {
    VuskFx fx;
    fx.params[VuskFx::kDrive].SetValue(drive);
    fx.params[VuskFx::kWetMix].SetValue(wet);
    const std::vector<uint8_t> bytes = WriteStateChunk(fx, {}, {});
    dir.Put(name, std::string(bytes.begin(), bytes.end()));
}

TEST(RenderPreset, PresetAndSetsGiveTheSameSoundAsTheSameSettings) {
    TempDir dir;
    PutPreset(dir, "Heavy.orvat", 40.0f, 70.0f);
    // Differs from Heavy.orvat in Drive alone, so setting Drive to 40 on top must give Heavy's
    // sound exactly.
    PutPreset(dir, "Other.orvat", 5.0f, 70.0f);
    ASSERT_EQ(Render(dir, "--preset Heavy.orvat").exitCode, 0) << dir.Get("err.txt");
    // Each run writes the same output name, so the bytes are read before the next run replaces
    // them.
    const std::string preset = dir.Get("orvat-demo.wav");
    ASSERT_EQ(Render(dir, "--set 'Amp Drive=40' --set 'Wet Mix=70'").exitCode, 0);
    const std::string sets = dir.Get("orvat-demo.wav");
    ASSERT_EQ(Render(dir, "--preset Other.orvat --set 'Amp Drive=40'").exitCode, 0);
    const std::string both = dir.Get("orvat-demo.wav");
    ASSERT_EQ(Render(dir, "").exitCode, 0);
    const std::string plain = dir.Get("orvat-demo.wav");

    // Rules out empty or header-only files, which would compare equal below without proving
    // anything.
    EXPECT_GT(preset.size(), 1000u);
    EXPECT_EQ(preset, sets);
    EXPECT_EQ(both, preset); // the --set lands on top of the preset
    // A tool that ignored both --preset and --set would pass the two equalities, but not this
    // check.
    EXPECT_NE(plain, preset);
}

TEST(RenderPreset, MissingOrForeignPresetFailsWithOneLine) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--preset nothere.orvat", "no such preset"},
        {"--preset junk.orvat", "is not an Orvat preset"},
        {"--preset", "--preset needs a value"},
        {"--plugin nowhere.vst3", "cannot load the plug-in"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so that a sound file found at the end can only come from
        // this run.
        TempDir dir;
        // The file exists in each case, so the second one fails on its content and not on a
        // missing file.
        dir.Put("junk.orvat", "Orvat_Stat, but not quite");
        const Result r = Render(dir, c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "orvat-demo.wav")) << c.args;
    }
}

} // namespace
