// The playing editor's window, byte for byte: two seconds of frames at a
// fixed clock with the demo phrase playing, each frame drawing only what the
// editor marked, in the Wave and Spectrum displays at 100 % and 200 %; the
// mouse rests on the analyser for the second second (legend and mode labels).
// Every frame's window image is folded into one 64-bit hash per run and
// compared with the table. The table guards refactors of what a frame redraws;
// a change meant to alter the pictures regenerates it by running the test with
// ORVAT_PRINT_PIXEL_HASHES=1 and pasting the printed rows. The table holds
// the Cairo engine's hashes; other engines skip it.

#include "EditorFixture.h"

#include "tests/support/ImageHash.h"
#include "tools/demo/DemoSignal.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct EditorRun {
    const char* name;
    int mode;
    float scale;
    std::uint64_t hash;
};
const EditorRun kEditorRuns[] = {
    {"wave", 0, 1.f, 0x57649d25b54c1178ull},
    {"wave", 0, 2.f, 0x4ce8b1c1ae742849ull},
    {"spectrum", 1, 1.f, 0x105ff1cc35039092ull},
    {"spectrum", 1, 2.f, 0xcf3477ec4cf16c5bull},
};

class EditorPixels : public EditorFixture {
protected:
    std::uint64_t RunHash(const EditorRun& r, const std::vector<float>& phrase) {
        Make();
        Open(r.scale).SetScopeMode(r.mode);
        std::vector<float> buf[4] = {std::vector<float>(400), std::vector<float>(400),
                                     std::vector<float>(400), std::vector<float>(400)};
        const size_t frames = phrase.size() / 2;
        size_t at = 0;
        std::uint64_t h = testsupport::kImageHashStart;
        for (int frame = 0; frame < 120; ++frame) {
            if (frame == 60) off->MouseMove(170, 90); // over the analyser
            for (int block = 0; block < 2; ++block) {
                for (size_t i = 0; i < 400; ++i, ++at) {
                    buf[0][i] = phrase[2 * (at % frames)];
                    buf[1][i] = phrase[2 * (at % frames) + 1];
                }
                float* in[2] = {buf[0].data(), buf[1].data()};
                float* out[2] = {buf[2].data(), buf[3].data()};
                plugin->ProcessBlock(in, out, 400);
            }
            off->AdvanceTime(1.0 / 60.0);
            off->Frame();
            h = testsupport::FoldImage(h, off->Graphics().GetImage());
        }
        Close();
        plugin.reset();
        return h;
    }
};

TEST_F(EditorPixels, TwoPlayingSecondsOfTheWindowAreUnchanged) {
    const std::vector<float> phrase = MakeDemoSignal(48000);
    ASSERT_FALSE(phrase.empty());
    const bool print = std::getenv("ORVAT_PRINT_PIXEL_HASHES") != nullptr;
    if (!print && std::string(ORVAT_GRAPHICS_ENGINE) != "cairo")
        GTEST_SKIP() << "the stored hashes are of the Cairo engine's pictures";
    for (const EditorRun& r : kEditorRuns) {
        const std::uint64_t h = RunHash(r, phrase);
        if (print)
            std::printf("    {\"%s\", %d, %.0f.f, 0x%016" PRIx64 "ull},\n", r.name, r.mode,
                        double(r.scale), h);
        EXPECT_EQ(h, r.hash) << r.name << " at " << r.scale * 100.f << " %";
    }
}

} // namespace
