// The NanoVG-style calls, drawn on the IGraphics context's canvas.

#include "platform/graphics/NanoVGSurface.h"

#include "platform/graphics/GraphicsImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using iplug::igraphics::IGraphics;
using iplug::igraphics::NvgState;
namespace engine = iplug::igraphics::engine;

namespace {

// An NVGcontext is never a real object here: the pointer is the IGraphics that GetDrawContext
// cast, and this cast undoes it. Any other pointer passed as the context is undefined behaviour.
IGraphics::Impl& ImplOf(NVGcontext* ctx) {
    return reinterpret_cast<IGraphics*>(ctx)->GetImpl();
}

// NVG_SOURCE_OVER and any unknown value both take the default and become Over.
engine::Operator ToEngine(int op) {
    switch (op) {
    case NVG_SOURCE_IN:
        return engine::Operator::In;
    case NVG_SOURCE_OUT:
        return engine::Operator::Out;
    case NVG_ATOP:
        return engine::Operator::Atop;
    case NVG_DESTINATION_OVER:
        return engine::Operator::DestOver;
    case NVG_DESTINATION_IN:
        return engine::Operator::DestIn;
    case NVG_DESTINATION_OUT:
        return engine::Operator::DestOut;
    case NVG_DESTINATION_ATOP:
        return engine::Operator::DestAtop;
    case NVG_LIGHTER:
        return engine::Operator::Add;
    case NVG_COPY:
        return engine::Operator::Source;
    case NVG_XOR:
        return engine::Operator::Xor;
    default:
        return engine::Operator::Over;
    }
}

unsigned Premul(const float c[4]) {
    return iplug::igraphics::PremultipliedARGB(c[0], c[1], c[2], c[3]);
}

// Straight RGBA bytes into a premultiplied native ARGB surface.
void CopyRGBA(engine::Surface& s, const unsigned char* rgba) {
    unsigned char* data = s.Data();
    const int w = s.Width(), h = s.Height();
    const int stride = s.Stride();
    for (int y = 0; y < h; ++y) {
        // Surface rows are stepped by the stride, which may exceed w * 4, while the source rows
        // are tightly packed.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        const unsigned char* src = rgba + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, src += 4) {
            const unsigned a = src[3];
            // Adding 127 rounds the division to nearest: v = 200 at a = 128 gives 25727 / 255 =
            // 100. Opaque pixels keep their exact value and fully transparent ones become 0.
            auto pm = [a](unsigned v) { return (v * a + 127) / 255; };
            row[x] = (a << 24) | (pm(src[0]) << 16) | (pm(src[1]) << 8) | pm(src[2]);
        }
    }
    s.MarkDirty();
}

// Device-pixel bounds of the current path within the clip; false when empty.
bool DeviceBounds(engine::Canvas* cr, int& x0, int& y0, int& x1, int& y1) {
    double ax, ay, bx, by, cx0, cy0, cx1, cy1;
    // Path and clip extents are intersected in user space first, so the later picture is no larger
    // than what can show.
    cr->FillExtents(ax, ay, bx, by);
    cr->ClipExtents(cx0, cy0, cx1, cy1);
    ax = std::max(ax, cx0), ay = std::max(ay, cy0), bx = std::min(bx, cx1), by = std::min(by, cy1);
    // Written as a negated test so that a NaN extent also counts as empty.
    if (!(bx > ax && by > ay)) return false;
    cr->UserToDevice(ax, ay);
    cr->UserToDevice(bx, by);
    // A mirroring transform swaps the corners, hence min and max. Rounding goes outwards so partly
    // covered pixels stay inside: 10.2 to 19.7 becomes 10 to 20.
    x0 = static_cast<int>(std::floor(std::min(ax, bx)));
    y0 = static_cast<int>(std::floor(std::min(ay, by)));
    x1 = static_cast<int>(std::ceil(std::max(ax, bx)));
    y1 = static_cast<int>(std::ceil(std::max(ay, by)));
    return x1 > x0 && y1 > y0;
}

// Paints the gradient as a ready-made picture from the shadow cache, laid over the device bounds
// of the path and filled through the path itself. Expects finite paint values, which nvgFill
// checks beforehand.
void FillBoxGradient(IGraphics::Impl& d) {
    engine::Canvas* cr = d.cr;
    const NvgState& s = d.nvg;
    int x0, y0, x1, y1;
    if (!DeviceBounds(cr, x0, y0, x1, y1)) return;
    const engine::Matrix m = cr->GetMatrix();
    // The square root of the determinant is the mean scale of the transform: a plain 2x zoom has
    // determinant 4 and gives 2. Extent, radius and feather are turned into device pixels with it.
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    double cx = s.xform[4], cy = s.xform[5];
    cr->UserToDevice(cx, cy);
    // Lengths are keyed in 1/64 pixel steps, so 1.5 becomes 96. Float noise below that step then
    // does not produce a separate picture.
    auto q = [](double v) { return iplug::igraphics::SaturatedInt(std::round(v * 64.0)); };
    // The centre is stored relative to the bounds. A box that moves by whole pixels, bounds
    // included, therefore gives the same key and reuses its picture.
    iplug::igraphics::BoxShadowCache::Key key{x1 - x0,
                                              y1 - y0,
                                              q(cx - x0),
                                              q(cy - y0),
                                              q(s.extent[0] * scale),
                                              q(s.extent[1] * scale),
                                              q(s.radius * scale),
                                              q(s.feather * scale),
                                              Premul(s.inner),
                                              Premul(s.outer)};
    const engine::Surface* picture = d.shadows.Get(key);
    if (!picture) return;
    // The picture is in device pixels, so it is placed under the identity matrix at (x0, y0);
    // otherwise the current transform would scale it a second time. The caller's matrix is
    // restored before the fill.
    cr->Identity();
    cr->SetSourceSurface(*picture, x0, y0);
    cr->SetMatrix(m);
    cr->SetOperator(ToEngine(s.compositeOp));
    cr->SetFillRule(engine::FillRule::Winding);
    cr->FillPreserve();
    // Over is put back after each fill so the composite operator does not leak into other drawing
    // on the shared canvas.
    cr->SetOperator(engine::Operator::Over);
}

// Maps the image through the paint's transform and fills the current path with it. Each early
// return leaves the canvas untouched, so a pattern that cannot be drawn paints nothing.
void FillImage(IGraphics::Impl& d) {
    using engine::Matrix;
    engine::Canvas* cr = d.cr;
    const NvgState& s = d.nvg;
    auto it = d.images.find(s.image);
    if (it == d.images.end()) return;
    const engine::Surface& image = *it->second;
    const double iw = image.Width();
    const double ih = image.Height();
    // The extents are divisors in the scaling below.
    if (s.extent[0] == 0.f || s.extent[1] == 0.f) return;
    const Matrix toPaint{s.xform[0], s.xform[1], s.xform[2], s.xform[3], s.xform[4], s.xform[5]};
    Matrix toUser;
    if (!toPaint.Invert(toUser)) return;
    // Goes from user space to paint space, then to image pixels. With a 200 pixel wide image over
    // an extent of 100, paint x = 50 samples image x = 100.
    const Matrix toPattern = toUser.Then(Matrix::Scaling(iw / s.extent[0], ih / s.extent[1]));
    // Pixman samples the image through the device-to-image matrix in 16.16
    // fixed point; an image squeezed far below a pixel overflows it, and the
    // fill then blanks the whole window, later controls included. Such a
    // pattern shows nothing anyway, on either engine.
    Matrix toDevice;
    // Despite its name, toDevice receives the inverse of the current matrix and so maps device to
    // user space.
    if (!cr->GetMatrix().Invert(toDevice)) return;
    const Matrix deviceToImage = toDevice.Then(toPattern);
    // Stays below 32768, where the signed 16.16 range ends. A 200 pixel image squeezed to 0.005
    // device pixels would step 40000 image pixels per device pixel and is skipped.
    constexpr double kMaxSampleStep = 3e4;
    for (double v : {deviceToImage.xx, deviceToImage.yx, deviceToImage.xy, deviceToImage.yy})
        if (!(std::fabs(v) <= kMaxSampleStep)) return;
    // Only the alpha of the inner colour matters for an image; its red, green and blue are not
    // read.
    cr->SetSourceImage(image, toPattern, std::clamp(s.inner[3], 0.f, 1.f));
    cr->SetOperator(ToEngine(s.compositeOp));
    cr->SetFillRule(engine::FillRule::Winding);
    cr->FillPreserve();
    cr->SetOperator(engine::Operator::Over);
}

} // namespace

// The result is this same object under another type, so it is valid exactly as long as the
// IGraphics.
void* IGraphics::GetDrawContext() {
    return reinterpret_cast<NVGcontext*>(this);
}

NVGcolor nvgRGB(unsigned char r, unsigned char g, unsigned char b) {
    return nvgRGBA(r, g, b, 255);
}

NVGcolor nvgRGBA(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    return NVGcolor{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

NVGcolor nvgRGBf(float r, float g, float b) {
    return NVGcolor{r, g, b, 1.f};
}
NVGcolor nvgRGBAf(float r, float g, float b, float a) {
    return NVGcolor{r, g, b, a};
}

NVGpaint nvgBoxGradient(NVGcontext*, float x, float y, float w, float h, float r, float f,
                        NVGcolor icol, NVGcolor ocol) {
    NVGpaint p{};
    // The transform is a pure translation to the centre of the box, and the extents are half
    // sizes: x = 10 with w = 60 gives centre 40 and half width 30.
    p.xform[0] = 1.f, p.xform[3] = 1.f;
    p.xform[4] = x + 0.5f * w;
    p.xform[5] = y + 0.5f * h;
    p.extent[0] = 0.5f * w;
    p.extent[1] = 0.5f * h;
    p.radius = r;
    // Feather is kept at 1 or more, so the edge never has a zero-width fade.
    p.feather = std::max(1.f, f);
    p.innerColor = icol;
    p.outerColor = ocol;
    p.image = 0;
    return p;
}

NVGpaint nvgImagePattern(NVGcontext*, float ox, float oy, float ex, float ey, float angle,
                         int image, float alpha) {
    NVGpaint p{};
    const float c = std::cos(angle), s = std::sin(angle);
    // The first pair is where the paint's x axis points and the second its y axis, so the image
    // turns about (ox, oy), its origin corner, and not about its centre.
    p.xform[0] = c, p.xform[1] = s, p.xform[2] = -s, p.xform[3] = c;
    p.xform[4] = ox, p.xform[5] = oy;
    p.extent[0] = ex;
    p.extent[1] = ey;
    // Image 0 is what a failed nvgCreateImageRGBA returns; in a paint it would
    // mean "no image, fill with the colour" and paint the pattern's white. A
    // pattern of it names an image that never exists instead, so it paints
    // nothing, like the pattern of a deleted image.
    p.image = image != 0 ? image : -1;
    p.innerColor = p.outerColor = NVGcolor{1.f, 1.f, 1.f, alpha};
    return p;
}

void nvgBeginPath(NVGcontext* ctx) {
    ImplOf(ctx).cr->NewPath();
}

void nvgRect(NVGcontext* ctx, float x, float y, float w, float h) {
    using iplug::igraphics::Limited;
    // A rectangle with a NaN or infinite value adds nothing to the path.
    if (!iplug::igraphics::Finite({x, y, w, h})) return;
    // The far edges are summed in double, where two large floats neither overflow nor lose as much
    // precision.
    const double x1 = double(x) + w, y1 = double(y) + h;
    // When limiting changes no edge, the original w and h go through without the rounding of (x +
    // w) - x. Otherwise the size is recomputed from the limited edges, so that both edges stay
    // consistent.
    if (Limited(x) == x && Limited(y) == y && Limited(x1) == x1 && Limited(y1) == y1)
        ImplOf(ctx).cr->Rectangle(x, y, w, h);
    else
        ImplOf(ctx).cr->Rectangle(Limited(x), Limited(y), Limited(x1) - Limited(x),
                                  Limited(y1) - Limited(y));
}

void nvgFillColor(NVGcontext* ctx, NVGcolor color) {
    NvgState& s = ImplOf(ctx).nvg;
    s.hasPaint = true;
    s.image = 0;
    s.radius = 0.f;
    s.feather = 1.f;
    // Inner and outer get identical bytes, which is how nvgFill recognises a plain colour.
    // Resetting the image above matters just as much, since a leftover id would select the image
    // branch.
    const float c[4] = {color.r, color.g, color.b, color.a};
    std::memcpy(s.inner, c, sizeof c);
    std::memcpy(s.outer, c, sizeof c);
}

// The paint is copied without applying the current transform. The matrix in force at nvgFill
// decides where it lands, not the one at this call.
void nvgFillPaint(NVGcontext* ctx, NVGpaint paint) {
    NvgState& s = ImplOf(ctx).nvg;
    s.hasPaint = true;
    std::memcpy(s.xform, paint.xform, sizeof s.xform);
    s.extent[0] = paint.extent[0];
    s.extent[1] = paint.extent[1];
    s.radius = paint.radius;
    s.feather = paint.feather;
    const float in[4] = {paint.innerColor.r, paint.innerColor.g, paint.innerColor.b,
                         paint.innerColor.a};
    const float out[4] = {paint.outerColor.r, paint.outerColor.g, paint.outerColor.b,
                          paint.outerColor.a};
    std::memcpy(s.inner, in, sizeof in);
    std::memcpy(s.outer, out, sizeof out);
    s.image = paint.image;
}

void nvgGlobalCompositeOperation(NVGcontext* ctx, int op) {
    // Stored as given; ToEngine translates it at fill time.
    ImplOf(ctx).nvg.compositeOp = op;
}

// Picks one of three ways to paint from the stored state: image, plain colour or box gradient.
// Each of them preserves the path, so several fills can be stacked on one path with different
// paints.
void nvgFill(NVGcontext* ctx) {
    IGraphics::Impl& d = ImplOf(ctx);
    NvgState& s = d.nvg;
    // Without any paint set, the fill is opaque white. The call writes to the same state that s
    // refers to, so the checks below already see it.
    if (!s.hasPaint) nvgFillColor(ctx, nvgRGBA(255, 255, 255, 255));
    using iplug::igraphics::Finite;
    if (!Finite({s.xform[0], s.xform[1], s.xform[2], s.xform[3], s.xform[4], s.xform[5],
                 s.extent[0], s.extent[1], s.radius, s.feather}) ||
        !Finite({s.inner[0], s.inner[1], s.inner[2], s.inner[3], s.outer[0], s.outer[1], s.outer[2],
                 s.outer[3]}))
        return; // a paint Cairo cannot take draws nothing
    // The image test has to come first: nvgImagePattern sets both colours equal, and the
    // comparison below would take its paint for a plain colour.
    if (s.image != 0) {
        FillImage(d);
    } else if (std::memcmp(s.inner, s.outer, sizeof s.inner) == 0) {
        d.cr->SetSourceRGBA(s.inner[0], s.inner[1], s.inner[2], s.inner[3]);
        d.cr->SetOperator(ToEngine(s.compositeOp));
        d.cr->SetFillRule(engine::FillRule::Winding);
        d.cr->FillPreserve();
        d.cr->SetOperator(engine::Operator::Over);
    } else {
        FillBoxGradient(d);
    }
}

int nvgCreateImageRGBA(NVGcontext* ctx, int w, int h, int, const unsigned char* data) {
    // Bounds each side, and with it the memory: 16384 x 16384 at 4 bytes a pixel is already 1 GiB.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return 0;
    IGraphics::Impl& d = ImplOf(ctx);
    std::unique_ptr<engine::Surface> s =
        engine::Surface::Create(engine::Surface::Format::ARGB32, w, h);
    if (!s) return 0;
    // Null data is accepted and leaves the pixels as Create made them, for a later nvgUpdateImage
    // to fill.
    if (data) CopyRGBA(*s, data);
    // Ids are taken from a rising counter, so deleting an image does not free its id for the next
    // one.
    const int id = d.nextImage++;
    d.images[id] = std::move(s);
    return id;
}

// No size is passed: data must hold width * height * 4 bytes for the size given at creation. An
// unknown id or null data changes nothing.
void nvgUpdateImage(NVGcontext* ctx, int image, const unsigned char* data) {
    IGraphics::Impl& d = ImplOf(ctx);
    auto it = d.images.find(image);
    if (it != d.images.end() && data) CopyRGBA(*it->second, data);
}

// Either output pointer may be null. An unknown image reports 0 by 0.
void nvgImageSize(NVGcontext* ctx, int image, int* w, int* h) {
    IGraphics::Impl& d = ImplOf(ctx);
    auto it = d.images.find(image);
    const bool found = it != d.images.end();
    if (w) *w = found ? it->second->Width() : 0;
    if (h) *h = found ? it->second->Height() : 0;
}

void nvgDeleteImage(NVGcontext* ctx, int image) {
    IGraphics::Impl& d = ImplOf(ctx);
    auto it = d.images.find(image);
    if (it == d.images.end()) return;
    // A fill state or paint may still hold this id. FillImage then fails to find it and paints
    // nothing.
    d.images.erase(it);
}
