#pragma once
// Private to platform/graphics: the one seam between IGraphics and the raster
// engine that fills its pixels. Everything above it (shapes, text layout, box
// shadows, layers, the NanoVG-style calls) is written once against Canvas and
// Surface; each engine implements them in a source folder of its own, and the
// build compiles exactly one (see CMakeLists.txt). No public header names it.
//
// The model is a drawing context in the usual immediate style: a current path
// built in user space and kept in device space, a transform, a clip, a source
// paint, an operator and line settings, with Save/Restore of all but the path.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics::engine {

// Maps user space to device space: x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0.
struct Matrix {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;

    static Matrix Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix Translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    // First this, then b.
    Matrix Then(const Matrix& b) const;
    bool Invert(Matrix& out) const; // false when singular or not finite
    void Apply(double& x, double& y) const;
    void ApplyDistance(double& dx, double& dy) const; // without the offset
};

enum class Operator {
    Clear,
    Source,
    Over,
    In,
    Out,
    Atop,
    DestOver,
    DestIn,
    DestOut,
    DestAtop,
    Xor,
    Add
};
enum class FillRule { Winding, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct ColorStop {
    double offset;
    double r, g, b, a; // straight, 0-1
};

// A gradient in the user space in force when it becomes the source; beyond its
// ends it keeps its end colours.
struct Gradient {
    enum class Kind { Linear, Radial } kind = Kind::Linear;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // linear: from, to
    double cx = 0, cy = 0, radius = 0;     // radial: centre and outer radius (inner 0)
    std::vector<ColorStop> stops;
};

// Pixels that a Canvas draws on or reads from: premultiplied ARGB in 32-bit
// native words, or 8-bit coverage.
class Surface {
public:
    enum class Format { ARGB32, A8 };
    // Null when the surface cannot be made (size out of range, no memory).
    static std::unique_ptr<Surface> Create(Format format, int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    Format GetFormat() const;
    int Width() const;
    int Height() const;
    int Stride() const;
    // Pixels for reading or writing; call MarkDirty after writing them.
    std::uint8_t* Data();
    const std::uint8_t* Data() const;
    void MarkDirty();
    bool WritePNG(const std::string& path) const;

    struct Impl;
    explicit Surface(std::unique_ptr<Impl> impl); // for the engine
    Impl& GetImpl() { return *mImpl; }
    const Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

// A path detached from a context, in the user space it was copied in.
class Path {
public:
    Path();
    ~Path();
    Path(Path&&) noexcept;
    Path& operator=(Path&&) noexcept;
    bool Empty() const;

    struct Impl;
    Impl& GetImpl() { return *mImpl; }
    const Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

class Canvas {
public:
    explicit Canvas(Surface& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Surface& Target();
    // Starts afresh on another surface (a reused canvas, so that a warm frame
    // allocates nothing): the state of a new Canvas, the kept paths dropped.
    void Retarget(Surface& target);
    // False once the engine refused a call so that nothing would draw again;
    // the owner then makes a new Canvas.
    bool Ok() const;

    void Save();
    void Restore();

    Matrix GetMatrix() const;
    void SetMatrix(const Matrix& m);
    void Identity();
    void Translate(double tx, double ty);
    void Scale(double sx, double sy);
    void UserToDevice(double& x, double& y) const;

    // ---- the current path ----
    void NewPath();
    void NewSubPath(); // the next piece starts without a line from the last point
    void MoveTo(double x, double y);
    void LineTo(double x, double y); // a MoveTo without a current point
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void ClosePath();
    void Rectangle(double x, double y, double w, double h);
    // Radians, 0 along +x, growing towards +y; a line joins the current point
    // to the start. ArcNegative runs the other way.
    void Arc(double cx, double cy, double r, double a1, double a2);
    void ArcNegative(double cx, double cy, double r, double a1, double a2);
    bool HasCurrentPoint() const;
    void GetCurrentPoint(double& x, double& y) const;
    Path CopyPath() const;
    void AppendPath(const Path& path);
    // Keeps the current path aside (a stack) and brings it back as it was,
    // replacing whatever path is current then; a warm frame allocates nothing.
    void PushPath();
    void PopPath();
    // Bounds of the area the path would fill, in user space (all 0 when empty).
    void FillExtents(double& x1, double& y1, double& x2, double& y2) const;

    // ---- clip ----
    void ResetClip();
    void Clip(); // narrows the clip to the path and clears the path
    void ClipPreserve();
    void ClipExtents(double& x1, double& y1, double& x2, double& y2) const; // user space
    // The clip as user-space rectangles; false when it is not made of rectangles.
    bool ClipRectangles(std::vector<double>& xywh) const;

    // ---- source and settings ----
    void SetSourceRGBA(double r, double g, double b, double a);
    void SetSource(const Gradient& gradient);
    // The surface's pixel (0, 0) at user (x, y), unfiltered, transparent outside.
    void SetSourceSurface(const Surface& surface, double x, double y);
    // The surface through userToImage (user space to its pixels), bilinear and
    // padded with its edge pixels, at an alpha.
    void SetSourceImage(const Surface& surface, const Matrix& userToImage, double alpha);
    void SetOperator(Operator op);
    void SetFillRule(FillRule rule);
    void SetLineWidth(double width);
    void SetLineCap(LineCap cap);
    void SetLineJoin(LineJoin join);
    void SetMiterLimit(double limit);
    void SetDash(const std::vector<double>& dashes, double offset);
    void SetFastAntialias(bool fast);

    // ---- drawing ----
    void Fill(); // clears the path
    void FillPreserve();
    void Stroke(); // clears the path
    void StrokePreserve();
    void Paint(double alpha); // the source over the whole clip
    // The source through the coverage of an A8 surface whose pixel (0, 0) is at user (x, y).
    void MaskSurface(const Surface& mask, double x, double y);

    struct Impl;
    Impl& GetImpl() { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

// The engine's name ("cairo" or "skia"), for reports and picture names.
const char* EngineName();

} // namespace iplug::igraphics::engine
