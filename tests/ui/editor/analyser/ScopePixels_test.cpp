// The analyser's pixels, byte for byte: two seconds of frames at a fixed
// clock with the demo phrase playing through the plug-in, for every display
// mode and section view at 100 % and 200 %. Each run's window images are
// folded into one 64-bit hash and compared with the table below, so any
// change to how a frame is drawn that alters a single byte of any frame
// fails here. The table guards refactors of the drawing (the layer's fade,
// what is redrawn and when): a change meant to alter the pictures
// regenerates it by running the test with ORVAT_PRINT_PIXEL_HASHES=1 and
// pasting the printed rows (they are the Cairo engine's; other engines skip
// the comparison), after looking at the pictures that the render
// tests write.

#include "AnalyserFixture.h"

#include "tests/support/ImageHash.h"
#include "tools/demo/DemoSignal.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvat::test {
namespace {

struct PixelRun {
    const char* name;
    int mode, section;
    float scale;
    std::uint64_t hash;
};
const PixelRun kRuns[] = {
    {"wave", 0, -1, 1.f, 0x22573626c792d7e5ull},
    {"wave", 0, -1, 2.f, 0x132978d6434dde61ull},
    {"spectrum", 1, -1, 1.f, 0x6e5371d06d04c4ecull},
    {"spectrum", 1, -1, 2.f, 0xcc8775ca2be17e71ull},
    {"inout", 2, -1, 1.f, 0x757a455d1afd91d8ull},
    {"inout", 2, -1, 2.f, 0xa6701095e03948d4ull},
    {"midside", 3, -1, 1.f, 0xa33b270faba54686ull},
    {"midside", 3, -1, 2.f, 0x0962aaf15de7ccf1ull},
    {"filter", 0, 0, 1.f, 0x98f5f758bccb3934ull},
    {"filter", 0, 0, 2.f, 0x4fce139200661678ull},
    {"amp", 0, 1, 1.f, 0x0ec55cf0df92df38ull},
    {"amp", 0, 1, 2.f, 0xf04f6f6d9f8e300dull},
    {"speaker", 0, 2, 1.f, 0x9473a4fcfa336726ull},
    {"speaker", 0, 2, 2.f, 0x79c5c81f1b75104cull},
    {"mix", 0, 3, 1.f, 0x0d5efc91ef39f359ull},
    {"mix", 0, 3, 2.f, 0x1f382f8d61a84d2eull},
};

// Two seconds at 60 frames a second, 800 samples of the phrase before each.
// The legend shows for the second half, as while the mouse rests on the
// screen; one pause of half a second in the middle lets the traces fade out.
std::uint64_t RunHash(const PixelRun& r, const std::vector<float>& phrase) {
    AnalyserScene scene(r.scale);
    ScopeWidget& w = *scene.scope;
    w.mMode = r.mode;
    w.mSection = r.section;
    w.mActive = r.section >= 0;
    std::uint64_t h = testsupport::kImageHashStart;
    const int64_t frames = int64_t(phrase.size() / 2);
    for (int frame = 0; frame < 120; ++frame) {
        w.mShowLegend = frame >= 60;
        const bool paused = frame >= 40 && frame < 70;
        if (!paused)
            scene.Process([&](int c, int64_t t) { return phrase[size_t(2 * (t % frames) + c)]; },
                          800);
        scene.Frame();
        h = testsupport::FoldImage(h, scene.off.Graphics().GetImage());
    }
    return h;
}

TEST(ScopePixels, TwoSecondsOfEveryDisplayAreUnchanged) {
    const std::vector<float> phrase = MakeDemoSignal(48000);
    ASSERT_FALSE(phrase.empty());
    const bool print = std::getenv("ORVAT_PRINT_PIXEL_HASHES") != nullptr;
    if (!print && std::string(ORVAT_GRAPHICS_ENGINE) != "cairo")
        GTEST_SKIP() << "the stored hashes are of the Cairo engine's pictures";
    for (const PixelRun& r : kRuns) {
        const std::uint64_t h = RunHash(r, phrase);
        if (print)
            std::printf("    {\"%s\", %d, %d, %.0f.f, 0x%016" PRIx64 "ull},\n", r.name, r.mode,
                        r.section, double(r.scale), h);
        EXPECT_EQ(h, r.hash) << r.name << " at " << r.scale * 100.f << " %";
    }
}

} // namespace
} // namespace orvat::test
