// The Cairo engine behind Canvas: each call is the Cairo call of the same name.

#include "platform/graphics/cairo/CairoAccess.h"

namespace iplug::igraphics::engine {

// Implements Surface, Path and Canvas on top of Cairo objects held in their Impl structs. A Canvas
// draws through one cairo_t created on its target Surface, and nearly all drawing state (matrix,
// clip, source, path) lives in that context. Kept beside it are the alpha of an image source, a
// stack of pushed paths and the scratch used for translucent strokes. Source setters record the
// alpha, and the fill methods read it later. Cairo errors stick to the context, so drawing calls
// return nothing and Ok() tells whether they still work.
struct Surface::Impl {
    cairo_surface_t* surface = nullptr;
    ~Impl() {
        if (surface) cairo_surface_destroy(surface);
    }
};

struct Path::Impl {
    // Owned here: the result of cairo_copy_path, freed with the Path. It stays null until
    // Canvas::CopyPath fills it.
    cairo_path_t* path = nullptr;
    ~Impl() {
        if (path) cairo_path_destroy(path);
    }
};

// Frees the pushed paths but not the context, which Canvas's destructor and Retarget destroy
// themselves.
struct Canvas::Impl {
    // Not owned: the caller keeps the Surface object alive for as long as Target() may be used.
    Surface* target = nullptr;
    cairo_t* cr = nullptr;
    // Every source setter must write this, or the alpha of an earlier image would dim the fills of
    // a later colour or gradient.
    double sourceAlpha = 1.0; // of an image source, applied when filling
    std::vector<cairo_path_t*> keptPaths;
    CoverageScratch coverage;
    ~Impl() {
        for (cairo_path_t* p : keptPaths) cairo_path_destroy(p);
    }
};

namespace {
// The order is xx, yx, xy, yy, column by column; exchanging the middle two would turn rotations
// the other way.
cairo_matrix_t ToCairo(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
    return c;
}

} // namespace

cairo_operator_t ToCairo(Operator op) {
    switch (op) {
    case Operator::Clear:
        return CAIRO_OPERATOR_CLEAR;
    case Operator::Source:
        return CAIRO_OPERATOR_SOURCE;
    case Operator::In:
        return CAIRO_OPERATOR_IN;
    case Operator::Out:
        return CAIRO_OPERATOR_OUT;
    case Operator::Atop:
        return CAIRO_OPERATOR_ATOP;
    case Operator::DestOver:
        return CAIRO_OPERATOR_DEST_OVER;
    case Operator::DestIn:
        return CAIRO_OPERATOR_DEST_IN;
    case Operator::DestOut:
        return CAIRO_OPERATOR_DEST_OUT;
    case Operator::DestAtop:
        return CAIRO_OPERATOR_DEST_ATOP;
    case Operator::Xor:
        return CAIRO_OPERATOR_XOR;
    case Operator::Add:
        return CAIRO_OPERATOR_ADD;
    default:
        return CAIRO_OPERATOR_OVER;
    }
}

// ---- Surface ----

Surface::Surface(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
Surface::~Surface() = default;

std::unique_ptr<Surface> Surface::Create(Format format, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(
        format == Format::A8 ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, width, height);
    // Cairo returns an error surface rather than null, for a negative size for instance, so the
    // status is what must be tested.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return AdoptCairoSurface(s);
}

// No reference is added: the caller hands over its own and must not destroy the surface
// afterwards.
std::unique_ptr<Surface> AdoptCairoSurface(cairo_surface_t* surface) {
    auto impl = std::make_unique<Surface::Impl>();
    impl->surface = surface;
    return std::unique_ptr<Surface>(new Surface(std::move(impl)));
}

cairo_surface_t* CairoOf(const Surface& surface) {
    return const_cast<Surface&>(surface).GetImpl().surface;
}

Surface::Format Surface::GetFormat() const {
    // Any format other than A8 is reported as ARGB32, including that of an adopted surface.
    return cairo_image_surface_get_format(mImpl->surface) == CAIRO_FORMAT_A8 ? Format::A8
                                                                             : Format::ARGB32;
}
int Surface::Width() const {
    return cairo_image_surface_get_width(mImpl->surface);
}
int Surface::Height() const {
    return cairo_image_surface_get_height(mImpl->surface);
}
int Surface::Stride() const {
    return cairo_image_surface_get_stride(mImpl->surface);
}
std::uint8_t* Surface::Data() {
    // Cairo may still hold pending drawing, so it is flushed before the bytes are handed out.
    // After writing to them, call MarkDirty so that Cairo drops whatever it has cached of the old
    // pixels.
    cairo_surface_flush(mImpl->surface);
    return cairo_image_surface_get_data(mImpl->surface);
}
const std::uint8_t* Surface::Data() const {
    cairo_surface_flush(mImpl->surface);
    return cairo_image_surface_get_data(mImpl->surface);
}
void Surface::MarkDirty() {
    cairo_surface_mark_dirty(mImpl->surface);
}
bool Surface::WritePNG(const std::string& path) const {
    cairo_surface_flush(mImpl->surface);
    return cairo_surface_write_to_png(mImpl->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// ---- Path ----

Path::Path() : mImpl(std::make_unique<Impl>()) {}
Path::~Path() = default;
Path::Path(Path&&) noexcept = default;
Path& Path::operator=(Path&&) noexcept = default;
bool Path::Empty() const {
    // A copy that failed has no data either, so it counts as empty.
    return !mImpl->path || mImpl->path->num_data == 0;
}

// ---- Canvas ----

Canvas::Canvas(Surface& target) : mImpl(std::make_unique<Impl>()) {
    mImpl->target = &target;
    // cairo_create does not return null on failure; the error stays in the context, where Ok()
    // finds it.
    mImpl->cr = cairo_create(target.GetImpl().surface);
}
Canvas::~Canvas() {
    cairo_destroy(mImpl->cr);
}

// Starts again with a fresh context, so matrix, clip, source, current path and saved states all go
// back to their defaults. The coverage scratch is kept: a new target of the same size can use it
// without another allocation.
void Canvas::Retarget(Surface& target) {
    cairo_destroy(mImpl->cr);
    for (cairo_path_t* p : mImpl->keptPaths) cairo_path_destroy(p);
    mImpl->keptPaths.clear();
    mImpl->target = &target;
    mImpl->cr = cairo_create(target.GetImpl().surface);
    // Matches the new context's source, which is opaque black.
    mImpl->sourceAlpha = 1.0;
}

cairo_t* CairoOf(Canvas& canvas) {
    return canvas.GetImpl().cr;
}

Surface& Canvas::Target() {
    return *mImpl->target;
}
// Once a Cairo context has failed, its later drawing calls do nothing, so one check after a series
// of calls is enough.
bool Canvas::Ok() const {
    return cairo_status(mImpl->cr) == CAIRO_STATUS_SUCCESS;
}
void Canvas::Save() {
    cairo_save(mImpl->cr);
}
// Needs a matching Save: one Restore too many puts the context into its error state.
void Canvas::Restore() {
    cairo_restore(mImpl->cr);
}

Matrix Canvas::GetMatrix() const {
    cairo_matrix_t m;
    cairo_get_matrix(mImpl->cr, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}
void Canvas::SetMatrix(const Matrix& m) {
    const cairo_matrix_t c = ToCairo(m);
    cairo_set_matrix(mImpl->cr, &c);
}
void Canvas::Identity() {
    cairo_identity_matrix(mImpl->cr);
}
// Applies before the transform already set: after Scale(2, 2), Translate(10, 0) moves the origin
// by 20 device pixels.
void Canvas::Translate(double tx, double ty) {
    cairo_translate(mImpl->cr, tx, ty);
}
void Canvas::Scale(double sx, double sy) {
    cairo_scale(mImpl->cr, sx, sy);
}
void Canvas::UserToDevice(double& x, double& y) const {
    cairo_user_to_device(mImpl->cr, &x, &y);
}

void Canvas::NewPath() {
    cairo_new_path(mImpl->cr);
}
void Canvas::NewSubPath() {
    cairo_new_sub_path(mImpl->cr);
}
void Canvas::MoveTo(double x, double y) {
    cairo_move_to(mImpl->cr, x, y);
}
void Canvas::LineTo(double x, double y) {
    cairo_line_to(mImpl->cr, x, y);
}
void Canvas::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(mImpl->cr, x1, y1, x2, y2, x3, y3);
}
void Canvas::ClosePath() {
    cairo_close_path(mImpl->cr);
}
void Canvas::Rectangle(double x, double y, double w, double h) {
    cairo_rectangle(mImpl->cr, x, y, w, h);
}
void Canvas::Arc(double cx, double cy, double r, double a1, double a2) {
    cairo_arc(mImpl->cr, cx, cy, r, a1, a2);
}
void Canvas::ArcNegative(double cx, double cy, double r, double a1, double a2) {
    cairo_arc_negative(mImpl->cr, cx, cy, r, a1, a2);
}
bool Canvas::HasCurrentPoint() const {
    return cairo_has_current_point(mImpl->cr);
}
void Canvas::GetCurrentPoint(double& x, double& y) const {
    cairo_get_current_point(mImpl->cr, &x, &y);
}
// The copy is in user coordinates of the present matrix, so appending it under another matrix
// moves or scales it.
Path Canvas::CopyPath() const {
    Path p;
    p.GetImpl().path = cairo_copy_path(mImpl->cr);
    return p;
}
void Canvas::AppendPath(const Path& path) {
    const cairo_path_t* p = path.GetImpl().path;
    // Appending a failed path would pass its error on to the context, so such a path is skipped,
    // as is one never filled.
    if (p && p->status == CAIRO_STATUS_SUCCESS) cairo_append_path(mImpl->cr, p);
}
// Copies the path and leaves the current one in place.
void Canvas::PushPath() {
    mImpl->keptPaths.push_back(cairo_copy_path(mImpl->cr));
}
// Replaces the current path with the last one pushed; with nothing pushed, the current path stays.
// The copy holds user coordinates, so the matrix should be the one in force at PushPath if the
// path is to land in the same place.
void Canvas::PopPath() {
    if (mImpl->keptPaths.empty()) return;
    cairo_path_t* p = mImpl->keptPaths.back();
    mImpl->keptPaths.pop_back();
    cairo_new_path(mImpl->cr);
    if (p->status == CAIRO_STATUS_SUCCESS) cairo_append_path(mImpl->cr, p);
    cairo_path_destroy(p);
}
void Canvas::FillExtents(double& x1, double& y1, double& x2, double& y2) const {
    cairo_fill_extents(mImpl->cr, &x1, &y1, &x2, &y2);
}

void Canvas::ResetClip() {
    cairo_reset_clip(mImpl->cr);
}
void Canvas::Clip() {
    cairo_clip(mImpl->cr);
}
void Canvas::ClipPreserve() {
    cairo_clip_preserve(mImpl->cr);
}
void Canvas::ClipExtents(double& x1, double& y1, double& x2, double& y2) const {
    cairo_clip_extents(mImpl->cr, &x1, &y1, &x2, &y2);
}
// Gives the clip in user space as four numbers per rectangle, so two rectangles fill eight
// entries. Returns false with an empty list when the clip cannot be expressed as rectangles, for
// example after clipping to a circle.
bool Canvas::ClipRectangles(std::vector<double>& xywh) const {
    xywh.clear();
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(mImpl->cr);
    const bool ok = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        xywh.insert(xywh.end(), {r.x, r.y, r.width, r.height});
    }
    // The list must be released even when its status is an error.
    cairo_rectangle_list_destroy(list);
    return ok;
}

void Canvas::SetSourceRGBA(double r, double g, double b, double a) {
    mImpl->sourceAlpha = 1.0;
    cairo_set_source_rgba(mImpl->cr, r, g, b, a);
}
void Canvas::SetSource(const Gradient& g) {
    mImpl->sourceAlpha = 1.0;
    // A radial gradient grows from a circle of radius 0 at the centre, so offset 0 is the centre
    // and offset 1 lies at g.radius.
    cairo_pattern_t* p = g.kind == Gradient::Kind::Linear
                             ? cairo_pattern_create_linear(g.x1, g.y1, g.x2, g.y2)
                             : cairo_pattern_create_radial(g.cx, g.cy, 0.0, g.cx, g.cy, g.radius);
    for (const ColorStop& s : g.stops)
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.r, s.g, s.b, s.a);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(mImpl->cr, p);
    // The context holds its own reference to the pattern, so this one can go.
    cairo_pattern_destroy(p);
}
void Canvas::SetSourceSurface(const Surface& surface, double x, double y) {
    mImpl->sourceAlpha = 1.0;
    cairo_set_source_surface(mImpl->cr, CairoOf(surface), x, y);
}
void Canvas::SetSourceImage(const Surface& surface, const Matrix& userToImage, double alpha) {
    mImpl->sourceAlpha = alpha;
    cairo_pattern_t* p = cairo_pattern_create_for_surface(CairoOf(surface));
    const cairo_matrix_t m = ToCairo(userToImage);
    // Cairo's pattern matrix also maps user space to the pattern, so no inversion is needed: a 200
    // pixel wide image shown 100 units wide has xx = 2.
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
    // Without padding, bilinear sampling at the border would mix in transparent pixels and soften
    // the image's edges.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(mImpl->cr, p);
    cairo_pattern_destroy(p);
}
void Canvas::SetOperator(Operator op) {
    cairo_set_operator(mImpl->cr, ToCairo(op));
}
void Canvas::SetFillRule(FillRule rule) {
    cairo_set_fill_rule(mImpl->cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                             : CAIRO_FILL_RULE_WINDING);
}
void Canvas::SetLineWidth(double width) {
    cairo_set_line_width(mImpl->cr, width);
}
void Canvas::SetLineCap(LineCap cap) {
    cairo_set_line_cap(mImpl->cr, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                  : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
}
void Canvas::SetLineJoin(LineJoin join) {
    cairo_set_line_join(mImpl->cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                   : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                             : CAIRO_LINE_JOIN_MITER);
}
void Canvas::SetMiterLimit(double limit) {
    cairo_set_miter_limit(mImpl->cr, limit);
}
// An empty list gives a count of 0, which turns dashing off. Cairo treats a negative length, or a
// list of zeros only, as an error of the context.
void Canvas::SetDash(const std::vector<double>& dashes, double offset) {
    cairo_set_dash(mImpl->cr, dashes.empty() ? nullptr : dashes.data(),
                   static_cast<int>(dashes.size()), offset);
}
void Canvas::SetFastAntialias(bool fast) {
    cairo_set_antialias(mImpl->cr, fast ? CAIRO_ANTIALIAS_FAST : CAIRO_ANTIALIAS_DEFAULT);
}

void Canvas::Fill() {
    FillPreserve();
    cairo_new_path(mImpl->cr);
}
void Canvas::FillPreserve() {
    if (mImpl->sourceAlpha >= 1.0) {
        cairo_fill_preserve(mImpl->cr);
        return;
    }
    // Cairo's patterns carry no alpha of their own: the fill is a paint
    // through the path at that alpha.
    cairo_save(mImpl->cr);
    // The clip is narrowed to the path only until the restore below. The path is not part of the
    // state Cairo saves, so it is still there for the caller afterwards.
    cairo_clip_preserve(mImpl->cr);
    cairo_paint_with_alpha(mImpl->cr, mImpl->sourceAlpha);
    cairo_restore(mImpl->cr);
}
void Canvas::Stroke() {
    // On true the stroke is drawn and the path cleared; on false nothing was touched and
    // cairo_stroke does both. Either way the path ends up empty.
    if (!StrokeThroughCoverage(mImpl->cr, mImpl->coverage)) cairo_stroke(mImpl->cr);
}
// Goes straight to Cairo, since the coverage route would clear the path that must survive here.
void Canvas::StrokePreserve() {
    cairo_stroke_preserve(mImpl->cr);
}
void Canvas::Paint(double alpha) {
    if (alpha >= 1.0)
        cairo_paint(mImpl->cr);
    else
        cairo_paint_with_alpha(mImpl->cr, alpha);
}
// Only the mask's alpha counts; x and y place its top left corner in user space.
void Canvas::MaskSurface(const Surface& mask, double x, double y) {
    cairo_mask_surface(mImpl->cr, CairoOf(mask), x, y);
}

// The Skia engine defines this function and the same Canvas members, so a program can link only
// one of the two.
const char* EngineName() {
    return "cairo";
}

} // namespace iplug::igraphics::engine
