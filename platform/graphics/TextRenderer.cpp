/*
 * Turns UTF-8 text into glyph outlines and draws or measures it, reading TrueType data through
 * stb_truetype. Font decodes code points, maps them to glyphs and caches indices, outlines and
 * kerning pairs in font units, so one entry serves any size. TextRunCache sits on top: it renders
 * a whole run once into an A8 mask through Font::AppendText and then stamps that mask. When its
 * Fill returns false nothing has been drawn, and the caller can append the paths itself. FontCache
 * owns the fonts, and a Font must pass Init before it is used for text.
 */
#include "platform/graphics/TextRenderer.h"

#include "platform/graphics/GraphicsImpl.h"

#include "resources/fonts/EmbeddedFonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace iplug::igraphics {

// stb_truetype keeps a pointer to the font bytes rather than a copy, so the owning Font's mData
// must stay unchanged for as long as this is in use.
struct Font::Info {
    stbtt_fontinfo font;
};

// Advances p past what it decodes, so the caller must stop at the terminator itself. A bad lead
// byte or broken sequence consumes one byte, which guarantees progress. The continuation tests run
// left to right and a zero byte fails them, so a truncated sequence is not read past the
// terminator. Example: E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
std::uint32_t NextCodepoint(const char*& p) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const unsigned char c = s[0];
    auto cont = [&](int i) { return (s[i] & 0xC0) == 0x80; };
    std::uint32_t cp = 0xFFFD;
    int len = 1;
    if (c < 0x80) {
        cp = c;
    } else if ((c & 0xE0) == 0xC0 && cont(1)) {
        cp = ((c & 0x1Fu) << 6) | (s[1] & 0x3Fu);
        len = 2;
        // Overlong forms are refused but consumed whole: C0 80 gives one U+FFFD, not a zero.
        if (cp < 0x80) cp = 0xFFFD;
    } else if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        cp = ((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
        len = 3;
        // Surrogate halves are not characters, so they are replaced like overlong forms.
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        cp = ((c & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
        len = 4;
        if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    p += len;
    return cp;
}

Font::Font() : mInfo(std::make_unique<Info>()) {}

Font::~Font() = default;

bool Font::Init(const void* data, int size) {
    if (!data || size < 12) return false;
    mData.assign(static_cast<const unsigned char*>(data),
                 static_cast<const unsigned char*>(data) + size);
    // Picks the first font of a collection; a plain font file gives 0, and unrecognised data a
    // negative offset.
    const int offset = stbtt_GetFontOffsetForIndex(mData.data(), 0);
    if (offset < 0 || offset >= size) return false;
    if (!stbtt_InitFont(&mInfo->font, mData.data(), offset)) return false;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&mInfo->font, &ascent, &descent, &lineGap);
    // Scale divides by this difference, so it has to be positive.
    if (ascent - descent <= 0) return false;
    mAscent = ascent;
    mDescent = descent;
    // One pixel is enough, because this canvas only assembles paths and is never painted.
    mScratchSurface = engine::Surface::Create(engine::Surface::Format::A8, 1, 1);
    if (!mScratchSurface) return false;
    mScratch = std::make_unique<engine::Canvas>(*mScratchSurface);
    return true;
}

// A code point the font lacks maps to glyph 0, the missing-glyph shape, and that answer is cached
// too.
int Font::GlyphIndex(std::uint32_t codepoint) {
    auto it = mGlyphIndex.find(codepoint);
    if (it != mGlyphIndex.end()) return it->second;
    const int index = stbtt_FindGlyphIndex(&mInfo->font, static_cast<int>(codepoint));
    mGlyphIndex.emplace(codepoint, index);
    return index;
}

// The returned reference survives later insertions, since an unordered_map does not move its
// elements when it rehashes.
Font::Glyph& Font::GetGlyph(int index) {
    auto it = mGlyphs.find(index);
    if (it != mGlyphs.end()) return it->second;
    Glyph glyph;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&mInfo->font, index, &advance, &lsb);
    glyph.advance = advance;

    stbtt_vertex* verts = nullptr;
    const int n = stbtt_GetGlyphShape(&mInfo->font, index, &verts);
    mScratch->NewPath();
    double px = 0, py = 0;
    bool open = false;
    for (int i = 0; i < n; ++i) {
        const stbtt_vertex& v = verts[i];
        const double x = v.x, y = v.y;
        switch (v.type) {
        case STBTT_vmove:
            // Outline data has no explicit close, so a contour is closed when the next begins, and
            // the last one after the loop.
            if (open) mScratch->ClosePath();
            mScratch->MoveTo(x, y);
            open = true;
            break;
        case STBTT_vline:
            mScratch->LineTo(x, y);
            break;
        case STBTT_vcurve: {
            // Quadratic to cubic: control points two thirds of the way to the
            // quadratic control point.
            const double cx = v.cx, cy = v.cy;
            // Needs px, py to be the end of the previous segment. From (0,0) through (30,60) to
            // (60,0) the controls become (20,40) and (40,40).
            mScratch->CurveTo(px + 2.0 / 3.0 * (cx - px), py + 2.0 / 3.0 * (cy - py),
                              x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y), x, y);
            break;
        }
        case STBTT_vcubic:
            mScratch->CurveTo(v.cx, v.cy, v.cx1, v.cy1, x, y);
            break;
        default:
            break;
        }
        px = x;
        py = y;
    }
    if (open) mScratch->ClosePath();
    if (verts) stbtt_FreeShape(&mInfo->font, verts);
    glyph.path = mScratch->CopyPath();
    mScratch->NewPath();
    return mGlyphs.emplace(index, std::move(glyph)).first->second;
}

int Font::Kern(int left, int right) {
    // The order of the pair matters, so left takes the high half: 1 then 2 gives
    // 0x0000000100000002. Going through uint32_t first keeps a sign from spreading into the other
    // half.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(left)) << 32) |
                              static_cast<std::uint32_t>(right);
    auto it = mKerning.find(key);
    if (it != mKerning.end()) return it->second;
    const int kern = stbtt_GetGlyphKernAdvance(&mInfo->font, left, right);
    mKerning.emplace(key, kern);
    return kern;
}

// Sums whole font units and scales once at the end, so rounding does not build up along the text.
// Null or empty text measures 0.
float Font::MeasureWidth(const char* utf8, float size) {
    if (!utf8) return 0.f;
    long units = 0;
    int prev = -1;
    for (const char* p = utf8; *p;) {
        const int g = GlyphIndex(NextCodepoint(p));
        if (prev >= 0) units += Kern(prev, g);
        units += GetGlyph(g).advance;
        prev = g;
    }
    return static_cast<float>(units) * Scale(size);
}

void Font::AppendText(engine::Canvas* cr, const char* utf8, float size, double x, double baseline) {
    if (!utf8 || !*utf8) return;
    const double s = Scale(size);
    const engine::Matrix user = cr->GetMatrix();
    long units = 0;
    int prev = -1;
    for (const char* p = utf8; *p;) {
        const int g = GlyphIndex(NextCodepoint(p));
        if (prev >= 0) units += Kern(prev, g);
        Glyph& glyph = GetGlyph(g);
        const double pen = x + static_cast<double>(units) * s;
        if (std::fabs(pen) > kMaxCoordinate) break; // the rest is beyond any window
        if (!glyph.path.Empty()) {
            // Font outlines have y pointing up, hence the negative scale: at s = 0.02 and baseline
            // 50, a point 700 units high lands at y = 36. The glyph is placed first, then the
            // caller's matrix applies.
            const engine::Matrix place{s, 0, 0, -s, pen, baseline};
            cr->SetMatrix(place.Then(user));
            cr->AppendPath(glyph.path);
        }
        // Added even when the outline is empty, so spaces still move the pen.
        units += glyph.advance;
        prev = g;
    }
    cr->SetMatrix(user);
}

namespace {
constexpr size_t kMaxTextRuns = 512;
constexpr int kSubpixelSteps = 4;
constexpr int kMaxRunMaskSide = 4096;
} // namespace

TextRunCache::~TextRunCache() = default;

// The index holds iterators into the list, so the two must be emptied together.
void TextRunCache::Clear() {
    mRuns.clear();
    mIndex.clear();
}

// A hit moves the run to the front. splice relinks the node without invalidating iterators, so the
// index stays correct.
TextRunCache::Run* TextRunCache::Find(const std::string& key) {
    auto it = mIndex.find(key);
    if (it == mIndex.end()) return nullptr;
    mRuns.splice(mRuns.begin(), mRuns, it->second);
    return &*it->second;
}

bool TextRunCache::Fill(engine::Canvas* cr, Font& font, const char* utf8, float size, double x,
                        double baseline) {
    const engine::Matrix m = cr->GetMatrix();
    // A mask holds upright pixels at one scale, so rotation, skew, mirroring or unequal scales are
    // left to the caller.
    if (m.xy != 0.0 || m.yx != 0.0 || m.xx != m.yy || m.xx <= 0.0) return false;
    const double k = m.xx;
    double px = x, py = baseline;
    cr->UserToDevice(px, py);
    // Splits the pen into a whole pixel and a quarter step. 10.3 becomes pixel 10, step 1; 10.9
    // rounds to step 4, which carries over to pixel 11, step 0.
    double ix = std::floor(px), iy = std::floor(py);
    int fx = static_cast<int>(std::lround((px - ix) * kSubpixelSteps));
    int fy = static_cast<int>(std::lround((py - iy) * kSubpixelSteps));
    if (fx == kSubpixelSteps) fx = 0, ix += 1;
    if (fy == kSubpixelSteps) fy = 0, iy += 1;

    std::string& key = mKey;
    key.clear();
    // The font is identified by its address, so runs must be cleared before another font can take
    // that address. The fixed-size fields precede the text, so different runs cannot yield the
    // same bytes.
    key.append(reinterpret_cast<const char*>(&font), sizeof(Font*));
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(reinterpret_cast<const char*>(&k), sizeof k);
    key.push_back(static_cast<char>(fx));
    key.push_back(static_cast<char>(fy));
    key.append(utf8);

    Run* run = Find(key);
    if (!run) {
        if (!mScratch) {
            mScratchSurface = engine::Surface::Create(engine::Surface::Format::A8, 1, 1);
            if (!mScratchSurface) return false;
            mScratch = std::make_unique<engine::Canvas>(*mScratchSurface);
        }
        const double ox = static_cast<double>(fx) / kSubpixelSteps;
        const double oy = static_cast<double>(fy) / kSubpixelSteps;
        // The scratch canvas still has the previous run's matrix, so it is reset first.
        mScratch->Identity();
        mScratch->Translate(ox, oy);
        mScratch->Scale(k, k);
        mScratch->NewPath();
        font.AppendText(mScratch.get(), utf8, size, 0.0, 0.0);
        double x1, y1, x2, y2;
        mScratch->FillExtents(x1, y1, x2, y2);
        mScratch->NewPath();
        Run r;
        r.key = key;
        // Extents are scaled to pixels and widened by one on each side for antialiased edges. With
        // k = 2, ox = 0.25, x1 = 0.5 and x2 = 10.2, the offset is 1 - 1 = 0 and the width 21 + 1 -
        // 0 = 22.
        r.offsetX = SaturatedInt(std::floor(x1 * k + ox)) - 1;
        r.offsetY = SaturatedInt(std::floor(y1 * k + oy)) - 1;
        const int w = std::max(1, SaturatedInt(std::ceil(x2 * k + ox)) + 1 - r.offsetX);
        const int h = std::max(1, SaturatedInt(std::ceil(y2 * k + oy)) + 1 - r.offsetY);
        // A run larger than a screen is drawn as paths: they are clipped, a
        // mask of it would take its whole size in memory.
        if (w > kMaxRunMaskSide || h > kMaxRunMaskSide) return false;
        r.mask = engine::Surface::Create(engine::Surface::Format::A8, w, h);
        if (!r.mask) return false;
        {
            engine::Canvas mc(*r.mask);
            // Shifts the run so that the mask's corner falls on its pixel (0, 0).
            mc.Translate(ox - r.offsetX, oy - r.offsetY);
            mc.Scale(k, k);
            font.AppendText(&mc, utf8, size, 0.0, 0.0);
            mc.SetFillRule(engine::FillRule::Winding);
            mc.Fill();
        }
        mRuns.push_front(std::move(r));
        mIndex[mRuns.front().key] = mRuns.begin();
        // The new run is at the front, so the one dropped is the least recently used. Its index
        // entry goes first, because the key is read from the list node.
        if (mRuns.size() > kMaxTextRuns) {
            mIndex.erase(mRuns.back().key);
            mRuns.pop_back();
        }
        run = &mRuns.front();
    }
    // With the identity matrix and whole-pixel offsets, mask pixels land one to one on device
    // pixels without resampling.
    cr->Identity();
    cr->MaskSurface(*run->mask, ix + run->offsetX, iy + run->offsetY);
    cr->SetMatrix(m);
    return true;
}

FontCache::FontCache() : mFallback(std::make_unique<Font>()) {
    const ::orvat::resources::EmbeddedFont f = ::orvat::resources::ManropeRegularTabular();
    mFallback->Init(f.data, static_cast<int>(f.size));
}

// Bytes that fail to load also remove any font already under id, so Get then returns the fallback.
// Either way, a reference obtained earlier for that id is no longer valid.
bool FontCache::Load(const std::string& id, const void* data, int size) {
    auto font = std::make_unique<Font>();
    if (!font->Init(data, size)) {
        mFonts.erase(id);
        return false;
    }
    mFonts[id] = std::move(font);
    return true;
}

Font& FontCache::Get(const std::string& id) {
    auto it = mFonts.find(id);
    return it != mFonts.end() ? *it->second : *mFallback;
}

} // namespace iplug::igraphics
