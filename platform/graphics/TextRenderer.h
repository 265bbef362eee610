#pragma once
// Private to platform/graphics: TrueType fonts read with stb_truetype, laid out
// with the font's kerning and drawn as paths of the glyph outlines on the
// engine's canvas, so glyph shapes and metrics are the same on every engine.
// A font's size is the pixel height from its ascent to its descent.

#include "platform/graphics/Canvas.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace iplug::igraphics {

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Copies the bytes. False when they are not a usable TrueType font.
    bool Init(const void* data, int size);

    // Font units to pixels for a font size.
    float Scale(float size) const { return size / static_cast<float>(mAscent - mDescent); }
    int Ascent() const { return mAscent; }   // font units, above the baseline
    int Descent() const { return mDescent; } // font units, negative below it

    // Advance width of the UTF-8 text at a size, kerning included.
    float MeasureWidth(const char* utf8, float size);
    // Appends the outlines of the text to cr's path, pen starting at (x, baseline)
    // in user space.
    void AppendText(engine::Canvas* cr, const char* utf8, float size, double x, double baseline);

private:
    struct Glyph {
        int advance = 0;
        engine::Path path;
    };
    int GlyphIndex(std::uint32_t codepoint);
    Glyph& GetGlyph(int index);
    int Kern(int left, int right);

    struct Info;
    std::unique_ptr<Info> mInfo;
    std::vector<unsigned char> mData;
    int mAscent = 1, mDescent = 0;
    std::unordered_map<std::uint32_t, int> mGlyphIndex;
    std::unordered_map<int, Glyph> mGlyphs;
    std::unordered_map<std::uint64_t, int> mKerning;
    std::unique_ptr<engine::Surface> mScratchSurface;
    std::unique_ptr<engine::Canvas> mScratch; // builds glyph paths
};

// The fonts of a context by ID, and the fallback every lookup can return.
class FontCache {
public:
    FontCache();
    bool Load(const std::string& id, const void* data, int size);
    // The font registered under id, else the built-in fallback.
    Font& Get(const std::string& id);

private:
    std::map<std::string, std::unique_ptr<Font>> mFonts;
    std::unique_ptr<Font> mFallback;
};

// Coverage masks of whole text runs at the pixel size they are drawn, so a label
// that redraws costs one mask operation. Keyed by font, size, draw scale, text
// and the pen's position within its pixel (in quarter pixels).
class TextRunCache {
public:
    ~TextRunCache();
    // Fills the text at (x, baseline) in user space with cr's current source.
    // False when cr's matrix is not a plain scale and offset (then draw paths).
    bool Fill(engine::Canvas* cr, Font& font, const char* utf8, float size, double x,
              double baseline);
    void Clear();

private:
    struct Run {
        std::string key;
        std::unique_ptr<engine::Surface> mask;
        int offsetX = 0, offsetY = 0; // mask corner relative to the pen's pixel
    };
    Run* Find(const std::string& key);
    std::list<Run> mRuns; // most recent first
    std::unordered_map<std::string, std::list<Run>::iterator> mIndex;
    std::string mKey; // the key of the run being looked up, reused so that a hit allocates nothing
    std::unique_ptr<engine::Surface> mScratchSurface;
    std::unique_ptr<engine::Canvas> mScratch;
};

// Next code point of a UTF-8 string; malformed bytes give U+FFFD.
std::uint32_t NextCodepoint(const char*& p);

} // namespace iplug::igraphics
