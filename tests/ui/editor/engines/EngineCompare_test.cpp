// The two raster engines draw the same scenes alike (pictures written by
// orvat_engine_scenes, once on each engine). The comparison looks at the
// pictures through a 3 x 3 box blur: anti-aliasing that the engines shade
// differently (exact edge areas against 4 x 4 samples) spreads into changes
// of a few levels, while a control one pixel off or a widget in a wrong
// colour leaves whole edges or areas far apart. It passes when at most
// kMostApart of the pixels differ by more than kBlurredBound after the blur.
// Side-by-side pictures (first engine, second engine, differences) are
// written beside them for a person to look at.
//
// ORVAT_ENGINE_SCENES_A and _B name the two folders; with ORVAT_ENGINE_EXACT
// set the pictures must be equal byte for byte (the same engine built for
// another system).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr int kBlurredBound = 18;   // levels of 255, after the blur
constexpr double kMostApart = 2e-5; // share of the pixels (18 of the sheet's 900 000)

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool Empty() const { return rgba.empty(); }
};

Picture Read(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + size_t(p.width) * size_t(p.height) * 4);
    stbi_image_free(data);
    return p;
}

std::string Folder(const char* env, const char* fallback) {
    const char* v = std::getenv(env);
    return v && *v ? v : fallback;
}

// Each channel as the mean of its 3 x 3 neighbourhood (edges repeat).
std::vector<int> Blurred(const Picture& p) {
    std::vector<int> out(p.rgba.size());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = std::clamp(x + dx, 0, p.width - 1);
                        const int yy = std::clamp(y + dy, 0, p.height - 1);
                        sum += p.rgba[(size_t(yy) * p.width + xx) * 4 + c];
                    }
                out[(size_t(y) * p.width + x) * 4 + c] = sum / 9;
            }
    return out;
}

struct Agreement {
    long apart = 0;     // pixels beyond the bound after the blur
    long different = 0; // pixels not equal at all
    int worst = 0;      // largest blurred difference
    double share = 0.0;
    bool Alike() const { return share <= kMostApart; }
};

Agreement Compare(const Picture& a, const Picture& b, std::vector<int>* map = nullptr) {
    Agreement g;
    const std::vector<int> ba = Blurred(a), bb = Blurred(b);
    const size_t n = size_t(a.width) * size_t(a.height);
    if (map) map->assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        int d = 0, raw = 0;
        for (int c = 0; c < 4; ++c) {
            d = std::max(d, std::abs(ba[i * 4 + c] - bb[i * 4 + c]));
            raw = std::max(raw, std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c])));
        }
        g.worst = std::max(g.worst, d);
        if (d > kBlurredBound) ++g.apart;
        if (raw) ++g.different;
        if (map) (*map)[i] = std::max(raw, d > kBlurredBound ? 255 : 0);
    }
    g.share = double(g.apart) / double(n);
    return g;
}

// First, second and a map of where they differ (red: beyond the bound).
void WriteSideBySide(const Picture& a, const Picture& b, const std::vector<int>& map,
                     const std::string& path) {
    const int w = a.width, h = a.height, gap = 4, total = 3 * w + 2 * gap;
    std::vector<unsigned char> out(size_t(total) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t src = (size_t(y) * w + x) * 4;
            std::copy_n(&a.rgba[src], 4, &out[(size_t(y) * total + x) * 4]);
            std::copy_n(&b.rgba[src], 4, &out[(size_t(y) * total + x + w + gap) * 4]);
            unsigned char* m = &out[(size_t(y) * total + x + 2 * (w + gap)) * 4];
            const int v = map[size_t(y) * w + x];
            m[0] = 255;
            m[1] = m[2] = static_cast<unsigned char>(v >= 255 ? 0 : 255 - std::min(255, v * 4));
            m[3] = 255;
        }
    stbi_write_png(path.c_str(), total, h, 4, out.data(), total * 4);
}

const std::string kFirst = Folder("ORVAT_ENGINE_SCENES_A", ORVAT_ENGINE_SCENES_A);
const std::string kSecond = Folder("ORVAT_ENGINE_SCENES_B", ORVAT_ENGINE_SCENES_B);

TEST(EngineCompare, BothEnginesDrawEachSceneAlike) {
    const bool exact = std::getenv("ORVAT_ENGINE_EXACT") != nullptr;
    for (const char* name :
         {"scene_100", "scene_200", "sheet_100", "sheet_200", "editor_100", "editor_200"}) {
        SCOPED_TRACE(name);
        const Picture a = Read(kFirst + "/" + name + ".png");
        const Picture b = Read(kSecond + "/" + name + ".png");
        ASSERT_FALSE(a.Empty()) << kFirst;
        ASSERT_FALSE(b.Empty()) << kSecond;
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        std::vector<int> map;
        const Agreement g = Compare(a, b, &map);
        WriteSideBySide(a, b, map, kSecond + "/" + name + "_side_by_side.png");
        std::printf("%s: %ld of %d pixels differ, %ld beyond the bound (%.4f %%), worst %d\n", name,
                    g.different, a.width * a.height, g.apart, 100.0 * g.share, g.worst);
        if (exact)
            EXPECT_EQ(g.different, 0);
        else
            EXPECT_TRUE(g.Alike()) << g.apart << " pixels apart, worst " << g.worst;
    }
}

TEST(EngineCompare, TheComparisonSeesAKnobAPixelOffAndAWidgetInAWrongColour) {
    if (std::getenv("ORVAT_ENGINE_EXACT")) GTEST_SKIP() << "the scenes folder has no variants";
    const Picture first = Read(kFirst + "/sheet_100.png");
    const Picture second = Read(kSecond + "/sheet_100.png");
    const Picture shifted = Read(kFirst + "/sheet_100_shifted.png");
    ASSERT_FALSE(first.Empty());
    ASSERT_FALSE(second.Empty());
    ASSERT_FALSE(shifted.Empty());
    int l = 0, t = 0, r = 0, b = 0;
    std::ifstream(kFirst + "/sheet_100_knob.txt") >> l >> t >> r >> b;
    ASSERT_GT(r, l);
    ASSERT_GT(b, t);
    // The same knob with its red a quarter down: a widget in a wrong colour.
    Picture recoloured = first;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            unsigned char& red = recoloured.rgba[(size_t(y) * first.width + x) * 4];
            red = static_cast<unsigned char>(red * 3 / 4);
        }
    struct Case {
        const char* what;
        const Picture& a;
        const Picture& b;
        bool alike;
    } cases[] = {
        {"the two engines", first, second, true},
        {"a knob one pixel to the right", first, shifted, false},
        {"the other engine against the moved knob", second, shifted, false},
        {"a knob in a wrong colour", first, recoloured, false},
        {"the other engine against the wrong colour", second, recoloured, false},
    };
    for (const Case& c : cases) {
        const Agreement g = Compare(c.a, c.b);
        std::printf("%s: %ld pixels beyond the bound (%.4f %%), worst %d\n", c.what, g.apart,
                    100.0 * g.share, g.worst);
        EXPECT_EQ(g.Alike(), c.alike) << c.what;
    }
}

} // namespace
