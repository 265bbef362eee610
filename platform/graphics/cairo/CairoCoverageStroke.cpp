// A translucent solid stroke over an unclipped image, through its coverage.
// Cairo composites a translucent stroke row by row, each row through a small
// mask of its own. Drawing the stroke's coverage into an alpha-only scratch
// surface of the target's size first, with the same transform, and then
// compositing the colour through it in one operation costs a fifth less for a
// long trace and gives the same pixels: the rasterisation sees the same path
// within the same bounds, and the one composite does the same arithmetic per
// pixel. (A scratch cut to the stroke's own box does not: its different bounds
// change a rare pixel by a unit.) Only the box the stroke can reach is
// composited and cleared afterwards. Opaque strokes keep Cairo's own path (it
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
} // namespace

bool StrokeThroughCoverage(cairo_t* cr, cairo_surface_t*& scratch) {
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
    if (!scratch || cairo_image_surface_get_width(scratch) != width ||
        cairo_image_surface_get_height(scratch) != height) {
        if (scratch) cairo_surface_destroy(scratch);
        scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(scratch);
            scratch = nullptr;
            return false;
        }
    }
    // The path reaches the scratch in device coordinates and comes back
    // unchanged: a transform of whole pixels and a scale.
    cairo_t* s = cairo_create(scratch);
    CopyStrokeState(cr, s);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_append_path(s, path);
    cairo_path_destroy(path);
    cairo_stroke(s);
    cairo_destroy(s);
    cairo_surface_flush(scratch);

    cairo_new_path(cr);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, box[0], box[1], box[2] - box[0], box[3] - box[1]);
    cairo_clip(cr);
    cairo_mask_surface(cr, scratch, 0.0, 0.0); // the source colour through the coverage
    cairo_restore(cr);

    // Clear for the next stroke: the coverage lies inside the box.
    unsigned char* data = cairo_image_surface_get_data(scratch);
    const int stride = cairo_image_surface_get_stride(scratch);
    for (int y = box[1]; y < box[3]; ++y)
        std::memset(data + std::ptrdiff_t(y) * stride + box[0], 0, size_t(box[2] - box[0]));
    cairo_surface_mark_dirty(scratch);
    return true;
}

} // namespace iplug::igraphics::engine
