// The SVG subset reader without pixels: path data into moves, lines, cubics
// and closes; arcs onto their ellipses; documents read or refused with a
// message; malformed and mutated documents never crash it.

#include "platform/graphics/SvgReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace iplug::igraphics::svg {
namespace {

// One letter per verb, for comparing whole paths as text. The lookup relies on the enum's order:
// move, line, cubic, close.
std::string Verbs(const Path& p) {
    std::string s;
    for (Verb v : p.verbs) s += "MLCZ"[static_cast<int>(v)];
    return s;
}

TEST(SvgPathData, CommandsBecomeMovesLinesCubicsAndCloses) {
    struct Case {
        const char* d;
        const char* verbs;
        std::vector<Point> points;
    };
    // Points are absolute whatever the command was: after m1 2, l3 4 gives 4,6, then h1 gives 5,6
    // and v-1 gives 5,5. A move or line has one point and a cubic three, and a close also stores
    // one, the subpath's start. A quadratic's controls move two thirds of the way towards its own
    // control: Q3 3 6 0 from the origin gives 2,2 and 4,2. The T after it reflects 3,3 about 6,0
    // to 9,-3, hence 8,-2 and 10,-2.
    const Case cases[] = {
        {"M1 2L3 4", "ML", {{1, 2}, {3, 4}}},
        {"m1 2l3 4h1v-1z", "MLLLZ", {{1, 2}, {4, 6}, {5, 6}, {5, 5}, {1, 2}}},
        {"M1 1H5V6h-1v-1", "MLLLL", {{1, 1}, {5, 1}, {5, 6}, {4, 6}, {4, 5}}},
        // Numbers after a move are lines; relative ones after a relative move.
        {"M0 0 1 1 2 2", "MLL", {{0, 0}, {1, 1}, {2, 2}}},
        {"m1 1 2 2", "ML", {{1, 1}, {3, 3}}},
        {"M1 1m1 1l1 0", "MML", {{1, 1}, {2, 2}, {3, 2}}},
        // Packed numbers: a second point starts a new number, signs separate.
        {"M.5.5L-1-2e1", "ML", {{0.5, 0.5}, {-1, -20}}},
        {"M1e2,2E-1 , 3+4", "ML", {{100, 0.2}, {3, 4}}},
        {"  M 1 , 2 \n L\t3,4  ", "ML", {{1, 2}, {3, 4}}},
        // Drawing after a close starts again at the closed subpath's start.
        {"M1 1L2 1L2 2ZL5 5", "MLLZML", {{1, 1}, {2, 1}, {2, 2}, {1, 1}, {1, 1}, {5, 5}}},
        {"M1 1L2 2zl1 0", "MLZML", {{1, 1}, {2, 2}, {1, 1}, {1, 1}, {2, 1}}},
        {"M0 0L1 0ZZ", "MLZ", {{0, 0}, {1, 0}, {0, 0}}},
        // S reflects the last C control; without a C before it, the control is the point.
        {"M0 0C1 0 2 1 2 2S3 4 4 4",
         "MCC",
         {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 4}, {4, 4}}},
        {"M0 0S3 4 4 4", "MC", {{0, 0}, {0, 0}, {3, 4}, {4, 4}}},
        {"M1 1c1 0 2 1 2 2s1 2 2 2",
         "MCC",
         {{1, 1}, {2, 1}, {3, 2}, {3, 3}, {3, 4}, {4, 5}, {5, 5}}},
        // Quadratics as cubics; T reflects the last Q control.
        {"M0 0Q3 3 6 0", "MC", {{0, 0}, {2, 2}, {4, 2}, {6, 0}}},
        {"M0 0Q3 3 6 0T12 0", "MCC", {{0, 0}, {2, 2}, {4, 2}, {6, 0}, {8, -2}, {10, -2}, {12, 0}}},
        {"M0 0T6 0", "MC", {{0, 0}, {0, 0}, {2, 0}, {6, 0}}},
        // Arc flags need no separator; a zero radius is a line.
        {"M0 0a5 5 0 1010 0", "MCC", {}},
        {"M0 0A0 5 0 0 1 10 0", "ML", {{0, 0}, {10, 0}}},
        {"M3 3A5 5 0 0 1 3 3", "M", {{3, 3}}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        Path p;
        std::string error;
        ASSERT_TRUE(ParsePathData(c.d, p, error)) << error;
        EXPECT_EQ(Verbs(p), c.verbs);
        // The arc with packed flags lists no points; its verbs alone show that 1010 was split into
        // flag 1, flag 0 and the number 10. The geometry of arcs has a test of its own below.
        if (c.points.empty()) continue;
        // Has to stop the test on a mismatch, because the loop indexes both lists with one count.
        ASSERT_EQ(p.points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(p.points[i].x, c.points[i].x, 1e-12) << "point " << i;
            EXPECT_NEAR(p.points[i].y, c.points[i].y, 1e-12) << "point " << i;
        }
    }
}

TEST(SvgPathData, MalformedDataIsRefusedWithWhereItWentWrong) {
    struct Case {
        const char* d;
        const char* message;
    };
    // Several cases sit right beside accepted data. Numbers after Z have no command to repeat, one
    // comma may separate numbers but not two, and 1.2.3. reads as 1.2 and .3 before the lone point
    // fails. 1e999 does not fit a double, while 1e8 does and is refused all the same.
    const Case cases[] = {
        {"L1 1", "must start with M"},      {"1 1", "must start with M"},
        {"M1", "a number is missing"},      {"M1 1L", "a number is missing"},
        {"M1 1L2 x", "expected a number"},  {"M1 1X2 2", "expected a number"},
        {"M1 1Z 2 2", "unexpected"},        {"M0 0A1 1 0 2 0 1 1", "arc flag"},
        {"M0 0A1 1 0 1", "arc flag"},       {"M1e999 0", "expected a number"},
        {"M1e8 0", "expected a number"},    {"M- 1", "expected a number"},
        {"M1 1,,2 2", "expected a number"}, {"M1.2.3.", "expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        Path p;
        std::string error;
        EXPECT_FALSE(ParsePathData(c.d, p, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Each message also has to say at which offset reading stopped.
        EXPECT_NE(error.find("offset"), std::string::npos) << error;
    }
}

// The point at t on the cubic whose four points start at p0, from 0 at the first to 1 at the last.
Point CubicAt(const Point* p0, double t) {
    const double u = 1.0 - t;
    auto f = [&](double a, double b, double c, double d) {
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    return {f(p0[0].x, p0[1].x, p0[2].x, p0[3].x), f(p0[0].y, p0[1].y, p0[2].y, p0[3].y)};
}

TEST(SvgArc, PiecesLieOnTheEllipseThroughTheRightSide) {
    // The centre and the scaled radii describe the ellipse that the arc must lie on. Radii too
    // short for the distance grow by one common factor: 4 and 2 across a chord of 20 along the
    // longer axis become 10 and 5. Both ways round can lie on the same ellipse, so a point on the
    // expected side tells them apart. A piece spans at most a quarter turn here, so a half circle
    // takes two.
    struct Case {
        const char* name;
        Point from;
        double rx, ry, rotation;
        bool large, sweep;
        Point to;
        Point centre;
        double radiusX, radiusY; // after scaling
        Point passes;            // a point the arc goes through
        int pieces;
    };
    // clang-format off
    const Case cases[] = {
        {"half circle, positive sweep",      {0, 0}, 5, 5, 0, false, true,   {10, 0}, {5, 0},  5,  5, {5, -5},  2},
        {"half circle, negative sweep",      {0, 0}, 5, 5, 0, false, false,  {10, 0}, {5, 0},  5,  5, {5, 5},   2},
        {"radii too small grow",             {0, 0}, 1, 1, 0, true, true,    {10, 0}, {5, 0},  5,  5, {5, -5},  2},
        {"negative radii count as positive", {0, 0}, -5, -5, 0, false, true, {10, 0}, {5, 0},  5,  5, {5, -5},  2},
        {"small quarter",                    {0, 0}, 5, 5, 0, false, true,   {5, 5},  {0, 5},  5,  5, {3.5355, 1.4645}, 1},
        {"large three quarters",             {0, 0}, 5, 5, 0, true, true,    {5, 5},  {5, 0},  5,  5, {5, -5},  3},
        {"large, negative sweep",            {0, 0}, 5, 5, 0, true, false,   {5, 5},  {0, 5},  5,  5, {-5, 5},  3},
        {"rotated ellipse",                  {0, 0}, 10, 5, 90, false, true, {0, 20}, {0, 10}, 10, 5, {5, 10},  2},
        {"rotated ellipse, radii grow",      {0, 0}, 4, 2, 90, false, true,  {0, 20}, {0, 10}, 10, 5, {5, 10},  2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path p;
        AppendArc(p, c.from, c.rx, c.ry, c.rotation, c.large, c.sweep, c.to);
        ASSERT_EQ(Verbs(p), std::string("M").append(static_cast<size_t>(c.pieces), 'C'));
        // Compared exactly: the arc must end on the requested point itself, with no rounding left
        // over from sines and cosines.
        EXPECT_EQ(p.points.back().x, c.to.x);
        EXPECT_EQ(p.points.back().y, c.to.y);
        const double phi = c.rotation * 3.14159265358979323846 / 180.0;
        double nearest = 1e9;
        for (int k = 0; k < c.pieces; ++k) {
            // Neighbouring pieces share a point. The move's point is index 0 and each cubic adds
            // three, so piece 1 uses points 3 to 6.
            const Point* seg = &p.points[static_cast<size_t>(3 * k)];
            // 1/32 is exact in binary, so t lands on 1.0 and the end of the piece is sampled too.
            for (double t = 0.0; t <= 1.0; t += 1.0 / 32) {
                const Point q = CubicAt(seg, t);
                // In the ellipse's own frame, every point is at unit distance.
                const double dx = q.x - c.centre.x, dy = q.y - c.centre.y;
                // Turns the offset from the centre back by the rotation and divides by the radii.
                // For the ellipse rotated by 90 degrees, the point 5,10 is 5,0 from the centre,
                // which becomes 0,-1.
                const double ex = (std::cos(phi) * dx + std::sin(phi) * dy) / c.radiusX;
                const double ey = (-std::sin(phi) * dx + std::cos(phi) * dy) / c.radiusY;
                // A cubic only approximates an arc; over a quarter circle it strays by about
                // 0.0003 of the radius, which this bound leaves room for.
                EXPECT_NEAR(std::hypot(ex, ey), 1.0, 1e-3) << "piece " << k << " t " << t;
                nearest = std::min(nearest, std::hypot(q.x - c.passes.x, q.y - c.passes.y));
            }
        }
        // The samples lie close enough together to come within 0.3 of the expected point, while a
        // half circle of radius 5 on the wrong side stays about 7 away.
        EXPECT_LT(nearest, 0.3) << "the arc goes round the other side";
    }
}

TEST(SvgDocument, SizesViewBoxesAndPaintAreRead) {
    const char* ns = "xmlns=\"http://www.w3.org/2000/svg\"";
    struct Case {
        std::string text;
        double dpi;
        double width, height;
        Rect viewBox;
        size_t shapes;
    };
    // The tag is left open, so that each case adds its own attributes and closes it.
    const std::string open = std::string("<svg ") + ns;
    // The second field is the dots per inch that turn physical units into pixels: 1in and 72pt are
    // both 96 at 96, and 25.4mm is 72 at 72. A pica is a sixth of an inch, so 12 at 72. Without a
    // view box, the size itself becomes one that starts at 0,0. The last field counts the shapes
    // kept: an empty path, a path with neither fill nor stroke and a rectangle without width are
    // dropped.
    const Case cases[] = {
        {open + " width=\"16\" height=\"12\" viewBox=\"0 0 32 24\"><path d=\"M0 0H1\"/></svg>",
         72,
         16,
         12,
         {0, 0, 32, 24},
         1},
        {open + " viewBox=\"-2,-2 , 16 12\"/>", 72, 16, 12, {-2, -2, 16, 12}, 0},
        // With only one of width and height, the view box gives the size.
        {open + " width=\"40\" viewBox=\"0 0 16 12\"/>", 72, 16, 12, {0, 0, 16, 12}, 0},
        {open + " width=\"20px\" height=\"10\"/>", 72, 20, 10, {0, 0, 20, 10}, 0},
        {open + " width=\"1in\" height=\"72pt\"/>", 96, 96, 96, {0, 0, 96, 96}, 0},
        {open + " width=\"25.4mm\" height=\"2.54cm\"/>", 72, 72, 72, {0, 0, 72, 72}, 0},
        {open + " width=\"1pc\" height=\"1pc\"/>", 72, 12, 12, {0, 0, 12, 12}, 0},
        // What the reader skips: declaration, comments, BOM, empty shapes.
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- an icon -->\n" + open +
             " xmlns:xlink=\"http://www.w3.org/1999/xlink\" version='1.1' id='a&amp;b'"
             " width='8' height='8'>\n<!-- nothing -->\n<path d=''/><path d='M0 0H8' "
             "fill='none'/><rect width='0' height='4'/>\n</svg>\n<!-- done -->\n",
         72,
         8,
         8,
         {0, 0, 8, 8},
         0},
        {open + " width=\"8\" height=\"8\"><rect width=\"2\" height=\"3\"></rect>"
                "<path d=\"M0 0H1\" ></path ></svg >",
         72,
         8,
         8,
         {0, 0, 8, 8},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ReadResult r = ReadSvg(c.text, c.dpi);
        // Stops here on a refused document, since the lines below dereference it.
        ASSERT_TRUE(r.document) << r.error;
        const Document& d = *r.document;
        EXPECT_DOUBLE_EQ(d.width, c.width);
        EXPECT_DOUBLE_EQ(d.height, c.height);
        EXPECT_DOUBLE_EQ(d.viewBox.x, c.viewBox.x);
        EXPECT_DOUBLE_EQ(d.viewBox.y, c.viewBox.y);
        EXPECT_DOUBLE_EQ(d.viewBox.w, c.viewBox.w);
        EXPECT_DOUBLE_EQ(d.viewBox.h, c.viewBox.h);
        EXPECT_EQ(d.shapes.size(), c.shapes);
    }
}

TEST(SvgDocument, PaintingAttributesAndTheirInheritanceFromTheRoot) {
    // The root turns fill off and sets a stroke of width 2. The first path takes all of that over,
    // the second swaps it for a fill, and the other two override parts of it.
    const ReadResult r = ReadSvg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" fill=\"none\" "
        "stroke=\"#abc\" stroke-width=\"2\">"
        "<path d=\"M0 0H4\"/>"
        "<path d=\"M0 0H4\" fill=\"#102030\" fill-rule=\"evenodd\" stroke=\"none\"/>"
        "<path d=\"M0 0H4\" stroke=\"teal\" stroke-width=\"0.5px\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"bevel\" stroke-miterlimit=\"7\"/>"
        "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" stroke-linecap=\"square\" "
        "stroke-linejoin=\"round\" fill=\"black\"/></svg>");
    ASSERT_TRUE(r.document) << r.error;
    const std::vector<Shape>& s = r.document->shapes;
    // Guards the indexing below.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_FALSE(s[0].fill);
    // Three-digit colours double each digit: #abc is #aabbcc.
    EXPECT_EQ(s[0].stroke, IColor(255, 0xaa, 0xbb, 0xcc));
    EXPECT_EQ(s[0].strokeWidth, 2.0);
    // Nothing sets cap, join or miter limit for this path, so these are SVG's initial values.
    EXPECT_EQ(s[0].cap, ELineCap::Butt);
    EXPECT_EQ(s[0].join, ELineJoin::Miter);
    EXPECT_EQ(s[0].miterLimit, 4.0);
    EXPECT_EQ(s[1].fill, IColor(255, 0x10, 0x20, 0x30));
    EXPECT_EQ(s[1].fillRule, EFillRule::EvenOdd);
    EXPECT_FALSE(s[1].stroke);
    EXPECT_EQ(s[2].stroke, IColor(255, 0, 128, 128));
    EXPECT_EQ(s[2].strokeWidth, 0.5);
    EXPECT_EQ(s[2].cap, ELineCap::Round);
    EXPECT_EQ(s[2].join, ELineJoin::Bevel);
    EXPECT_EQ(s[2].miterLimit, 7.0);
    EXPECT_EQ(s[3].fill, IColor(255, 0, 0, 0));
    // No fill-rule is given here or on the root, which means nonzero winding.
    EXPECT_EQ(s[3].fillRule, EFillRule::Winding);
    EXPECT_EQ(s[3].cap, ELineCap::Square);
    EXPECT_EQ(s[3].join, ELineJoin::Round);
    // A rectangle becomes a path of its four corners and a close; the third corner is 1 + 3, 2 +
    // 4.
    EXPECT_EQ(Verbs(s[3].path), "MLLLZ");
    EXPECT_EQ(s[3].path.points[2].x, 4.0);
    EXPECT_EQ(s[3].path.points[2].y, 6.0);
    // What the shapes cover, strokes included (a miter reaches 4 half-widths).
    EXPECT_DOUBLE_EQ(r.document->extent.x, -4.0);
    // The first path decides the width: it runs from 0 to 4 with a half-width of 1 and a miter
    // limit of 4, so it may reach from -4 to 8.
    EXPECT_DOUBLE_EQ(r.document->extent.w, 12.0);
}

TEST(SvgDocument, AnythingOutsideTheSubsetIsRefusedWithAMessage) {
    // Has a valid size, so a case built on it fails for its own reason and not for a missing
    // width.
    const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"";
    struct Case {
        std::string text;
        const char* message;
    };
    // The message is a part of the expected error, and it also pins which check comes first:
    // "<svg><rect" is refused for the root's missing size before the unclosed rectangle is
    // noticed. A root without a namespace gets as far as its other errors, but one with a foreign
    // namespace is refused for that. The last case passes 1 MiB with blanks alone, which would
    // otherwise be harmless between tags.
    const Case cases[] = {
        {"", "expected an element"},
        {"   ", "expected an element"},
        {"not xml at all", "text is not read"},
        {"<svg", "not closed"},
        {"<svg ", "not closed"},
        {"<svg><rect", "neither a width"},
        {open + "><rect", "not closed"},
        {open + "><path d=\"M", "not closed"},
        {open + ">", "<svg> is not closed"},
        {open + "></svg", "expected > to close"},
        {open + "></g>", "expected </svg>"},
        {open + "/><svg/>", "more after </svg>"},
        {open + "/>trailing", "text is not read"},
        {"<g/>", "root element is <g>"},
        {"<svg:svg/>", "root element"},
        {"<!DOCTYPE svg><svg/>", "document type"},
        {open + "><![CDATA[x]]></svg>", "CDATA"},
        {open + "><?pi x?></svg>", "processing instructions"},
        {open + "><!-- open", "comment is not closed"},
        {open + ">text</svg>", "text is not read"},
        {open + "><g><path d=\"M0 0H1\"/></g></svg>", "<g> is not read"},
        {open + "><circle r=\"4\"/></svg>", "<circle> is not read"},
        {open + "><svg/></svg>", "<svg> is not read"},
        {open + "><path d=\"M0 0H1\"><path d=\"M0 0\"/></path></svg>", "expected </path>"},
        {open + "><path transform=\"scale(2)\" d=\"M0 0H1\"/></svg>", "attribute transform"},
        {open + "><path style=\"fill:red\" d=\"M0 0H1\"/></svg>", "attribute style"},
        {open + "><path opacity=\"0.5\" d=\"M0 0H1\"/></svg>", "attribute opacity"},
        {open + "><path inkscape:label=\"x\" d=\"M0 0H1\"/></svg>", "attribute inkscape:label"},
        {open + "><rect rx=\"2\" width=\"4\" height=\"4\"/></svg>", "attribute rx"},
        {open + "><path d=\"L1 1\"/></svg>", "must start with M"},
        {open + "><path d=\"M0 0\" d=\"M1 1\"/></svg>", "given twice"},
        {open + "><path d=M0/></svg>", "quoted value"},
        {open + "><path d=\"M0 0\" fill=\"#12\"/></svg>", "value \"#12\""},
        {open + "><path d=\"M0 0\" fill=\"rgb(1,2,3)\"/></svg>", "attribute fill"},
        {open + "><path d=\"M0 0\" fill=\"currentColor\"/></svg>", "attribute fill"},
        {open + "><path d=\"M0 0\" fill=\"url(#g)\"/></svg>", "attribute fill"},
        {open + "><path d=\"M0 0\" fill-rule=\"inherit\"/></svg>", "attribute fill-rule"},
        {open + "><path d=\"M0 0\" stroke-width=\"-1\"/></svg>", "attribute stroke-width"},
        {open + "><path d=\"M0 0\" stroke-width=\"1em\"/></svg>", "attribute stroke-width"},
        {open + "><path d=\"M0 0\" stroke-linejoin=\"arcs\"/></svg>", "stroke-linejoin"},
        {open + "><path d=\"M0 0\" stroke-miterlimit=\"0.5\"/></svg>", "stroke-miterlimit"},
        {open + "><rect width=\"-1\" height=\"4\"/></svg>", "negative size"},
        {open + "><rect width=\"4mm\" height=\"4\"/></svg>", "attribute width of <rect>"},
        {open + " id=\"a&nbsp;\"/>", "predefined entities"},
        {open + " id=\"a<b\"/>", "< inside a value"},
        {open + " preserveAspectRatio=\"none\"/>", "preserveAspectRatio"},
        {"<svg xmlns=\"http://example.com/\" width=\"1\" height=\"1\"/>", "namespace"},
        {"<svg width=\"50%\" height=\"16\"/>", "attribute width of <svg>"},
        {"<svg width=\"0\" height=\"16\"/>", "attribute width of <svg>"},
        {"<svg width=\"16\" height=\"16em\"/>", "attribute height of <svg>"},
        {"<svg viewBox=\"0 0 0 10\"/>", "attribute viewBox"},
        {"<svg viewBox=\"0 0 10\"/>", "attribute viewBox"},
        {"<svg viewBox=\"0 0 10 10 10\"/>", "attribute viewBox"},
        {"<svg/>", "neither a width"},
        {"<svg width=\"20000\" height=\"16\"/>", "larger than 16384"},
        {"<svg width=\"1\" height=\"1\">" + std::string(1 << 20, ' ') + "</svg>",
         "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        // Cut short because one case is more than a mebibyte long.
        SCOPED_TRACE(c.text.substr(0, 120));
        const ReadResult r = ReadSvg(c.text);
        EXPECT_FALSE(r.document);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(SvgDocument, TooManyShapesOrPointsAreRefused) {
    std::string many = "<svg width=\"1\" height=\"1\">";
    // About 74 kB of text, far below the size limit, so the number of shapes is what gets refused.
    for (int i = 0; i < 4097; ++i) many += "<path d=\"M0 0H1\"/>";
    EXPECT_NE(ReadSvg(many + "</svg>").error.find("too many"), std::string::npos);
    // More points than 1 MiB of text can ask for: the path data's own limit.
    std::string d;
    // Eight characters with three points each: 1.2 million points in 3.2 MB. ReadSvg would refuse
    // that text for its size, so the path parser is called directly.
    for (int i = 0; i < 400000; ++i) d += "M0 0H1V1";
    Path p;
    std::string error;
    EXPECT_FALSE(ParsePathData(d, p, error));
    EXPECT_NE(error.find("too many points"), std::string::npos) << error;
}

// Reads in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// text, which the reader refuses, so the first assertion of the test below reports it.
std::string ReadFile(const std::string& file) {
    std::ifstream in(std::string(ORVAT_ICON_SOURCE_DIR) + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every prefix of a real icon that stops before its closing tag is refused,
// and thousands of byte changes never crash the reader or give a point that
// is not a finite number.
TEST(SvgDocument, CutAndMutatedIconsNeverCrashTheReader) {
    // The fixed seed makes each run try the same changes. The generator runs on from file to file,
    // so a new order of the names gives each icon other changes.
    std::mt19937 random(20270103);
    for (const char* file : {"edit_icon.svg", "exit.svg", "map.svg", "settings.svg"}) {
        SCOPED_TRACE(file);
        const std::string text = ReadFile(file);
        ASSERT_TRUE(ReadSvg(text).document) << ReadSvg(text).error;
        // The index just past the closing tag. The longest prefix tried lacks only its last >;
        // whatever follows the tag, such as a final newline, may be missing without harm.
        const size_t closed = text.rfind("</svg>") + 6;
        for (size_t n = 0; n < closed; ++n)
            EXPECT_FALSE(ReadSvg(text.substr(0, n)).document) << "cut at " << n;
        // Characters that mean something to markup, numbers, path data, colours or entities, plus
        // a newline and a byte that is never valid UTF-8. Such changes get further into the reader
        // than arbitrary bytes would.
        const char kBytes[] = "<>/=\"' -.e0159AaMmLlZz#&;!?\n\xff";
        for (int round = 0; round < 3000; ++round) {
            std::string mutated = text;
            // One to four changes, each replacing a byte, erasing up to eight or inserting one.
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < changes; ++k) {
                const size_t at = random() % mutated.size();
                switch (random() % 3) {
                case 0:
                    // The 1 taken off leaves out the array's terminating null.
                    mutated[at] = kBytes[random() % (sizeof kBytes - 1)];
                    break;
                case 1:
                    // Erasing stops at the end of the string, so a count that reaches past it is
                    // allowed.
                    mutated.erase(at, 1 + random() % 8);
                    break;
                default:
                    mutated.insert(at, 1, kBytes[random() % (sizeof kBytes - 1)]);
                    break;
                }
                // Keeps at least one byte, since the next change takes a remainder by the size.
                if (mutated.empty()) mutated.assign(1, '<');
            }
            const ReadResult r = ReadSvg(mutated);
            // Either outcome is allowed for a mutated icon, but a refusal must carry a message.
            if (!r.document) {
                EXPECT_FALSE(r.error.empty());
                continue;
            }
            // A document that still loads may hold changed numbers, so each of its points is
            // checked.
            for (const Shape& s : r.document->shapes)
                for (const Point& p : s.path.points)
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << mutated;
        }
    }
}

} // namespace
} // namespace iplug::igraphics::svg
