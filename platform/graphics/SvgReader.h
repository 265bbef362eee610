#pragma once
// Private to platform/graphics (and its tests): the reader of the small SVG
// subset that the editor's icons are written in. Plain functions from text to
// shapes, no pixels; SvgDocument.cpp draws the shapes through IGraphics's path
// calls, so they look the same on every drawing engine.
//
// What is read, and nothing else (anything outside it refuses the document,
// with a message that names what was found):
//  - XML: an optional declaration, comments, elements with single- or
//    double-quoted attributes, the five predefined entities; no document type,
//    CDATA, processing instructions, text or namespace prefixes on elements.
//  - <svg> as the root, holding only <path> and <rect> (no groups, no nesting).
//    On <svg>: width, height (a number with no unit, px, pt, pc, in, cm or mm;
//    the last five at the given dots per inch), viewBox; xmlns (the SVG
//    namespace), xmlns:*, version and id, which change nothing.
//    The size is width by height when both are given, else the view box's;
//    the view box is fitted into that size keeping its proportions, centred.
//  - <path d>: M L H V C S Q T A Z in both forms, with implicit repeats, SVG's
//    number grammar and arc flags written without separators. Arcs become
//    cubic Béziers (out-of-range radii scaled up as SVG prescribes).
//  - <rect x y width height> (no rounded corners). These and stroke-width
//    are in user units: a number, with px or no unit.
//  - Painting, on <svg> (inherited) or on a shape: fill and stroke (none, #rgb,
//    #rrggbb, the sixteen basic colour names, grey, cyan or magenta),
//    fill-rule, stroke-width, stroke-linecap, stroke-linejoin,
//    stroke-miterlimit; unset, SVG's defaults (a black fill, no stroke, width
//    1, miter limit 4). No style attribute, opacity, transform, gradient or
//    text.
// Limits against hostile input: at most 1 MiB of text, 4096 shapes, 2^20 path
// points, numbers within ±1e7, a size of at most 16384 pixels a side.

#include "platform/graphics/IGraphicsStructs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iplug::igraphics::svg {

struct Point {
    double x = 0.0, y = 0.0;
};

// A path as the drawing calls take it: moves, lines, cubic Béziers and
// closes. A cubic takes three points (two controls and its end), the others
// one (a close: the point it returns to). Every drawing verb follows a move.
enum class Verb : unsigned char { Move, Line, Cubic, Close };
struct Path {
    std::vector<Verb> verbs;
    std::vector<Point> points;
    bool Empty() const { return verbs.empty(); }
};

// How a shape is painted; SVG's defaults. Colours are opaque.
struct Painting {
    std::optional<IColor> fill = IColor(255, 0, 0, 0); // empty: none
    EFillRule fillRule = EFillRule::Winding;
    std::optional<IColor> stroke;
    double strokeWidth = 1.0; // user units
    ELineCap cap = ELineCap::Butt;
    ELineJoin join = ELineJoin::Miter;
    double miterLimit = 4.0;
};

struct Shape : Painting {
    Path path;
};

struct Rect {
    double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
};

struct Document {
    double width = 0.0, height = 0.0; // the document's own size in pixels
    Rect viewBox;                     // user units
    std::vector<Shape> shapes;        // in painting order
    Rect extent;                      // what the shapes may cover, strokes included (user units)
};

struct ReadResult {
    std::optional<Document> document;
    std::string error; // why there is none
};

// The document in text, or why it is refused. dpi converts pt, pc, in, cm and mm.
ReadResult ReadSvg(std::string_view text, double dpi = 72.0);

// Path data into out (appended). False with a message on the first error: the
// path is then incomplete and the document is refused.
bool ParsePathData(std::string_view d, Path& out, std::string& error);

// The elliptical arc from `from` to `to` as at most four cubic Béziers
// appended to path (a line when a radius is zero, nothing when the ends meet).
// Angles in degrees.
void AppendArc(Path& path, Point from, double rx, double ry, double xAxisRotation, bool largeArc,
               bool sweep, Point to);

} // namespace iplug::igraphics::svg
