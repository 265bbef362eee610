// SVG documents parsed with librsvg and drawn through Cairo. With an override
// colour the document is rendered into an alpha mask at the size it is drawn
// (kept for the next frame) and the colour is painted through it.

#include "platform/graphics/GraphicsImpl.h"
#include "platform/graphics/cairo/CairoAccess.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <vector>

namespace iplug::igraphics {

namespace {
constexpr size_t kMaxMasksPerDocument = 8;
// Documents larger than this are refused rather than rendered.
constexpr double kMaxDocumentSide = 16384.0;
} // namespace

struct ISVG::Document {
    RsvgHandle* handle = nullptr;
    double width = 0.0, height = 0.0, dpi = 72.0;

    // Which parts of the document a mask covers.
    enum class Parts { All, FillsOnly, StrokesOnly };
    struct Mask {
        int w, h, fx, fy; // size in pixels and sub-pixel offset in 1/8 pixel
        Parts parts;
        cairo_surface_t* surface;
    };
    std::list<Mask> masks; // most recent first

    std::vector<unsigned char> data;                 // kept to parse the variants below
    RsvgHandle* partHandles[2] = {nullptr, nullptr}; // fills only, strokes only

    ~Document() {
        for (Mask& m : masks) cairo_surface_destroy(m.surface);
        for (RsvgHandle* h : partHandles)
            if (h) g_object_unref(h);
        if (handle) g_object_unref(handle);
    }

    // The document, or a copy whose style sheet takes away its strokes or its
    // fills, so that the two can be painted in different colours. (A handle's
    // style sheets add up, hence a handle of its own for each variant.)
    RsvgHandle* HandleFor(Parts parts) {
        if (parts == Parts::All) return handle;
        const int i = parts == Parts::FillsOnly ? 0 : 1;
        if (!partHandles[i]) {
            static const char kNoStrokes[] = "* { stroke: none !important; }";
            static const char kNoFills[] = "* { fill: none !important; }";
            const char* sheet = i == 0 ? kNoStrokes : kNoFills;
            RsvgHandle* h = rsvg_handle_new_from_data(data.data(), data.size(), nullptr);
            if (!h) return nullptr;
            rsvg_handle_set_dpi(h, dpi);
            rsvg_handle_set_stylesheet(h, reinterpret_cast<const guint8*>(sheet),
                                       std::strlen(sheet), nullptr);
            partHandles[i] = h;
        }
        return partHandles[i];
    }

    cairo_surface_t* GetMask(int w, int h, int fx, int fy, Parts parts) {
        for (auto it = masks.begin(); it != masks.end(); ++it) {
            if (it->w == w && it->h == h && it->fx == fx && it->fy == fy && it->parts == parts) {
                masks.splice(masks.begin(), masks, it);
                return it->surface;
            }
        }
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w + 1, h + 1);
        if (RsvgHandle* source = HandleFor(parts)) {
            cairo_t* cr = cairo_create(s);
            RsvgRectangle viewport{fx / 8.0, fy / 8.0, static_cast<double>(w),
                                   static_cast<double>(h)};
            rsvg_handle_render_document(source, cr, &viewport, nullptr);
            cairo_destroy(cr);
        }
        cairo_surface_flush(s);
        masks.push_front({w, h, fx, fy, parts, s});
        if (masks.size() > kMaxMasksPerDocument) {
            cairo_surface_destroy(masks.back().surface);
            masks.pop_back();
        }
        return s;
    }
};

float ISVG::W() const {
    return mDoc ? static_cast<float>(mDoc->width) : 0.f;
}
float ISVG::H() const {
    return mDoc ? static_cast<float>(mDoc->height) : 0.f;
}

ISVG IGraphics::LoadSVG(const char* name, const void* data, int size, const char*, float dpi) {
    const std::string key = name ? name : "";
    auto it = mImpl->svgs.find(key);
    if (it != mImpl->svgs.end()) return it->second;

    ISVG result;
    if (data && size > 0) {
        GError* error = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_data(static_cast<const guint8*>(data),
                                                       static_cast<gsize>(size), &error);
        if (error) g_error_free(error);
        if (handle) {
            rsvg_handle_set_dpi(handle, dpi > 0.f ? dpi : 72.0);
            double w = 0.0, h = 0.0;
            if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
                // No absolute size: fall back to the view box.
                gboolean hasW, hasH, hasViewBox;
                RsvgLength lw, lh;
                RsvgRectangle viewBox;
                rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox,
                                                     &viewBox);
                if (hasViewBox) {
                    w = viewBox.width;
                    h = viewBox.height;
                }
            }
            if (w > 0.0 && h > 0.0 && w <= kMaxDocumentSide && h <= kMaxDocumentSide) {
                auto doc = std::make_shared<ISVG::Document>();
                doc->handle = handle;
                doc->data.assign(static_cast<const unsigned char*>(data),
                                 static_cast<const unsigned char*>(data) + size);
                doc->dpi = dpi > 0.f ? dpi : 72.0;
                doc->width = w;
                doc->height = h;
                result = ISVG(std::move(doc));
            } else {
                g_object_unref(handle);
            }
        }
    }
    mImpl->svgs.emplace(key, result);
    return result;
}

void IGraphics::DrawSVG(const ISVG& svg, const IRECT& rect, const IBlend* blend,
                        const IColor* strokeColor, const IColor* fillColor) {
    if (!svg.IsValid() || rect.Empty() || !Finite(rect)) return;
    const IRECT bounds = Limited(rect);
    Impl& d = *mImpl;
    cairo_t* cr = engine::CairoOf(*d.cr);
    ISVG::Document& doc = *svg.mDoc;
    if (!fillColor && !strokeColor) {
        cairo_save(cr);
        cairo_set_operator(cr, engine::ToCairo(ToOperator(blend)));
        if (BlendWeight(blend) < 1.f) cairo_push_group(cr);
        RsvgRectangle viewport{bounds.L, bounds.T, bounds.W(), bounds.H()};
        rsvg_handle_render_document(doc.handle, cr, &viewport, nullptr);
        if (BlendWeight(blend) < 1.f) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, BlendWeight(blend));
        }
        cairo_restore(cr);
        return;
    }

    // Place the mask on the pixel grid of the current target.
    double x0 = bounds.L, y0 = bounds.T, x1 = bounds.R, y1 = bounds.B;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const double w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);
    if (w < 0.5 || h < 0.5 || w > kMaxDocumentSide || h > kMaxDocumentSide) return;
    const double left = std::min(x0, x1), top = std::min(y0, y1);
    const double ox = std::floor(left), oy = std::floor(top);
    const int fx = static_cast<int>(std::lround((left - ox) * 8.0)) % 8;
    const int fy = static_cast<int>(std::lround((top - oy) * 8.0)) % 8;
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    using Parts = ISVG::Document::Parts;
    // One colour for everything (the usual case) needs one mask; two colours
    // paint the fills and then the strokes through masks of their own.
    struct Pass {
        const IColor* color;
        Parts parts;
    } passes[2] = {{fillColor ? fillColor : strokeColor, Parts::All}, {nullptr, Parts::All}};
    if (fillColor && strokeColor && *fillColor != *strokeColor)
        passes[0] = {fillColor, Parts::FillsOnly}, passes[1] = {strokeColor, Parts::StrokesOnly};

    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, engine::ToCairo(ToOperator(blend)));
    for (const Pass& pass : passes) {
        if (!pass.color) continue;
        cairo_surface_t* mask = doc.GetMask(std::max(iw, 1), std::max(ih, 1), fx, fy, pass.parts);
        SetSourceColor(d.cr, *pass.color, BlendWeight(blend));
        cairo_mask_surface(cr, mask, ox, oy);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_matrix(cr, &m);
}

} // namespace iplug::igraphics
