// SVG documents: read once by the subset reader (SvgReader.h) and drawn through
// IGraphics's own path calls, so that they look the same on every drawing
// engine. An override colour paints the document as if through a mask of it:
// where its shapes overlap, a translucent colour does not add up, because such
// a pass is drawn opaque into a layer that is then laid down at the colour's
// alpha.

#include "platform/graphics/GraphicsImpl.h"
#include "platform/graphics/SvgReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace iplug::igraphics {

struct ISVG::Document {
    svg::Document svg;
};

namespace {

// From the document's user units to the caller's coordinates: one scale, so
// that stroke widths scale with it.
struct Placement {
    double scale = 0.0, x = 0.0, y = 0.0;
    float X(double ux) const { return static_cast<float>(x + scale * ux); }
    float Y(double uy) const { return static_cast<float>(y + scale * uy); }
};

// The document fitted into bounds keeping its proportions, centred; inside it
// the view box fitted into the document's size the same way.
Placement Place(const svg::Document& d, const IRECT& bounds) {
    const double bw = bounds.W(), bh = bounds.H();
    const double outer = std::min(bw / d.width, bh / d.height);
    const double inner = std::min(d.width / d.viewBox.w, d.height / d.viewBox.h);
    Placement p;
    p.scale = outer * inner;
    p.x = bounds.L + (bw - d.width * outer) / 2.0 +
          outer * ((d.width - d.viewBox.w * inner) / 2.0 - d.viewBox.x * inner);
    p.y = bounds.T + (bh - d.height * outer) / 2.0 +
          outer * ((d.height - d.viewBox.h * inner) / 2.0 - d.viewBox.y * inner);
    return p;
}

void AppendPath(IGraphics& g, const svg::Path& path, const Placement& at) {
    g.PathClear();
    size_t i = 0;
    for (svg::Verb v : path.verbs) {
        const svg::Point* p = &path.points[i];
        switch (v) {
        case svg::Verb::Move:
            g.PathMoveTo(at.X(p->x), at.Y(p->y));
            ++i;
            break;
        case svg::Verb::Line:
            g.PathLineTo(at.X(p->x), at.Y(p->y));
            ++i;
            break;
        case svg::Verb::Cubic:
            g.PathCubicBezierTo(at.X(p[0].x), at.Y(p[0].y), at.X(p[1].x), at.Y(p[1].y),
                                at.X(p[2].x), at.Y(p[2].y));
            i += 3;
            break;
        case svg::Verb::Close:
            g.PathClose();
            ++i;
            break;
        }
    }
}

enum class Parts { All, FillsOnly, StrokesOnly };

// The shapes in painting order (each one's fill, then its stroke), in their
// own colours or all in one.
void PaintShapes(IGraphics& g, const svg::Document& d, const Placement& at, Parts parts,
                 const IColor* color) {
    for (const svg::Shape& s : d.shapes) {
        const bool fill = parts != Parts::StrokesOnly && s.fill.has_value();
        const bool stroke = parts != Parts::FillsOnly && s.stroke.has_value();
        if (!fill && !stroke) continue;
        AppendPath(g, s.path, at);
        if (fill) g.PathFill(IPattern(color ? *color : *s.fill), IFillOptions(stroke, s.fillRule));
        if (stroke) {
            IStrokeOptions o;
            o.mCapOption = s.cap;
            o.mJoinOption = s.join;
            o.mMiterLimit = static_cast<float>(s.miterLimit);
            g.PathStroke(IPattern(color ? *color : *s.stroke),
                         static_cast<float>(s.strokeWidth * at.scale), o);
        }
    }
    g.PathClear();
}

// One pass over the document. Drawn straight onto the target when that gives
// the same pixels as a mask would (opaque colours, plain blending); else
// opaque into a layer over what the shapes cover, laid down with the blend and
// the colour's alpha.
void PaintPass(IGraphics& g, const svg::Document& d, const Placement& at, Parts parts,
               const IColor* color, const IBlend* blend) {
    const float weight = BlendWeight(blend);
    const EBlend method = blend ? blend->mMethod : EBlend::SrcOver;
    const IColor c = color ? color->Clamped() : IColor();
    if (method == EBlend::SrcOver && weight >= 1.f && (!color || c.A == 255)) {
        PaintShapes(g, d, at, parts, color ? &c : nullptr);
        return;
    }
    if (weight <= 0.f || (color && c.A == 0)) return;
    const IColor opaque(255, c.R, c.G, c.B);
    constexpr float kMargin = 1.f; // for the edges' smoothing
    const IRECT area(at.X(d.extent.x) - kMargin, at.Y(d.extent.y) - kMargin,
                     at.X(d.extent.x + d.extent.w) + kMargin,
                     at.Y(d.extent.y + d.extent.h) + kMargin);
    g.StartLayer(nullptr, Limited(area));
    PaintShapes(g, d, at, parts, color ? &opaque : nullptr);
    const ILayerPtr layer = g.EndLayer();
    const IBlend laid(method, weight * (color ? c.A / 255.f : 1.f));
    g.DrawLayer(layer, &laid);
}

} // namespace

float ISVG::W() const {
    return mDoc ? static_cast<float>(mDoc->svg.width) : 0.f;
}
float ISVG::H() const {
    return mDoc ? static_cast<float>(mDoc->svg.height) : 0.f;
}

ISVG IGraphics::LoadSVG(const char* name, const void* data, int size, const char*, float dpi) {
    const std::string key = name ? name : "";
    auto it = mImpl->svgs.find(key);
    if (it != mImpl->svgs.end()) return it->second;

    ISVG result;
    if (data && size > 0) {
        svg::ReadResult read = svg::ReadSvg(
            std::string_view(static_cast<const char*>(data), static_cast<size_t>(size)),
            dpi > 0.f ? dpi : 72.0);
        if (read.document) {
            auto doc = std::make_shared<ISVG::Document>();
            doc->svg = std::move(*read.document);
            result = ISVG(std::move(doc));
        } else {
            // Once per name: the empty result is cached like a good one.
            std::fprintf(stderr, "SVG \"%s\" not loaded: %s\n", key.c_str(), read.error.c_str());
        }
    }
    mImpl->svgs.emplace(key, result);
    return result;
}

void IGraphics::DrawSVG(const ISVG& svg, const IRECT& rect, const IBlend* blend,
                        const IColor* strokeColor, const IColor* fillColor) {
    if (!svg.IsValid() || rect.Empty() || !Finite(rect)) return;
    const svg::Document& d = svg.mDoc->svg;
    if (d.shapes.empty()) return;
    const Placement at = Place(d, Limited(rect));
    if (!(at.scale > 0.0) || !std::isfinite(at.scale)) return;
    if (!fillColor && !strokeColor) {
        PaintPass(*this, d, at, Parts::All, nullptr, blend);
    } else if (fillColor && strokeColor && *fillColor != *strokeColor) {
        // Two colours: the fills, then the strokes over them, each as one mask.
        PaintPass(*this, d, at, Parts::FillsOnly, fillColor, blend);
        PaintPass(*this, d, at, Parts::StrokesOnly, strokeColor, blend);
    } else {
        PaintPass(*this, d, at, Parts::All, fillColor ? fillColor : strokeColor, blend);
    }
}

} // namespace iplug::igraphics
