// The icons as the SVG reader draws them, against the pictures that librsvg
// drew of the same cells before the reader replaced it (icon_pictures/, see
// IconSheet.h). Each pair is also written to the test output folder, side by
// side with their difference, for a person to look at.
//
// Tolerance, on premultiplied 8-bit channels: no pixel differs by more than
// 48 and the mean difference over the picture stays below 0.5. Cairo under
// the reader came within 10 and 0.05 (librsvg placed its masks on a 1/8-pixel
// grid and flattened curves its own way); the rest is room for another
// engine's edge smoothing. A shape left out, a tooth in the wrong place, a
// one-pixel shift (checked below), a wrong fill rule or a translucent colour
// added up where two shapes overlap (about 64) all break it.

#include "IconSheet.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace orvat::test {
namespace {

// Premultiplied RGBA, row after row.
struct Picture {
    int width = 0, height = 0;
    std::vector<int> rgba;
};

Picture Premultiplied(int w, int h, auto&& straight) {
    Picture p{w, h, std::vector<int>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const IColor c = straight(x, y);
            int* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = (c.R * c.A + 127) / 255, px[1] = (c.G * c.A + 127) / 255;
            px[2] = (c.B * c.A + 127) / 255, px[3] = c.A;
        }
    return p;
}

Picture ReadPicture(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) return {};
    Picture p = Premultiplied(w, h, [&](int x, int y) {
        const unsigned char* s = data + (static_cast<size_t>(y) * w + x) * 4;
        return IColor(s[3], s[0], s[1], s[2]);
    });
    stbi_image_free(data);
    return p;
}

// The two pictures and their difference (magnified four times) on white.
void WriteSideBySide(const Picture& a, const Picture& b, const std::filesystem::path& file) {
    const int w = a.width, h = a.height;
    OffscreenGraphics out(3 * w + 4, h, 1.f);
    out.Graphics().AttachControl(new RecordingControl(
        IRECT(0, 0, float(3 * w + 4), float(h)), [&](IGraphics& g, RecordingControl&) {
            g.FillRect(COLOR_WHITE, g.GetBounds());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                    auto show = [&](const Picture& p, int left) {
                        const int* c = &p.rgba[i];
                        if (c[3] == 0) return;
                        const IColor straight(c[3], c[0] * 255 / c[3], c[1] * 255 / c[3],
                                              c[2] * 255 / c[3]);
                        g.FillRect(straight.Clamped(), IRECT(float(left + x), float(y),
                                                             float(left + x + 1), float(y + 1)));
                    };
                    show(a, 0);
                    show(b, w + 2);
                    int diff = 0;
                    for (int k = 0; k < 4; ++k)
                        diff = std::max(diff, std::abs(a.rgba[i + k] - b.rgba[i + k]));
                    if (diff > 0)
                        g.FillRect(IColor(std::min(255, diff * 4), 255, 0, 0),
                                   IRECT(float(2 * w + 4 + x), float(y), float(2 * w + 5 + x),
                                         float(y + 1)));
                }
        }));
    out.Frame();
    out.WritePNG(file.string());
}

// tiny-skia takes an edge's coverage from 4 x 4 samples a pixel where Cairo
// takes its exact area, so its edges stray a little more on average.
#ifdef ORVAT_TEST_ENGINE_SKIA
constexpr double kMeanBound = 0.65;
#else
constexpr double kMeanBound = 0.5;
#endif

struct Difference {
    int worst = 0;
    double mean = 0.0;
    bool Within() const { return worst <= 48 && mean < kMeanBound; }
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    double sum = 0.0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        const int v = std::abs(a.rgba[i] - b.rgba[i]);
        d.worst = std::max(d.worst, v);
        sum += v;
    }
    d.mean = sum / static_cast<double>(a.rgba.size());
    return d;
}

TEST(IconPicture, TheReaderDrawsEachIconAsLibrsvgDid) {
    const std::filesystem::path pictures = ORVAT_ICON_PICTURES_DIR;
    const std::filesystem::path output = ORVAT_GRAPHICS_TEST_OUTPUT;
    for (const IconSubject& icon : IconSubjects()) {
        for (float scale : {1.f, 2.f}) {
            const std::string name = IconPictureName(icon, scale);
            SCOPED_TRACE(name);
            ASSERT_FALSE(icon.text.empty());
            const auto off = DrawIconSheet(icon, scale);
            ASSERT_TRUE(off) << "the document does not load";
            const IGraphicsImage image = off->Graphics().GetImage();
            const Picture drawn = Premultiplied(image.width, image.height,
                                                [&](int x, int y) { return off->Pixel(x, y); });
            const Picture before = ReadPicture(pictures / name);
            ASSERT_EQ(before.width, drawn.width);
            ASSERT_EQ(before.height, drawn.height);
            WriteSideBySide(before, drawn, output / ("icon_" + name));
            const Difference d = Compare(before, drawn);
            EXPECT_TRUE(d.Within()) << "worst " << d.worst << ", mean " << d.mean;
            // The tolerance is tight enough to see a shift by one pixel.
            Picture shifted = before;
            std::rotate(shifted.rgba.begin(), shifted.rgba.begin() + 4, shifted.rgba.end());
            EXPECT_FALSE(Compare(before, shifted).Within()) << "a shifted picture passes";
        }
    }
}

} // namespace
} // namespace orvat::test
