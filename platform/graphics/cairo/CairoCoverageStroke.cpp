// A translucent solid stroke over an unclipped image, through its coverage.
// Cairo composites a translucent stroke row by row, each row through a small
// mask of its own. Drawing the stroke's coverage into an alpha-only scratch
// surface of the target's size first, with the same transform, and then
// compositing the colour through it in one operation costs a fifth less for a
// long trace and gives the same pixels: the rasterisation sees the same path
// within the same bounds, and the one composite does the same arithmetic per
// pixel. (A scratch cut to the stroke's own box does not: its different bounds
// change a rare pixel by a unit.) Only the box the stroke can reach is
// composited, and the coverage stays until another stroke needs the scratch:
// a stroke of the same path and settings right after (the traces of a mono
// signal's two channels, or of an input and an output that are the same)
// reuses it without rasterising again. Opaque strokes keep Cairo's own path (it
// fills their spans directly), as do clipped targets and strokes over a small
// part of the target's rows, where the set-up would cost more than it saves.

#include "platform/graphics/cairo/CairoAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace iplug::igraphics::engine {

namespace {
// The clip is nothing but the whole target.
bool Unclipped(cairo_t* cr, int width, int height) {
    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr);
    bool whole = clips->status == CAIRO_STATUS_SUCCESS && clips->num_rectangles == 1;
    if (whole) {
        const cairo_rectangle_t& c = clips->rectangles[0];
        double l = c.x, t = c.y, r = c.x + c.width, b = c.y + c.height;
        cairo_user_to_device(cr, &l, &t);
        cairo_user_to_device(cr, &r, &b);
        whole = std::min(l, r) <= 0.0 && std::min(t, b) <= 0.0 && std::max(l, r) >= width &&
                std::max(t, b) >= height;
    }
    cairo_rectangle_list_destroy(clips);
    return whole;
}

// Device pixels that the stroke of the current path can touch, within the
// target: the path's extents grown by half the stroke's width as far as a
// miter or a square cap may reach, and two pixels of antialiasing.
bool StrokeBox(cairo_t* cr, int width, int height, int box[4]) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    double dx = 0.0, dy = cairo_get_line_width(cr) / 2.0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    double reach = std::hypot(dx, dy) * 1.5; // a square cap's corner
    if (cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER)
        reach = std::max(reach, std::hypot(dx, dy) * cairo_get_miter_limit(cr));
    reach += 2.0;
    const double l = std::min(x0, x1) - reach, r = std::max(x0, x1) + reach;
    const double t = std::min(y0, y1) - reach, b = std::max(y0, y1) + reach;
    if (!(std::isfinite(l) && std::isfinite(t) && std::isfinite(r) && std::isfinite(b)))
        return false;
    box[0] = int(std::clamp(std::floor(l), 0.0, double(width)));
    box[1] = int(std::clamp(std::floor(t), 0.0, double(height)));
    box[2] = int(std::clamp(std::ceil(r), 0.0, double(width)));
    box[3] = int(std::clamp(std::ceil(b), 0.0, double(height)));
    return box[2] > box[0] && box[3] > box[1];
}

// The stroke state of one context copied to another.
void CopyStrokeState(cairo_t* from, cairo_t* to) {
    cairo_matrix_t m;
    cairo_get_matrix(from, &m);
    cairo_set_matrix(to, &m);
    cairo_set_line_width(to, cairo_get_line_width(from));
    cairo_set_line_cap(to, cairo_get_line_cap(from));
    cairo_set_line_join(to, cairo_get_line_join(from));
    cairo_set_miter_limit(to, cairo_get_miter_limit(from));
    cairo_set_antialias(to, cairo_get_antialias(from));
    cairo_set_tolerance(to, cairo_get_tolerance(from));
    const int dashes = cairo_get_dash_count(from);
    if (dashes > 0) {
        std::vector<double> dash(static_cast<size_t>(dashes));
        double offset = 0.0;
        cairo_get_dash(from, dash.data(), &offset);
        cairo_set_dash(to, dash.data(), dashes, offset);
    }
}

// What decides a stroke's coverage besides its path. Dashed strokes are never
// taken for the same.
CoverageScratch::Stroke StrokeOf(cairo_t* cr) {
    CoverageScratch::Stroke k;
    cairo_get_matrix(cr, &k.matrix);
    k.width = cairo_get_line_width(cr);
    k.miter = cairo_get_miter_limit(cr);
    k.tolerance = cairo_get_tolerance(cr);
    k.cap = int(cairo_get_line_cap(cr));
    k.join = int(cairo_get_line_join(cr));
    k.antialias = int(cairo_get_antialias(cr));
    k.dashed = cairo_get_dash_count(cr) > 0;
    return k;
}

bool Same(const CoverageScratch::Stroke& a, const CoverageScratch::Stroke& b) {
    const cairo_matrix_t &m = a.matrix, &n = b.matrix;
    return !a.dashed && !b.dashed && m.xx == n.xx && m.yx == n.yx && m.xy == n.xy && m.yy == n.yy &&
           m.x0 == n.x0 && m.y0 == n.y0 && a.width == b.width && a.miter == b.miter &&
           a.tolerance == b.tolerance && a.cap == b.cap && a.join == b.join &&
           a.antialias == b.antialias;
}

bool Same(const cairo_path_t* a, const cairo_path_t* b) {
    if (!a || !b || a->status != CAIRO_STATUS_SUCCESS || b->status != CAIRO_STATUS_SUCCESS ||
        a->num_data != b->num_data)
        return false;
    // Element by element: a header fills only part of its entry.
    for (int i = 0; i < a->num_data;) {
        const cairo_path_data_t &h = a->data[i], &k = b->data[i];
        if (h.header.type != k.header.type || h.header.length != k.header.length ||
            h.header.length < 1)
            return false;
        for (int j = 1; j < h.header.length; ++j) {
            const cairo_path_data_t &p = a->data[i + j], &q = b->data[i + j];
            if (p.point.x != q.point.x || p.point.y != q.point.y) return false;
        }
        i += h.header.length;
    }
    return true;
}
} // namespace

CoverageScratch::~CoverageScratch() {
    if (path) cairo_path_destroy(path);
    if (surface) cairo_surface_destroy(surface);
}

void CoverageScratch::Clear() {
    if (!holds) return;
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = box[1]; y < box[3]; ++y)
        std::memset(data + std::ptrdiff_t(y) * stride + box[0], 0, size_t(box[2] - box[0]));
    cairo_surface_mark_dirty(surface);
    holds = false;
}

bool StrokeThroughCoverage(cairo_t* cr, CoverageScratch& scratch) {
    cairo_pattern_t* source = cairo_get_source(cr);
    double red, green, blue, alpha = 1.0;
    if (cairo_pattern_get_type(source) != CAIRO_PATTERN_TYPE_SOLID ||
        cairo_pattern_get_rgba(source, &red, &green, &blue, &alpha) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_surface_t* target = cairo_get_target(cr);
    if (!(alpha > 0.0 && alpha < 1.0) || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    // Strokes over a third of the target's rows or more: below that, clearing
    // and compositing the scratch would cost more than it saves.
    int box[4];
    if (!StrokeBox(cr, width, height, box) || 3 * (box[3] - box[1]) < height ||
        !Unclipped(cr, width, height))
        return false;
    if (!scratch.surface || cairo_image_surface_get_width(scratch.surface) != width ||
        cairo_image_surface_get_height(scratch.surface) != height) {
        if (scratch.surface) cairo_surface_destroy(scratch.surface);
        scratch.holds = false;
        scratch.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        if (cairo_surface_status(scratch.surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(scratch.surface);
            scratch.surface = nullptr;
            return false;
        }
    }
    cairo_path_t* path = cairo_copy_path(cr);
    const CoverageScratch::Stroke stroke = StrokeOf(cr);
    if (scratch.holds && Same(stroke, scratch.stroke) && Same(path, scratch.path)) {
        // The stroke before had the same path and settings (the two channels of a
        // mono signal, say): its coverage is this one's.
        cairo_path_destroy(path);
    } else {
        scratch.Clear();
        // The path reaches the scratch in device coordinates and comes back
        // unchanged: a transform of whole pixels and a scale.
        cairo_t* s = cairo_create(scratch.surface);
        CopyStrokeState(cr, s);
        cairo_append_path(s, path);
        cairo_stroke(s);
        cairo_destroy(s);
        cairo_surface_flush(scratch.surface);
        if (scratch.path) cairo_path_destroy(scratch.path);
        scratch.path = path;
        scratch.stroke = stroke;
        std::copy(box, box + 4, scratch.box);
        scratch.holds = true;
    }

    cairo_new_path(cr);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, box[0], box[1], box[2] - box[0], box[3] - box[1]);
    cairo_clip(cr);
    // The source colour through the coverage.
    cairo_mask_surface(cr, scratch.surface, 0.0, 0.0);
    cairo_restore(cr);
    return true;
}

} // namespace iplug::igraphics::engine
