// The tiny-skia engine behind Canvas. tiny-skia draws stateless calls (a path,
// a paint, a transform, a clip mask), so the drawing state lives here: the
// path is kept in device space as it is built, the clip as a union of device
// rectangles (plus any other paths it was narrowed to), and each fill, stroke
// or paint hands tiny-skia the finished call through the C glue.
//
// Pixels: tiny-skia's buffers are premultiplied R, G, B, A bytes; the layer's
// surfaces are premultiplied ARGB words in native (little-endian) order, whose
// bytes are B, G, R, A. Compositing treats the colour channels alike, so every
// colour goes to tiny-skia with red and blue exchanged and the buffers are
// then exactly the layer's ARGB32 words, with no conversion on read-back.

#include "platform/graphics/Canvas.h"

#include "orvat_tiny_skia.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace iplug::igraphics::engine {

static_assert(sizeof(float) == 4, "tiny-skia takes 32-bit floats");

namespace {
// Beyond this a surface is refused (its bytes would not fit tiny-skia's sizes).
constexpr int kMaxSurfaceSide = 32767;
constexpr double kPi = 3.14159265358979323846;

bool LittleEndian() {
    const std::uint32_t one = 1;
    unsigned char b;
    std::memcpy(&b, &one, 1);
    return b == 1;
}

struct RectD {
    double l, t, r, b;
    bool Empty() const { return !(r > l && b > t); }
};

RectD Intersect(const RectD& a, const RectD& b) {
    return {std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
}

// Source-over of one premultiplied pixel (4 bytes, any channel order) onto
// another, each channel d = s + d·(255 − sα)/255 rounded, two channels a word.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t keep = 255u - (s >> 24);
    std::uint32_t rb = (d & 0x00ff00ffu) * keep + 0x00800080u;
    std::uint32_t ag = ((d >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return s + (rb | ag);
}

// A premultiplied pixel scaled by w/255, rounded.
inline std::uint32_t Scaled(std::uint32_t s, std::uint32_t w) {
    std::uint32_t rb = (s & 0x00ff00ffu) * w + 0x00800080u;
    std::uint32_t ag = ((s >> 8) & 0x00ff00ffu) * w + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// Share of pixel i that [lo, hi) covers.
inline double Share(int i, double lo, double hi) {
    return std::clamp(std::min(hi, i + 1.0) - std::max(lo, double(i)), 0.0, 1.0);
}

OtsTransform ToOts(const Matrix& m) {
    return {float(m.xx), float(m.yx), float(m.xy), float(m.yy), float(m.x0), float(m.y0)};
}

constexpr OtsTransform kIdentity{1, 0, 0, 1, 0, 0};

int32_t ToOts(Operator op) {
    switch (op) {
    case Operator::Clear:
        return OTS_CLEAR;
    case Operator::Source:
        return OTS_SOURCE;
    case Operator::In:
        return OTS_SOURCE_IN;
    case Operator::Out:
        return OTS_SOURCE_OUT;
    case Operator::Atop:
        return OTS_SOURCE_ATOP;
    case Operator::DestOver:
        return OTS_DESTINATION_OVER;
    case Operator::DestIn:
        return OTS_DESTINATION_IN;
    case Operator::DestOut:
        return OTS_DESTINATION_OUT;
    case Operator::DestAtop:
        return OTS_DESTINATION_ATOP;
    case Operator::Xor:
        return OTS_XOR;
    case Operator::Add:
        return OTS_PLUS;
    default:
        return OTS_SOURCE_OVER;
    }
}
} // namespace

// ---- pieces of state ----

// A path as tiny-skia takes it, with the current point the way the canvas
// model defines it.
struct PathData {
    std::vector<std::uint8_t> verbs;
    std::vector<float> points;
    bool hasCurrent = false;
    double cx = 0, cy = 0;         // current point, device space
    double startX = 0, startY = 0; // start of the sub-path
    bool moveBeforeNext = false;   // after a close: the next piece starts at the start

    void Clear() {
        verbs.clear();
        points.clear();
        hasCurrent = false;
        moveBeforeNext = false;
    }
    void Move(double x, double y) {
        // A move right after a move replaces it.
        if (!verbs.empty() && verbs.back() == OTS_MOVE) {
            points[points.size() - 2] = float(x);
            points[points.size() - 1] = float(y);
        } else {
            verbs.push_back(OTS_MOVE);
            points.push_back(float(x));
            points.push_back(float(y));
        }
        hasCurrent = true;
        moveBeforeNext = false;
        cx = startX = x;
        cy = startY = y;
    }
    void StartPiece() {
        if (moveBeforeNext) Move(startX, startY);
    }
    void Line(double x, double y) {
        StartPiece();
        verbs.push_back(OTS_LINE);
        points.push_back(float(x));
        points.push_back(float(y));
        cx = x;
        cy = y;
    }
    // Curves become lines within a tenth of a device pixel, as they do in the
    // other engine, so that a curve and the lines along it shade alike.
    void Cubic(double x1, double y1, double x2, double y2, double x3, double y3) {
        StartPiece();
        const double x0 = cx, y0 = cy;
        const double ax = x0 - 2 * x1 + x2, ay = y0 - 2 * y1 + y2;
        const double bx = x1 - 2 * x2 + x3, by = y1 - 2 * y2 + y3;
        const double bend = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
        constexpr double kTolerance = 0.1;
        constexpr int kMaxLines = 256;
        const double want = std::ceil(std::sqrt(0.75 * bend / kTolerance));
        const int n = want >= 1.0 ? int(std::min<double>(want, kMaxLines)) : 1;
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1.0 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            verbs.push_back(OTS_LINE);
            points.push_back(float(a * x0 + b * x1 + c * x2 + d * x3));
            points.push_back(float(a * y0 + b * y1 + c * y2 + d * y3));
        }
        cx = x3;
        cy = y3;
    }
    void Close() {
        if (!hasCurrent || moveBeforeNext) return;
        verbs.push_back(OTS_CLOSE);
        moveBeforeNext = true;
        cx = startX;
        cy = startY;
    }
    bool Drawable() const { return verbs.size() > 1; }
    // How far a stroke reaches beyond the path, in half line widths: one for
    // round and bevel joins, √2 for square caps, and for miter joins the
    // longest miter of the path's corners below the limit (a sharper one is
    // bevelled). miterLimit 0: no miter joins.
    double StrokeReach(double miterLimit, bool squareCaps) const {
        double reach = squareCaps ? 1.4143 : 1.0;
        if (!(miterLimit > 1.0)) return reach;
        size_t p = 0;
        double sx = 0, sy = 0, lx = 0, ly = 0;     // sub-path start, last point
        double fdx = 0, fdy = 0, pdx = 0, pdy = 0; // first and last direction
        bool haveFirst = false;
        auto corner = [&](double ax, double ay, double bx, double by) {
            const double cosine = ax * bx + ay * by; // of the turn between the directions
            const double half = std::sqrt(std::max(0.0, (1.0 - cosine) * 0.5));
            if (half > 0.0 && 1.0 / half <= miterLimit) reach = std::max(reach, 1.0 / half);
        };
        auto segment = [&](double x, double y) {
            double dx = x - lx, dy = y - ly;
            const double len = std::sqrt(dx * dx + dy * dy);
            if (!(len > 1e-9)) return;
            dx /= len, dy /= len;
            if (haveFirst)
                corner(-pdx, -pdy, dx, dy);
            else
                fdx = dx, fdy = dy, haveFirst = true;
            pdx = dx, pdy = dy;
            lx = x, ly = y;
        };
        for (std::uint8_t v : verbs) {
            if (v == OTS_MOVE) {
                sx = lx = points[p], sy = ly = points[p + 1];
                haveFirst = false;
                p += 2;
            } else if (v == OTS_LINE) {
                segment(points[p], points[p + 1]);
                p += 2;
            } else if (v == OTS_CUBIC) { // not made here (curves are flattened); be safe
                return std::max(reach, miterLimit);
            } else if (v == OTS_CLOSE) {
                segment(sx, sy);
                if (haveFirst) corner(-pdx, -pdy, fdx, fdy);
                haveFirst = false;
            }
        }
        return reach;
    }
    OtsPath View() const { return {verbs.data(), verbs.size(), points.data(), points.size()}; }
    bool Bounds(RectD& out) const {
        if (points.empty()) return false;
        float l = points[0], t = points[1], r = l, b = t;
        for (size_t i = 2; i + 1 < points.size(); i += 2) {
            l = std::min(l, points[i]), r = std::max(r, points[i]);
            t = std::min(t, points[i + 1]), b = std::max(b, points[i + 1]);
        }
        out = {l, t, r, b};
        return true;
    }
    // The device rectangles when the path is nothing but axis-aligned
    // rectangles (each a move, three lines and a close, or four lines).
    bool AsRectangles(std::vector<RectD>& out) const {
        out.clear();
        size_t v = 0, p = 0;
        while (v < verbs.size()) {
            if (v + 4 > verbs.size() || verbs[v] != OTS_MOVE || verbs[v + 1] != OTS_LINE ||
                verbs[v + 2] != OTS_LINE || verbs[v + 3] != OTS_LINE)
                return false;
            const float* q = &points[p];
            v += 4;
            p += 8;
            if (v < verbs.size() && verbs[v] == OTS_LINE) { // back to the start
                if (points[p] != q[0] || points[p + 1] != q[1]) return false;
                ++v;
                p += 2;
            }
            if (v < verbs.size() && verbs[v] == OTS_CLOSE) ++v;
            const bool acrossFirst = q[1] == q[3] && q[2] == q[4] && q[5] == q[7] && q[6] == q[0];
            const bool downFirst = q[0] == q[2] && q[3] == q[5] && q[4] == q[6] && q[7] == q[1];
            if (!acrossFirst && !downFirst) return false;
            const RectD r{std::min(q[0], q[4]), std::min(q[1], q[5]), std::max(q[0], q[4]),
                          std::max(q[1], q[5])};
            if (!r.Empty()) out.push_back(r);
        }
        return true;
    }
};

struct Path::Impl {
    PathData data; // user space
};

struct Surface::Impl {
    Format format = Format::ARGB32;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int Stride() const { return format == Format::A8 ? width : width * 4; }
};

namespace {
// A source paint as the state keeps it.
struct Source {
    enum class Kind { Solid, Gradient, Image } kind = Kind::Solid;
    double rgba[4] = {0, 0, 0, 1};
    Gradient gradient;
    Matrix toDevice; // gradient or image space to device space
    const Surface* image = nullptr;
    bool bilinear = false;
    double alpha = 1.0;
};

struct ClipState {
    bool all = true;             // no clip at all
    std::vector<RectD> rects;    // device space, a union (when not all)
    std::vector<PathData> paths; // device space, every one narrows the rectangles
    unsigned id = 0;             // 0: no clip; otherwise unique to this clip
};

struct State {
    Matrix m;
    Source source;
    Operator op = Operator::Over;
    FillRule rule = FillRule::Winding;
    double lineWidth = 2.0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 10.0;
    std::vector<double> dashes;
    double dashOffset = 0;
    ClipState clip;
};

// A stack whose slots stay when popped, so that a push copies into a buffer
// that already has its capacity: nothing is allocated once warm.
template <typename T> class SlotStack {
public:
    void Push(const T& v) {
        if (mDepth == mSlots.size())
            mSlots.push_back(v);
        else
            mSlots[mDepth] = v;
        ++mDepth;
    }
    // The top into `into` (a copy keeps each buffer's capacity where it is);
    // nothing when empty.
    void Pop(T& into) {
        if (mDepth > 0) into = mSlots[--mDepth];
    }
    void Clear() { mDepth = 0; }

private:
    std::vector<T> mSlots;
    size_t mDepth = 0;
};
} // namespace

struct Canvas::Impl {
    Surface* target = nullptr;
    State state;
    SlotStack<State> saved;
    PathData path;
    SlotStack<PathData> kept;
    OtsClip* mask = nullptr;
    unsigned maskId = 0;         // the clip the mask holds
    OtsClip* bandMask = nullptr; // the clip over some rows only, see MaskedBand
    unsigned bandMaskId = 0;
    int bandTop = 0, bandBottom = 0;
    unsigned nextClipId = 1;
    // Scratch, kept across calls.
    std::vector<OtsStop> stops;
    std::vector<RectD> rects, narrowed;
    PathData scratchPath;
    std::vector<std::uint8_t> scratchPixels;
    std::vector<float> dashes;
    std::vector<unsigned> columns;

    ~Impl() {
        if (mask) ots_clip_free(mask);
        if (bandMask) ots_clip_free(bandMask);
    }

    std::uint8_t* Pixels() { return target->GetImpl().pixels.data(); }
    std::uint32_t W() const { return std::uint32_t(target->Width()); }
    std::uint32_t H() const { return std::uint32_t(target->Height()); }

    void Reset(Surface& s) {
        target = &s;
        state.m = Matrix();
        // Field by field: the buffers keep their capacity for the next use.
        Source& src = state.source;
        src.kind = Source::Kind::Solid;
        src.rgba[0] = src.rgba[1] = src.rgba[2] = 0;
        src.rgba[3] = 1;
        src.gradient.stops.clear();
        src.toDevice = Matrix();
        src.image = nullptr;
        src.bilinear = false;
        src.alpha = 1.0;
        state.op = Operator::Over;
        state.rule = FillRule::Winding;
        state.lineWidth = 2.0;
        state.cap = LineCap::Butt;
        state.join = LineJoin::Miter;
        state.miterLimit = 10.0;
        state.dashes.clear();
        state.dashOffset = 0;
        state.clip.all = true;
        state.clip.rects.clear();
        state.clip.paths.clear();
        state.clip.id = 0;
        saved.Clear();
        kept.Clear();
        path.Clear();
        maskId = 0;
        bandMaskId = 0;
    }

    void Device(double& x, double& y) const { state.m.Apply(x, y); }

    // The clip mask for the current clip, built when it changed.
    const OtsClip* Mask() {
        if (!mask) mask = ots_clip_new();
        if (!mask) return nullptr;
        if (maskId == state.clip.id) return mask;
        PathData& p = scratchPath;
        p.Clear();
        for (const RectD& r : state.clip.rects) {
            p.Move(r.l, r.t);
            p.Line(r.r, r.t);
            p.Line(r.r, r.b);
            p.Line(r.l, r.b);
            p.Close();
        }
        if (state.clip.all) {
            p.Move(0, 0);
            p.Line(W(), 0);
            p.Line(W(), H());
            p.Line(0, H());
            p.Close();
        }
        const OtsPath view = p.View();
        ots_clip_set_path(mask, W(), H(), &view, 0);
        for (const PathData& extra : state.clip.paths) {
            const OtsPath e = extra.View();
            ots_clip_intersect_path(mask, &e, 0);
        }
        maskId = state.clip.id;
        return mask;
    }

    // The rows of the target that a masked draw with these device bounds can
    // touch, and the clip's mask over just those rows: a mask costs its area,
    // so a draw that a small clip cuts pays for a band, not for the window.
    struct Band {
        std::uint8_t* pixels;
        std::uint32_t height;
        double top;
        const OtsClip* clip;
    };
    bool MaskedBand(const RectD& bounds, Band& band) {
        const ClipState& c = state.clip;
        RectD u{0, 0, double(W()), double(H())};
        if (!c.all) {
            u = {1e300, 1e300, -1e300, -1e300};
            for (const RectD& r : c.rects)
                u = {std::min(u.l, r.l), std::min(u.t, r.t), std::max(u.r, r.r),
                     std::max(u.b, r.b)};
        }
        // Two rows more each way: tiny-skia's hairlines draw nothing on a
        // band's very edge rows; the mask keeps the extra rows clipped.
        const int y0 = int(std::max({std::floor(bounds.t), std::floor(u.t), 2.0}) - 2.0);
        const int y1 = int(std::min({std::ceil(bounds.b) + 3, std::ceil(u.b) + 2, double(H())}));
        if (y1 <= y0) return false;
        if (!bandMask) bandMask = ots_clip_new();
        if (!bandMask) return false;
        if (bandMaskId != c.id || bandTop != y0 || bandBottom != y1) {
            PathData& p = scratchPath;
            p.Clear();
            auto rect = [&](double l, double t, double r, double b) {
                p.Move(l, t - y0);
                p.Line(r, t - y0);
                p.Line(r, b - y0);
                p.Line(l, b - y0);
                p.Close();
            };
            if (c.all)
                rect(0, y0, W(), y1);
            else
                for (const RectD& r : c.rects) rect(r.l, r.t, r.r, r.b);
            const OtsPath view = p.View();
            ots_clip_set_path(bandMask, W(), std::uint32_t(y1 - y0), &view, 0);
            for (const PathData& extra : c.paths) {
                PathData& moved = scratchPath;
                moved.verbs = extra.verbs;
                moved.points = extra.points;
                for (size_t i = 1; i < moved.points.size(); i += 2) moved.points[i] -= float(y0);
                const OtsPath e = moved.View();
                ots_clip_intersect_path(bandMask, &e, 0);
            }
            bandMaskId = c.id, bandTop = y0, bandBottom = y1;
        }
        band = {Pixels() + size_t(y0) * W() * 4, std::uint32_t(y1 - y0), double(y0), bandMask};
        return true;
    }

    // What a drawing whose device bounds are these needs of the clip: false
    // when it shows nowhere; needsMask when the clip cuts it. A shape inside
    // a rectangle of the clip is left whole, so that its anti-aliased edge is
    // its own (as the exact intersection is).
    bool ClipFor(RectD bounds, bool& needsMask) {
        needsMask = false;
        if (!(bounds.r >= bounds.l && bounds.b >= bounds.t)) return false; // NaN
        const RectD pixels{std::floor(bounds.l), std::floor(bounds.t), std::ceil(bounds.r) + 1,
                           std::ceil(bounds.b) + 1};
        if (Intersect(pixels, {0, 0, double(W()), double(H())}).Empty()) return false;
        const ClipState& c = state.clip;
        if (c.all && c.paths.empty()) return true;
        if (!c.all) {
            bool touches = false;
            for (const RectD& r : c.rects) {
                if (Intersect(r, pixels).Empty()) continue;
                touches = true;
                if (c.paths.empty() && bounds.l >= r.l && bounds.t >= r.t && bounds.r <= r.r &&
                    bounds.b <= r.b)
                    return true;
            }
            if (!touches) return false;
        }
        needsMask = true;
        return true;
    }
    bool ClipFor(const RectD& bounds, const OtsClip*& maskOut) {
        bool needsMask = false;
        maskOut = nullptr;
        if (!ClipFor(bounds, needsMask)) return false;
        if (needsMask) maskOut = Mask();
        return true;
    }

    // The paint of the current source; stops go to the scratch list.
    OtsPaint MakePaint(double alpha, const Matrix* toPathSpace) {
        const Source& s = state.source;
        OtsPaint p{};
        p.blend = ToOts(state.op);
        p.anti_alias = 1;
        p.opacity = 1.f;
        Matrix shader = s.toDevice;
        if (toPathSpace) shader = shader.Then(*toPathSpace);
        p.shader = ToOts(shader);
        switch (s.kind) {
        case Source::Kind::Solid:
            p.kind = OTS_SOLID;
            p.color[0] = float(s.rgba[2]); // red and blue exchanged, see the top
            p.color[1] = float(s.rgba[1]);
            p.color[2] = float(s.rgba[0]);
            p.color[3] = float(s.rgba[3] * alpha);
            break;
        case Source::Kind::Gradient: {
            const Gradient& g = s.gradient;
            p.kind = g.kind == Gradient::Kind::Linear ? OTS_LINEAR : OTS_RADIAL;
            p.x1 = float(g.kind == Gradient::Kind::Linear ? g.x1 : g.cx);
            p.y1 = float(g.kind == Gradient::Kind::Linear ? g.y1 : g.cy);
            p.x2 = float(g.x2);
            p.y2 = float(g.y2);
            p.radius = float(g.radius);
            stops.clear();
            for (const ColorStop& c : g.stops)
                stops.push_back(
                    {float(c.offset), float(c.b), float(c.g), float(c.r), float(c.a * alpha)});
            p.stops = stops.data();
            p.stop_count = stops.size();
            break;
        }
        case Source::Kind::Image: {
            const Surface::Impl& img = s.image->GetImpl();
            p.kind = OTS_IMAGE;
            p.image = img.pixels.data();
            p.image_width = std::uint32_t(img.width);
            p.image_height = std::uint32_t(img.height);
            p.image_filter = s.bilinear ? OTS_BILINEAR : OTS_NEAREST;
            p.opacity = float(s.alpha * alpha);
            break;
        }
        }
        return p;
    }

    bool ImageSourceUsable() const {
        const Source& s = state.source;
        return s.kind != Source::Kind::Image ||
               (s.image && s.image->GetFormat() == Surface::Format::ARGB32);
    }

    // Runs a draw on an A8 target: into RGBA scratch pixels carrying its
    // coverage as alpha, then back.
    template <typename Draw> void OnCoverage(Draw&& draw) {
        Surface::Impl& t = target->GetImpl();
        const size_t n = size_t(t.width) * size_t(t.height);
        scratchPixels.assign(n * 4, 0);
        for (size_t i = 0; i < n; ++i) scratchPixels[i * 4 + 3] = t.pixels[i];
        draw(scratchPixels.data());
        for (size_t i = 0; i < n; ++i) t.pixels[i] = scratchPixels[i * 4 + 3];
    }

    void FillPath(const PathData& p) {
        if (!p.Drawable() || !ImageSourceUsable()) return;
        RectD bounds;
        if (!p.Bounds(bounds)) return;
        bool needsMask = false;
        if (!ClipFor(bounds, needsMask)) return;
        const bool rectangle = p.AsRectangles(rects) && rects.size() == 1;
        if (rectangle && target->GetFormat() == Surface::Format::ARGB32) {
            // A rectangle cut by a clip of rectangles is their overlaps: drawn
            // as such, it needs no mask (a background, or a shadow that
            // reaches its control's edge).
            const RectD shape = rects[0];
            if (!needsMask) {
                FillDeviceRectUnclipped(shape);
                return;
            }
            if (state.clip.paths.empty() && !state.clip.all) {
                for (const RectD& c : state.clip.rects)
                    FillDeviceRectUnclipped(Intersect(c, shape));
                return;
            }
        }
        const OtsPaint paint = MakePaint(1.0, nullptr);
        const OtsPath view = p.View();
        const int32_t evenOdd = state.rule == FillRule::EvenOdd ? 1 : 0;
        if (needsMask && target->GetFormat() == Surface::Format::ARGB32) {
            Band band;
            if (!MaskedBand(bounds, band)) return;
            const OtsTransform up = ToOts(Matrix::Translation(0, -band.top));
            ots_fill_path(band.pixels, W(), band.height, &view, evenOdd, &paint, &up, band.clip);
            return;
        }
        const OtsClip* clip = needsMask ? Mask() : nullptr;
        if (target->GetFormat() == Surface::Format::A8) {
            OnCoverage([&](std::uint8_t* px) {
                ots_fill_path(px, W(), H(), &view, evenOdd, &paint, &kIdentity, clip);
            });
            return;
        }
        ots_fill_path(Pixels(), W(), H(), &view, evenOdd, &paint, &kIdentity, clip);
    }

    void StrokePath(const PathData& p) {
        if (p.verbs.empty() || !ImageSourceUsable() ||
            target->GetFormat() != Surface::Format::ARGB32)
            return;
        const Matrix& m = state.m;
        const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
        if (!(state.lineWidth > 0.0) || !(scale > 0.0)) return; // a zero width draws nothing
        RectD bounds;
        if (!p.Bounds(bounds)) return;
        const double reach = 0.5 * state.lineWidth * scale *
                             p.StrokeReach(state.join == LineJoin::Miter ? state.miterLimit : 0.0,
                                           state.cap == LineCap::Square);
        bounds = {bounds.l - reach, bounds.t - reach, bounds.r + reach, bounds.b + reach};
        bool needsMask = false;
        if (!ClipFor(bounds, needsMask)) return;
        Band band{Pixels(), H(), 0.0, nullptr};
        if (needsMask && !MaskedBand(bounds, band)) return;

        // Dashes: an odd list repeats once to make an even one.
        dashes.clear();
        for (double d : state.dashes) dashes.push_back(float(d));
        if (dashes.size() % 2 == 1)
            for (size_t i = 0, n = dashes.size(); i < n; ++i) dashes.push_back(dashes[i]);

        OtsStroke stroke{};
        stroke.miter_limit = float(state.miterLimit);
        stroke.cap = state.cap == LineCap::Round    ? OTS_ROUND
                     : state.cap == LineCap::Square ? OTS_SQUARE
                                                    : OTS_BUTT;
        stroke.join = state.join == LineJoin::Round   ? OTS_ROUND_JOIN
                      : state.join == LineJoin::Bevel ? OTS_BEVEL
                                                      : OTS_MITER;
        const bool similarity = m.xy == 0.0 && m.yx == 0.0 && m.xx == m.yy && m.xx > 0.0;
        if (similarity) {
            // A uniform scale commutes with stroking: stroke the device path
            // with the width and dashes scaled.
            stroke.width = float(state.lineWidth * m.xx);
            for (float& d : dashes) d = float(d * m.xx);
            stroke.dashes = dashes.data();
            stroke.dash_count = dashes.size();
            stroke.dash_offset = float(state.dashOffset * m.xx);
            const OtsPaint paint = MakePaint(1.0, nullptr);
            const OtsPath view = p.View();
            const OtsTransform up = ToOts(Matrix::Translation(0, -band.top));
            ots_stroke_path(band.pixels, W(), band.height, &view, &stroke, &paint, &up, band.clip);
            return;
        }
        // Otherwise the path goes back to user space and is stroked there.
        Matrix toUser;
        if (!m.Invert(toUser)) return;
        PathData& u = scratchPath;
        u.verbs = p.verbs;
        u.points.resize(p.points.size());
        for (size_t i = 0; i + 1 < p.points.size(); i += 2) {
            double x = p.points[i], y = p.points[i + 1];
            toUser.Apply(x, y);
            u.points[i] = float(x);
            u.points[i + 1] = float(y);
        }
        stroke.width = float(state.lineWidth);
        stroke.dashes = dashes.data();
        stroke.dash_count = dashes.size();
        stroke.dash_offset = float(state.dashOffset);
        const OtsPaint paint = MakePaint(1.0, &toUser);
        const OtsPath view = u.View();
        const OtsTransform ts = ToOts(m.Then(Matrix::Translation(0, -band.top)));
        ots_stroke_path(band.pixels, W(), band.height, &view, &stroke, &paint, &ts, band.clip);
    }

    // The source over a device rectangle that the clip does not cut: a
    // picture on whole pixels is composited here, anything else by tiny-skia.
    void FillDeviceRectUnclipped(const RectD& r) {
        if (r.Empty()) return;
        if (BlitImage(r, 1.0)) return;
        const OtsPaint paint = MakePaint(1.0, nullptr);
        ots_fill_rect(Pixels(), W(), H(), float(r.l), float(r.t), float(r.r - r.l),
                      float(r.b - r.t), &paint, nullptr);
    }

    // Source-over of an unfiltered picture placed on whole pixels (layers,
    // shadow pictures) over an axis-aligned rectangle: each pixel is
    // d = s·c + d·(1 − sα·c), c the share of the pixel that the rectangle
    // covers, with nothing to sample.
    // A filtered picture qualifies too when it lands one to one on whole
    // pixels: every sample then falls on a pixel's centre, and filtering
    // gives the pixel itself (inside the picture, where its padding does not
    // come into it).
    bool BlitImage(RectD r, double alpha) {
        const Source& s = state.source;
        const Matrix& t = s.toDevice;
        if (s.kind != Source::Kind::Image || state.op != Operator::Over ||
            target->GetFormat() != Surface::Format::ARGB32 || t.xy != 0.0 || t.yx != 0.0 ||
            !(std::fabs(t.x0) <= 1e7) || !(std::fabs(t.y0) <= 1e7))
            return false;
        const double rx = std::round(t.x0), ry = std::round(t.y0);
        constexpr double kExact = 1e-6;
        if (s.bilinear && (std::fabs(t.xx - 1.0) > kExact || std::fabs(t.yy - 1.0) > kExact ||
                           std::fabs(t.x0 - rx) > kExact || std::fabs(t.y0 - ry) > kExact))
            return t.xx > 0.0 && t.yy > 0.0 && BlitScaled(r, alpha);
        if (!s.bilinear && (t.xx != 1.0 || t.yy != 1.0 || t.x0 != rx || t.y0 != ry)) return false;
        const Surface::Impl& img = s.image->GetImpl();
        const int ox = int(rx), oy = int(ry);
        const RectD picture{double(ox), double(oy), double(ox + img.width),
                            double(oy + img.height)};
        if (s.bilinear &&
            (r.l < picture.l || r.t < picture.t || r.r > picture.r || r.b > picture.b))
            return false;
        r = Intersect(r, picture);
        r = Intersect(r, {0, 0, double(W()), double(H())});
        if (r.Empty()) return true;
        const double weight = std::clamp(s.alpha * alpha, 0.0, 1.0);
        if (weight == 0.0) return true;
        std::uint8_t* dst = Pixels();
        const int x0 = int(std::floor(r.l)), x1 = int(std::ceil(r.r));
        const int y0 = int(std::floor(r.t)), y1 = int(std::ceil(r.b));
        const double inner = weight * 255.0;
        for (int y = y0; y < y1; ++y) {
            auto* d = reinterpret_cast<std::uint32_t*>(dst + size_t(y) * W() * 4);
            const auto* p = reinterpret_cast<const std::uint32_t*>(
                img.pixels.data() + (size_t(y - oy) * size_t(img.width) - size_t(ox)) * 4);
            const double rowShare = Share(y, r.t, r.b);
            const auto rowWeight = std::uint32_t(std::lround(inner * rowShare));
            auto edge = [&](int x) {
                const auto w = std::uint32_t(std::lround(inner * rowShare * Share(x, r.l, r.r)));
                if (w) d[x] = Over(Scaled(p[x], w), d[x]);
            };
            edge(x0);
            if (x1 - 1 > x0) edge(x1 - 1);
            if (rowWeight == 0) continue;
            if (rowWeight == 255) {
                for (int x = x0 + 1; x < x1 - 1; ++x) {
                    const std::uint32_t v = p[x];
                    if (v >= 0xff000000u)
                        d[x] = v;
                    else if (v)
                        d[x] = Over(v, d[x]);
                }
            } else {
                for (int x = x0 + 1; x < x1 - 1; ++x)
                    if (p[x]) d[x] = Over(Scaled(p[x], rowWeight), d[x]);
            }
        }
        return true;
    }

    // Source-over of a bilinear picture scaled along the axes (padded with
    // its edge pixels) over an axis-aligned rectangle: the picture is sampled
    // at each pixel's centre from its four nearest pixels.
    bool BlitScaled(RectD r, double alpha) {
        const Source& s = state.source;
        const Matrix& t = s.toDevice;
        const Surface::Impl& img = s.image->GetImpl();
        r = Intersect(r, {0, 0, double(W()), double(H())});
        if (r.Empty()) return true;
        const double weight = std::clamp(s.alpha * alpha, 0.0, 1.0);
        if (weight == 0.0) return true;
        const int x0 = int(std::floor(r.l)), x1 = int(std::ceil(r.r));
        const int y0 = int(std::floor(r.t)), y1 = int(std::ceil(r.b));
        // Per column: the two picture columns and the second one's weight (of 256).
        auto taps = [](int i, double scale, double offset, int size, int& a, int& b) {
            const double u = (i + 0.5 - offset) / scale - 0.5;
            const double f = std::floor(u);
            a = std::clamp(int(f), 0, size - 1);
            b = std::clamp(int(f) + 1, 0, size - 1);
            return unsigned(std::lround((u - f) * 256.0));
        };
        columns.resize(size_t(x1 - x0) * 3);
        for (int x = x0; x < x1; ++x) {
            int a, b;
            const unsigned f = taps(x, t.xx, t.x0, img.width, a, b);
            unsigned* c = &columns[size_t(x - x0) * 3];
            c[0] = unsigned(a), c[1] = unsigned(b), c[2] = f;
        }
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(img.pixels.data());
        auto lerp = [](std::uint32_t p, std::uint32_t q, unsigned f) { // f of 256
            const std::uint32_t rb = ((p & 0x00ff00ffu) * (256 - f) + (q & 0x00ff00ffu) * f) >> 8;
            const std::uint32_t ag =
                (((p >> 8) & 0x00ff00ffu) * (256 - f) + ((q >> 8) & 0x00ff00ffu) * f) >> 8;
            return (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
        };
        const double inner = weight * 255.0;
        for (int y = y0; y < y1; ++y) {
            int ra, rb;
            const unsigned fy = taps(y, t.yy, t.y0, img.height, ra, rb);
            const std::uint32_t* top = pixels + size_t(ra) * size_t(img.width);
            const std::uint32_t* bottom = pixels + size_t(rb) * size_t(img.width);
            auto* d = reinterpret_cast<std::uint32_t*>(Pixels() + size_t(y) * W() * 4);
            const double rowShare = Share(y, r.t, r.b);
            const auto rowWeight = std::uint32_t(std::lround(inner * rowShare));
            for (int x = x0; x < x1; ++x) {
                const unsigned* c = &columns[size_t(x - x0) * 3];
                const std::uint32_t v = lerp(lerp(top[c[0]], top[c[1]], c[2]),
                                             lerp(bottom[c[0]], bottom[c[1]], c[2]), fy);
                std::uint32_t w = rowWeight;
                if (x == x0 || x == x1 - 1)
                    w = std::uint32_t(std::lround(inner * rowShare * Share(x, r.l, r.r)));
                if (!w || !v) continue;
                d[x] = Over(w == 255 ? v : Scaled(v, w), d[x]);
            }
        }
        return true;
    }

    // The source over a device rectangle (within the clip).
    void FillDeviceRect(RectD r, double alpha) {
        if (!ImageSourceUsable()) return;
        r = Intersect(r, {0, 0, double(W()), double(H())});
        if (r.Empty()) return;
        const OtsClip* clip = nullptr;
        if (!ClipFor(r, clip)) return;
        if (!state.clip.all) {
            // Only where the clip is: its bounds.
            RectD b{1e300, 1e300, -1e300, -1e300};
            for (const RectD& c : state.clip.rects)
                b = {std::min(b.l, c.l), std::min(b.t, c.t), std::max(b.r, c.r),
                     std::max(b.b, c.b)};
            r = Intersect(r, b);
            if (r.Empty()) return;
        }
        if (!clip && BlitImage(r, alpha)) return;
        const OtsPaint paint = MakePaint(alpha, nullptr);
        if (target->GetFormat() == Surface::Format::A8) {
            OnCoverage([&](std::uint8_t* px) {
                ots_fill_rect(px, W(), H(), float(r.l), float(r.t), float(r.r - r.l),
                              float(r.b - r.t), &paint, clip);
            });
            return;
        }
        ots_fill_rect(Pixels(), W(), H(), float(r.l), float(r.t), float(r.r - r.l),
                      float(r.b - r.t), &paint, clip);
    }

    void NewClip() { state.clip.id = nextClipId++; }

    void ClipToPath(const PathData& p) {
        ClipState& c = state.clip;
        if (p.AsRectangles(rects)) {
            if (c.all) {
                c.rects = rects;
                c.all = false;
            } else {
                narrowed.clear();
                for (const RectD& a : c.rects)
                    for (const RectD& b : rects) {
                        const RectD i = Intersect(a, b);
                        if (!i.Empty()) narrowed.push_back(i);
                    }
                c.rects.swap(narrowed);
            }
        } else if (p.Drawable()) {
            c.paths.push_back(p);
        } else {
            c.all = false; // an empty path: nothing shows
            c.rects.clear();
        }
        NewClip();
    }
};

// ---- Surface ----

Surface::Surface(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
Surface::~Surface() = default;

std::unique_ptr<Surface> Surface::Create(Format format, int width, int height) {
    if (!LittleEndian()) return nullptr; // the channel order above holds on little-endian only
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->format = format;
    impl->width = width;
    impl->height = height;
    try {
        impl->pixels.assign(size_t(impl->Stride()) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return std::make_unique<Surface>(std::move(impl));
}

Surface::Format Surface::GetFormat() const {
    return mImpl->format;
}
int Surface::Width() const {
    return mImpl->width;
}
int Surface::Height() const {
    return mImpl->height;
}
int Surface::Stride() const {
    return mImpl->Stride();
}
std::uint8_t* Surface::Data() {
    return mImpl->pixels.data();
}
const std::uint8_t* Surface::Data() const {
    return mImpl->pixels.data();
}
void Surface::MarkDirty() {}

bool Surface::WritePNG(const std::string& path) const {
    if (mImpl->format != Format::ARGB32) return false;
    // Native ARGB words to the R, G, B, A bytes that PNG wants.
    std::vector<std::uint8_t> rgba(mImpl->pixels);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    std::uint8_t* png = nullptr;
    size_t length = 0;
    if (ots_png_encode(rgba.data(), std::uint32_t(mImpl->width), std::uint32_t(mImpl->height), &png,
                       &length) != OTS_OK)
        return false;
    bool ok = false;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        ok = std::fwrite(png, 1, length, f) == length;
        ok = std::fclose(f) == 0 && ok;
    }
    ots_bytes_free(png, length);
    return ok;
}

// ---- Path ----

Path::Path() : mImpl(std::make_unique<Impl>()) {}
Path::~Path() = default;
Path::Path(Path&&) noexcept = default;
Path& Path::operator=(Path&&) noexcept = default;
bool Path::Empty() const {
    return mImpl->data.verbs.empty();
}

// ---- Canvas ----

Canvas::Canvas(Surface& target) : mImpl(std::make_unique<Impl>()) {
    mImpl->Reset(target);
}
Canvas::~Canvas() = default;

void Canvas::Retarget(Surface& target) {
    mImpl->Reset(target);
}
Surface& Canvas::Target() {
    return *mImpl->target;
}
bool Canvas::Ok() const {
    return true; // nothing here is sticky: a refused call draws nothing, the next one draws
}

void Canvas::Save() {
    mImpl->saved.Push(mImpl->state);
}
void Canvas::Restore() {
    mImpl->saved.Pop(mImpl->state);
}

Matrix Canvas::GetMatrix() const {
    return mImpl->state.m;
}
void Canvas::SetMatrix(const Matrix& m) {
    mImpl->state.m = m;
}
void Canvas::Identity() {
    mImpl->state.m = Matrix();
}
void Canvas::Translate(double tx, double ty) {
    mImpl->state.m = Matrix::Translation(tx, ty).Then(mImpl->state.m);
}
void Canvas::Scale(double sx, double sy) {
    mImpl->state.m = Matrix::Scaling(sx, sy).Then(mImpl->state.m);
}
void Canvas::UserToDevice(double& x, double& y) const {
    mImpl->state.m.Apply(x, y);
}

void Canvas::NewPath() {
    mImpl->path.Clear();
}
void Canvas::NewSubPath() {
    mImpl->path.hasCurrent = false;
    mImpl->path.moveBeforeNext = false;
}
void Canvas::MoveTo(double x, double y) {
    mImpl->Device(x, y);
    mImpl->path.Move(x, y);
}
void Canvas::LineTo(double x, double y) {
    mImpl->Device(x, y);
    if (!mImpl->path.hasCurrent)
        mImpl->path.Move(x, y);
    else
        mImpl->path.Line(x, y);
}
void Canvas::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    Impl& d = *mImpl;
    d.Device(x1, y1);
    d.Device(x2, y2);
    d.Device(x3, y3);
    if (!d.path.hasCurrent) d.path.Move(x1, y1);
    d.path.Cubic(x1, y1, x2, y2, x3, y3);
}
void Canvas::ClosePath() {
    mImpl->path.Close();
}
void Canvas::Rectangle(double x, double y, double w, double h) {
    MoveTo(x, y);
    LineTo(x + w, y);
    LineTo(x + w, y + h);
    LineTo(x, y + h);
    ClosePath();
}

namespace {
// An arc as cubic pieces of at most a quarter turn, in user space, joined to
// the current point (or starting the path).
void AppendArc(Canvas& c, double cx, double cy, double r, double a1, double a2) {
    if (!(r > 0.0)) {
        c.LineTo(cx, cy);
        return;
    }
    const double sweep = a2 - a1;
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (0.5 * kPi) - 1e-9)));
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    double a = a1;
    c.LineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    for (int i = 0; i < pieces; ++i) {
        const double b = i + 1 == pieces ? a2 : a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        c.CurveTo(cx + r * (ca - k * sa), cy + r * (sa + k * ca), cx + r * (cb + k * sb),
                  cy + r * (sb - k * cb), cx + r * cb, cy + r * sb);
        a = b;
    }
}
} // namespace

void Canvas::Arc(double cx, double cy, double r, double a1, double a2) {
    if (!std::isfinite(a1) || !std::isfinite(a2)) return;
    if (a2 < a1) a2 = a1 + std::fmod(a2 - a1, 2.0 * kPi) + 2.0 * kPi;
    AppendArc(*this, cx, cy, r, a1, a2);
}
void Canvas::ArcNegative(double cx, double cy, double r, double a1, double a2) {
    if (!std::isfinite(a1) || !std::isfinite(a2)) return;
    if (a2 > a1) a2 = a1 - std::fmod(a1 - a2, 2.0 * kPi) - 2.0 * kPi;
    AppendArc(*this, cx, cy, r, a1, a2);
}
bool Canvas::HasCurrentPoint() const {
    return mImpl->path.hasCurrent;
}
void Canvas::GetCurrentPoint(double& x, double& y) const {
    x = y = 0;
    Matrix toUser;
    if (!mImpl->path.hasCurrent || !mImpl->state.m.Invert(toUser)) return;
    x = mImpl->path.cx;
    y = mImpl->path.cy;
    toUser.Apply(x, y);
}

Path Canvas::CopyPath() const {
    Path out;
    PathData& u = out.GetImpl().data;
    const PathData& p = mImpl->path;
    Matrix toUser;
    if (!mImpl->state.m.Invert(toUser)) return out;
    u.verbs = p.verbs;
    u.points.resize(p.points.size());
    for (size_t i = 0; i + 1 < p.points.size(); i += 2) {
        double x = p.points[i], y = p.points[i + 1];
        toUser.Apply(x, y);
        u.points[i] = float(x);
        u.points[i + 1] = float(y);
    }
    return out;
}

void Canvas::AppendPath(const Path& path) {
    const PathData& u = path.GetImpl().data;
    PathData& p = mImpl->path;
    const Matrix& m = mImpl->state.m;
    size_t i = 0;
    auto next = [&](double& x, double& y) {
        x = u.points[i];
        y = u.points[i + 1];
        m.Apply(x, y);
        i += 2;
    };
    for (std::uint8_t v : u.verbs) {
        double x1, y1, x2, y2, x3, y3;
        switch (v) {
        case OTS_MOVE:
            next(x1, y1);
            p.Move(x1, y1);
            break;
        case OTS_LINE:
            next(x1, y1);
            p.Line(x1, y1);
            break;
        case OTS_CUBIC:
            next(x1, y1);
            next(x2, y2);
            next(x3, y3);
            p.Cubic(x1, y1, x2, y2, x3, y3);
            break;
        default:
            p.Close();
            break;
        }
    }
}

void Canvas::PushPath() {
    mImpl->kept.Push(mImpl->path);
}
void Canvas::PopPath() {
    mImpl->kept.Pop(mImpl->path);
}

void Canvas::FillExtents(double& x1, double& y1, double& x2, double& y2) const {
    x1 = y1 = x2 = y2 = 0;
    RectD b;
    Matrix toUser;
    if (!mImpl->path.Drawable() || !mImpl->path.Bounds(b) || !mImpl->state.m.Invert(toUser)) return;
    double xs[4] = {b.l, b.r, b.l, b.r}, ys[4] = {b.t, b.t, b.b, b.b};
    for (int i = 0; i < 4; ++i) toUser.Apply(xs[i], ys[i]);
    x1 = *std::min_element(xs, xs + 4);
    x2 = *std::max_element(xs, xs + 4);
    y1 = *std::min_element(ys, ys + 4);
    y2 = *std::max_element(ys, ys + 4);
}

void Canvas::ResetClip() {
    ClipState& c = mImpl->state.clip;
    c.all = true;
    c.rects.clear();
    c.paths.clear();
    c.id = 0;
}
void Canvas::Clip() {
    mImpl->ClipToPath(mImpl->path);
    mImpl->path.Clear();
}
void Canvas::ClipPreserve() {
    mImpl->ClipToPath(mImpl->path);
}
void Canvas::ClipExtents(double& x1, double& y1, double& x2, double& y2) const {
    const Impl& d = *mImpl;
    RectD b{0, 0, double(d.W()), double(d.H())};
    if (!d.state.clip.all) {
        RectD u{1e300, 1e300, -1e300, -1e300};
        for (const RectD& r : d.state.clip.rects)
            u = {std::min(u.l, r.l), std::min(u.t, r.t), std::max(u.r, r.r), std::max(u.b, r.b)};
        b = u.Empty() ? RectD{0, 0, 0, 0} : u;
    }
    x1 = y1 = x2 = y2 = 0;
    Matrix toUser;
    if (!d.state.m.Invert(toUser)) return;
    double xs[4] = {b.l, b.r, b.l, b.r}, ys[4] = {b.t, b.t, b.b, b.b};
    for (int i = 0; i < 4; ++i) toUser.Apply(xs[i], ys[i]);
    x1 = *std::min_element(xs, xs + 4);
    x2 = *std::max_element(xs, xs + 4);
    y1 = *std::min_element(ys, ys + 4);
    y2 = *std::max_element(ys, ys + 4);
}
bool Canvas::ClipRectangles(std::vector<double>& xywh) const {
    const Impl& d = *mImpl;
    xywh.clear();
    const Matrix& m = d.state.m;
    Matrix toUser;
    if (!d.state.clip.paths.empty() || m.xy != 0.0 || m.yx != 0.0 || !m.Invert(toUser))
        return false;
    auto add = [&](const RectD& r) {
        double l = r.l, t = r.t, rr = r.r, b = r.b;
        toUser.Apply(l, t);
        toUser.Apply(rr, b);
        xywh.insert(xywh.end(),
                    {std::min(l, rr), std::min(t, b), std::fabs(rr - l), std::fabs(b - t)});
    };
    if (d.state.clip.all)
        add({0, 0, double(d.W()), double(d.H())});
    else
        for (const RectD& r : d.state.clip.rects) add(r);
    return true;
}

void Canvas::SetSourceRGBA(double r, double g, double b, double a) {
    Source& s = mImpl->state.source;
    s.kind = Source::Kind::Solid;
    s.rgba[0] = r, s.rgba[1] = g, s.rgba[2] = b, s.rgba[3] = a;
    s.image = nullptr;
    s.alpha = 1.0;
}
void Canvas::SetSource(const Gradient& gradient) {
    Source& s = mImpl->state.source;
    s.kind = Source::Kind::Gradient;
    s.gradient.kind = gradient.kind;
    s.gradient.x1 = gradient.x1, s.gradient.y1 = gradient.y1;
    s.gradient.x2 = gradient.x2, s.gradient.y2 = gradient.y2;
    s.gradient.cx = gradient.cx, s.gradient.cy = gradient.cy;
    s.gradient.radius = gradient.radius;
    s.gradient.stops.assign(gradient.stops.begin(), gradient.stops.end());
    s.toDevice = mImpl->state.m;
    s.image = nullptr;
    s.alpha = 1.0;
}
void Canvas::SetSourceSurface(const Surface& surface, double x, double y) {
    Source& s = mImpl->state.source;
    s.kind = Source::Kind::Image;
    s.image = &surface;
    s.toDevice = Matrix::Translation(x, y).Then(mImpl->state.m);
    s.bilinear = false;
    s.alpha = 1.0;
}
void Canvas::SetSourceImage(const Surface& surface, const Matrix& userToImage, double alpha) {
    Source& s = mImpl->state.source;
    Matrix imageToUser;
    if (!userToImage.Invert(imageToUser)) {
        SetSourceRGBA(0, 0, 0, 0);
        return;
    }
    s.kind = Source::Kind::Image;
    s.image = &surface;
    s.toDevice = imageToUser.Then(mImpl->state.m);
    s.bilinear = true;
    s.alpha = alpha;
}
void Canvas::SetOperator(Operator op) {
    mImpl->state.op = op;
}
void Canvas::SetFillRule(FillRule rule) {
    mImpl->state.rule = rule;
}
void Canvas::SetLineWidth(double width) {
    mImpl->state.lineWidth = width;
}
void Canvas::SetLineCap(LineCap cap) {
    mImpl->state.cap = cap;
}
void Canvas::SetLineJoin(LineJoin join) {
    mImpl->state.join = join;
}
void Canvas::SetMiterLimit(double limit) {
    mImpl->state.miterLimit = limit;
}
void Canvas::SetDash(const std::vector<double>& dashes, double offset) {
    mImpl->state.dashes.assign(dashes.begin(), dashes.end());
    mImpl->state.dashOffset = offset;
}
void Canvas::SetFastAntialias(bool) {} // one quality of anti-aliasing here

void Canvas::Fill() {
    mImpl->FillPath(mImpl->path);
    mImpl->path.Clear();
}
void Canvas::FillPreserve() {
    mImpl->FillPath(mImpl->path);
}
void Canvas::Stroke() {
    mImpl->StrokePath(mImpl->path);
    mImpl->path.Clear();
}
void Canvas::StrokePreserve() {
    mImpl->StrokePath(mImpl->path);
}

void Canvas::Paint(double alpha) {
    Impl& d = *mImpl;
    const Source& s = d.state.source;
    RectD r{0, 0, double(d.W()), double(d.H())};
    const Matrix& t = s.toDevice;
    if (s.kind == Source::Kind::Image && s.image && t.xy == 0.0 && t.yx == 0.0) {
        // An image shows over its own rectangle only.
        double l = 0, top = 0, rr = s.image->Width(), b = s.image->Height();
        t.Apply(l, top);
        t.Apply(rr, b);
        r = Intersect(r, {std::min(l, rr), std::min(top, b), std::max(l, rr), std::max(top, b)});
    }
    d.FillDeviceRect(r, std::clamp(alpha, 0.0, 1.0));
}

void Canvas::MaskSurface(const Surface& mask, double x, double y) {
    Impl& d = *mImpl;
    const Surface::Impl& m = mask.GetImpl();
    if (m.format != Surface::Format::A8 || d.target->GetFormat() != Surface::Format::ARGB32) return;
    // The source colour through the coverage, as a premultiplied picture drawn
    // at the mask's place; the mask sits on whole device pixels.
    double dx = x, dy = y;
    d.Device(dx, dy);
    dx = std::round(dx);
    dy = std::round(dy);
    const Source& s = d.state.source;
    double rgba[4] = {s.rgba[0], s.rgba[1], s.rgba[2], s.rgba[3]};
    if (s.kind == Source::Kind::Gradient && !s.gradient.stops.empty()) {
        const ColorStop& c = s.gradient.stops.front();
        rgba[0] = c.r, rgba[1] = c.g, rgba[2] = c.b, rgba[3] = c.a;
    }
    const double a = std::clamp(rgba[3], 0.0, 1.0);
    auto channel = [a](double v) { return std::clamp(v, 0.0, 1.0) * a * 255.0; };
    const double pc[4] = {channel(rgba[2]), channel(rgba[1]), channel(rgba[0]), a * 255.0};
    const RectD placed{dx, dy, dx + m.width, dy + m.height};
    if (d.state.op == Operator::Over && d.state.clip.paths.empty()) {
        // Composited here: the colour through the coverage and the clip's own
        // share of each pixel, over what is there.
        const std::uint32_t color = (std::uint32_t(pc[3] + 0.5) << 24) |
                                    (std::uint32_t(pc[2] + 0.5) << 16) |
                                    (std::uint32_t(pc[1] + 0.5) << 8) | std::uint32_t(pc[0] + 0.5);
        const RectD surface{0, 0, double(d.W()), double(d.H())};
        auto composite = [&](const RectD& clipRect) {
            const RectD r = Intersect(Intersect(placed, clipRect), surface);
            if (r.Empty()) return;
            const int x0 = int(std::floor(r.l)), x1 = int(std::ceil(r.r));
            const int y0 = int(std::floor(r.t)), y1 = int(std::ceil(r.b));
            const bool whole = r.l == x0 && r.r == x1;
            for (int y = y0; y < y1; ++y) {
                auto* dst = reinterpret_cast<std::uint32_t*>(d.Pixels() + size_t(y) * d.W() * 4);
                const std::uint8_t* cov = m.pixels.data() + size_t(y - int(dy)) * size_t(m.width);
                const double rowShare = Share(y, r.t, r.b);
                for (int x = x0; x < x1; ++x) {
                    std::uint32_t c = cov[x - int(dx)];
                    if (!c) continue;
                    if (rowShare < 1.0 || (!whole && (x == x0 || x == x1 - 1)))
                        c = std::uint32_t(std::lround(c * rowShare * Share(x, r.l, r.r)));
                    if (c) dst[x] = Over(Scaled(color, c), dst[x]);
                }
            }
        };
        if (d.state.clip.all)
            composite(surface);
        else
            for (const RectD& c : d.state.clip.rects) composite(c);
        return;
    }
    const size_t n = size_t(m.width) * size_t(m.height);
    d.scratchPixels.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const double cov = m.pixels[i] / 255.0;
        for (int c = 0; c < 4; ++c)
            d.scratchPixels[i * 4 + size_t(c)] = std::uint8_t(pc[c] * cov + 0.5);
    }
    const RectD r =
        Intersect({dx, dy, dx + m.width, dy + m.height}, {0, 0, double(d.W()), double(d.H())});
    if (r.Empty()) return;
    const OtsClip* clip = nullptr;
    if (!d.ClipFor(r, clip)) return;
    OtsPaint paint{};
    paint.kind = OTS_IMAGE;
    paint.image = d.scratchPixels.data();
    paint.image_width = std::uint32_t(m.width);
    paint.image_height = std::uint32_t(m.height);
    paint.image_filter = OTS_NEAREST;
    paint.opacity = 1.f;
    paint.shader = ToOts(Matrix::Translation(dx, dy));
    paint.blend = ToOts(d.state.op);
    paint.anti_alias = 0;
    ots_fill_rect(d.Pixels(), d.W(), d.H(), float(r.l), float(r.t), float(r.r - r.l),
                  float(r.b - r.t), &paint, clip);
}

const char* EngineName() {
    return "skia";
}

} // namespace iplug::igraphics::engine
