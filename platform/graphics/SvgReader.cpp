// The SVG subset reader: a small XML scanner, the attribute values the subset
// knows, and the path grammar. Everything is bounded by the input's length, so
// no document makes it loop for long or grow without limit.

#include "platform/graphics/SvgReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace iplug::igraphics::svg {

namespace {

// These limits bound the work and the memory of one document. kMaxPoints is checked twice: for a
// single path while it is parsed, and for the sum over the shapes that are kept.
constexpr size_t kMaxText = 1 << 20;
constexpr size_t kMaxShapes = 4096;
constexpr size_t kMaxPoints = 1 << 20;
// Bounds each number as written; relative path commands can still add up to coordinates beyond it.
constexpr double kMaxNumber = 1e7;
constexpr double kMaxSide = 16384.0;
constexpr double kPi = 3.14159265358979323846;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.';
}

// Puts input into an error message, cut to its first 40 bytes so that long path data does not
// flood the message.
std::string Quoted(std::string_view s) {
    constexpr size_t kShown = 40;
    std::string out = "\"";
    out.append(s.substr(0, kShown));
    if (s.size() > kShown) out += "...";
    return out + "\"";
}

// ---- numbers and lists ----

// A cursor over an attribute value or path data.
struct Scanner {
    std::string_view s;
    size_t i = 0;
    bool AtEnd() const { return i >= s.size(); }
    // The end reads as '\0', so callers can compare the next character without a bounds check of
    // their own.
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(s[i])) ++i;
    }
    // Spaces with at most one comma among them.
    void SkipCommaSpace() {
        SkipSpace();
        if (Peek() == ',') {
            ++i;
            SkipSpace();
        }
    }
    // SVG's number: sign, digits with an optional fraction, optional exponent.
    bool Number(double& out) {
        // Works on the copy j, and sets i and out only after every check has passed. A failed call
        // therefore leaves the cursor at the number's first character, which is where error
        // messages point.
        const size_t start = i;
        size_t j = i;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        // Counts digits on both sides of the point together, so ".5" and "5." are numbers while
        // "." and "-" are not.
        size_t digits = 0;
        while (j < s.size() && IsDigit(s[j])) ++j, ++digits;
        if (j < s.size() && s[j] == '.') {
            ++j;
            while (j < s.size() && IsDigit(s[j])) ++j, ++digits;
        }
        if (digits == 0) return false;
        // An exponent only when digits follow, so "2em" stays a number and a unit.
        if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
            size_t k = j + 1;
            if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
            if (k < s.size() && IsDigit(s[k])) {
                while (k < s.size() && IsDigit(s[k])) ++k;
                j = k;
            }
        }
        // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
        // It also ignores the locale, so the decimal separator stays a point.
        const char* first = s.data() + start + (s[start] == '+' ? 1 : 0);
        double v = 0.0;
        const auto r = std::from_chars(first, s.data() + j, v);
        // An overflowing number such as 1e400 comes back with an error code and is refused, not
        // clamped.
        if (r.ec != std::errc() || r.ptr != s.data() + j || !std::isfinite(v) ||
            std::fabs(v) > kMaxNumber)
            return false;
        out = v;
        i = j;
        return true;
    }
};

// Succeeds when text holds exactly count numbers and nothing else. After a failure the first
// entries of out may already be overwritten, so callers must not use them.
bool ParseNumberList(std::string_view text, double* out, int count) {
    Scanner sc{text};
    sc.SkipSpace();
    for (int k = 0; k < count; ++k) {
        // A comma is accepted between numbers but not before the first or after the last: "0,0
        // 24,24" is read, "0 0 24 24," is not.
        if (k > 0) sc.SkipCommaSpace();
        if (!sc.Number(out[k])) return false;
    }
    sc.SkipSpace();
    return sc.AtEnd();
}

// A length in pixels: a number with no unit or an absolute unit.
bool ParseLength(std::string_view text, double dpi, double& out) {
    Scanner sc{text};
    sc.SkipSpace();
    double v = 0.0;
    if (!sc.Number(v)) return false;
    // The unit must follow the number directly; "10 mm" leaves " mm", which matches no entry and
    // is refused.
    std::string_view unit = text.substr(sc.i);
    while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
    struct Unit {
        const char* name;
        double perInch; // 0: pixels as they are
    };
    static const Unit kUnits[] = {{"", 0.0},   {"px", 0.0},  {"pt", 72.0}, {"pc", 6.0},
                                  {"in", 1.0}, {"cm", 2.54}, {"mm", 25.4}};
    for (const Unit& u : kUnits) {
        if (unit != u.name) continue;
        // At a dpi of 96, "12pt" gives 12 × 96 / 72 = 16 pixels and "25.4mm" gives 96, while
        // "12px" stays 12 at any dpi.
        out = u.perInch > 0.0 ? v * dpi / u.perInch : v;
        // The number is bounded by kMaxNumber, but dpi may be any finite value, so the product can
        // still overflow.
        return std::isfinite(out);
    }
    return false;
}

// A length in user units: a number, with px or no unit.
bool ParseUserLength(std::string_view text, double& out) {
    Scanner sc{text};
    sc.SkipSpace();
    if (!sc.Number(out)) return false;
    // Looked for right after the number, so "2px" is read and "2 px" is refused by the check for
    // the end.
    if (text.substr(sc.i, 2) == "px") sc.i += 2;
    sc.SkipSpace();
    return sc.AtEnd();
}

// ---- colours ----

bool ParseColor(std::string_view text, std::optional<IColor>& out) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // "none" empties the optional, which later means that this fill or stroke is not painted. It
    // overrides a colour taken over from the root.
    if (text == "none") {
        out.reset();
        return true;
    }
    auto hex = [](char c) {
        if (IsDigit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (!text.empty() && text[0] == '#' && (text.size() == 4 || text.size() == 7)) {
        int v[6] = {};
        const size_t n = text.size() - 1;
        for (size_t k = 0; k < n; ++k)
            if ((v[k] = hex(text[k + 1])) < 0) return false;
        // A short form doubles each digit, and d × 16 + d is d × 17: "#08f" becomes 0, 136, 255,
        // the same as "#0088ff".
        if (n == 3)
            out = IColor(255, v[0] * 17, v[1] * 17, v[2] * 17);
        else
            out = IColor(255, v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
        return true;
    }
    struct Named {
        const char* name;
        int r, g, b;
    };
    static const Named kNames[] = {
        {"black", 0, 0, 0},       {"silver", 192, 192, 192}, {"gray", 128, 128, 128},
        {"grey", 128, 128, 128},  {"white", 255, 255, 255},  {"maroon", 128, 0, 0},
        {"red", 255, 0, 0},       {"purple", 128, 0, 128},   {"fuchsia", 255, 0, 255},
        {"magenta", 255, 0, 255}, {"green", 0, 128, 0},      {"lime", 0, 255, 0},
        {"olive", 128, 128, 0},   {"yellow", 255, 255, 0},   {"navy", 0, 0, 128},
        {"blue", 0, 0, 255},      {"teal", 0, 128, 128},     {"aqua", 0, 255, 255},
        {"cyan", 0, 255, 255}};
    // Names are compared exactly, lower case included, so "Red" falls through to the refusal like
    // any name not in the table.
    for (const Named& c : kNames) {
        if (text == c.name) {
            out = IColor(255, c.r, c.g, c.b);
            return true;
        }
    }
    return false;
}

// ---- painting ----

template <typename T, size_t N>
bool Keyword(std::string_view text, const std::pair<const char*, T> (&table)[N], T& out) {
    // Leaves out as it was when no entry matches.
    for (const auto& [name, value] : table) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    return false;
}

// Separates an attribute that is not about painting, which ReadAttributes then looks up among the
// element's own, from a painting attribute with a bad value, which ends the reading.
enum class Applied { Yes, NotPaint, Bad };

// One painting attribute; shapes start from the root's painting.
Applied ApplyPaint(std::string_view name, std::string_view value, Painting& p) {
    static const std::pair<const char*, EFillRule> kRules[] = {{"nonzero", EFillRule::Winding},
                                                               {"evenodd", EFillRule::EvenOdd}};
    static const std::pair<const char*, ELineCap> kCaps[] = {
        {"butt", ELineCap::Butt}, {"round", ELineCap::Round}, {"square", ELineCap::Square}};
    static const std::pair<const char*, ELineJoin> kJoins[] = {
        {"miter", ELineJoin::Miter}, {"round", ELineJoin::Round}, {"bevel", ELineJoin::Bevel}};
    bool ok = false;
    if (name == "fill")
        ok = ParseColor(value, p.fill);
    else if (name == "stroke")
        ok = ParseColor(value, p.stroke);
    else if (name == "fill-rule")
        ok = Keyword(value, kRules, p.fillRule);
    else if (name == "stroke-linecap")
        ok = Keyword(value, kCaps, p.cap);
    else if (name == "stroke-linejoin")
        ok = Keyword(value, kJoins, p.join);
    else if (name == "stroke-width")
        ok = ParseUserLength(value, p.strokeWidth) && p.strokeWidth >= 0.0;
    else if (name == "stroke-miterlimit")
        ok = ParseNumberList(value, &p.miterLimit, 1) && p.miterLimit >= 1.0;
    else
        return Applied::NotPaint;
    // On Bad, p may already hold the refused value, for example a negative stroke width. This does
    // no harm as long as callers drop the whole painting on Bad, as ReadAttributes' callers do.
    return ok ? Applied::Yes : Applied::Bad;
}

// ---- path data ----

class PathBuilder {
public:
    // Keeps a reference, so the path must outlive the builder. Each verb owns a fixed number of
    // points: one for a move, line or close and three for a cubic. Whoever walks the path relies
    // on that to stay in step.
    explicit PathBuilder(Path& path) : mPath(path) {}

    void MoveTo(Point p) {
        mPath.verbs.push_back(Verb::Move);
        mPath.points.push_back(p);
        mStart = mCurrent = p;
        mOpen = true;
    }
    void LineTo(Point p) {
        Continue();
        mPath.verbs.push_back(Verb::Line);
        mPath.points.push_back(p);
        mCurrent = p;
    }
    void CubicTo(Point c1, Point c2, Point p) {
        Continue();
        mPath.verbs.push_back(Verb::Cubic);
        mPath.points.insert(mPath.points.end(), {c1, c2, p});
        mCurrent = p;
    }
    // A close stores the subpath's start as its point and makes it the current point, so relative
    // commands that follow count from there. The builder also refuses to close before the first
    // move.
    void Close() {
        if (!mOpen) return; // a second close in a row adds nothing
        mPath.verbs.push_back(Verb::Close);
        mPath.points.push_back(mStart);
        mCurrent = mStart;
        mOpen = false;
    }
    Point Current() const { return mCurrent; }

private:
    // Drawing after a close starts a new subpath at the closed one's start.
    void Continue() {
        // "M0 0 L10 0 Z L5 5" thus becomes move, line, close, move to 0 0, line to 5 5. MoveTo
        // sets mOpen, so the move is added once per close.
        if (!mOpen) MoveTo(mStart);
    }
    Path& mPath;
    Point mStart, mCurrent;
    bool mOpen = false;
};

// What one path command leaves behind for the next: relative coordinates start from at, and the
// other two fields decide where a smooth curve begins.
struct Cursor {
    Point at;
    Point lastControl; // of the previous C/S or Q/T, for S and T
    char lastCommand = 0;
};

bool IsCommand(char c) {
    return c != '\0' && std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) != std::string_view::npos;
}

// How many numbers each command takes.
int Arguments(char upper) {
    // Expects the letter in upper case. A result of 0 also tells ParsePathData that no numbers may
    // repeat the command.
    switch (upper) {
    case 'M':
    case 'L':
    case 'T':
        return 2;
    case 'H':
    case 'V':
        return 1;
    case 'C':
        return 6;
    case 'S':
    case 'Q':
        return 4;
    case 'A':
        return 7;
    case 'Z':
        return 0;
    default:
        return -1;
    }
}

// Gives the first control of a smooth curve: the previous control mirrored through the current
// point, so that the curves join without a corner. From 10 10 with a last control of 8 6 it is 12
// 14. The mirror applies within one family, S after C or S and T after Q or T; after anything else
// it is the current point itself.
Point Reflected(const Cursor& c, char upper) {
    const char last = static_cast<char>(c.lastCommand & ~0x20); // upper case
    const bool smooth = upper == 'S' ? (last == 'C' || last == 'S') : (last == 'Q' || last == 'T');
    if (!smooth) return c.at;
    return {2.0 * c.at.x - c.lastControl.x, 2.0 * c.at.y - c.lastControl.y};
}

// Runs one command whose numbers are already read into a, as many as Arguments gives for it. The
// switch reads the cursor as the previous command left it, so the cursor may be updated only at
// the end.
void Execute(char cmd, const double* a, Cursor& c, PathBuilder& b) {
    const bool rel = cmd >= 'a';
    const char upper = static_cast<char>(cmd & ~0x20);
    // All points of a relative command count from the position before it, not from one another:
    // "c1 1 2 2 3 0" at 10 10 ends at 13 10.
    const double ox = rel ? c.at.x : 0.0, oy = rel ? c.at.y : 0.0;
    auto pt = [&](int k) { return Point{ox + a[k], oy + a[k + 1]}; };
    // Commands without a control point record the old position. It is not used for mirroring,
    // because Reflected checks the last command first.
    Point control = c.at;
    switch (upper) {
    case 'M':
        b.MoveTo(pt(0));
        break;
    case 'L':
        b.LineTo(pt(0));
        break;
    case 'H':
        b.LineTo({ox + a[0], c.at.y});
        break;
    case 'V':
        b.LineTo({c.at.x, oy + a[0]});
        break;
    case 'C':
        control = pt(2);
        b.CubicTo(pt(0), control, pt(4));
        break;
    case 'S':
        control = pt(0);
        b.CubicTo(Reflected(c, 'S'), control, pt(2));
        break;
    case 'Q':
    case 'T': {
        // The quadratic's own control is kept in the cursor, not the cubic handles made from it,
        // since a following T must mirror the former.
        control = upper == 'Q' ? pt(0) : Reflected(c, 'T');
        const Point p0 = c.at, p = upper == 'Q' ? pt(2) : pt(0);
        // The same curve as a cubic: each handle lies two thirds of the way from its end to the
        // control. From 0 0 over 3 3 to 6 0 the handles are 2 2 and 4 2.
        b.CubicTo({p0.x + 2.0 / 3.0 * (control.x - p0.x), p0.y + 2.0 / 3.0 * (control.y - p0.y)},
                  {p.x + 2.0 / 3.0 * (control.x - p.x), p.y + 2.0 / 3.0 * (control.y - p.y)}, p);
        break;
    }
    case 'A': {
        // The arc is built in a path of its own and replayed through the builder, so that an arc
        // after a close gets its move as any other drawing does. When both ends are equal the arc
        // holds just its move and nothing is added.
        Path arc;
        AppendArc(arc, c.at, a[0], a[1], a[2], a[3] != 0.0, a[4] != 0.0, pt(5));
        // The arc's own path starts with a move; its pieces continue ours.
        for (size_t v = 1, p = 1; v < arc.verbs.size(); ++v) {
            if (arc.verbs[v] == Verb::Line) {
                b.LineTo(arc.points[p++]);
            } else {
                b.CubicTo(arc.points[p], arc.points[p + 1], arc.points[p + 2]);
                p += 3;
            }
        }
        break;
    }
    case 'Z':
        b.Close();
        break;
    }
    // Taken from the builder because after Z it is the subpath's start and not the last point
    // drawn.
    c.at = b.Current();
    c.lastControl = control;
    c.lastCommand = cmd;
}

} // namespace

// Appends an elliptical arc as at most four cubics. The path gets a move to from when it is empty
// or just closed; otherwise from is expected to be its current point, which is not checked.
void AppendArc(Path& path, Point from, double rx, double ry, double xAxisRotation, bool largeArc,
               bool sweep, Point to) {
    if (path.verbs.empty() || path.verbs.back() == Verb::Close) {
        path.verbs.push_back(Verb::Move);
        path.points.push_back(from);
    }
    // With equal ends the ellipse is not determined, so nothing is drawn.
    if (from.x == to.x && from.y == to.y) return;
    rx = std::fabs(rx), ry = std::fabs(ry);
    // A radius of zero gives a straight line; it also keeps the divisions by rx and ry below from
    // dividing by zero.
    if (rx == 0.0 || ry == 0.0) {
        path.verbs.push_back(Verb::Line);
        path.points.push_back(to);
        return;
    }
    // Endpoint to centre parameterisation, with the ellipse's axes along x and y.
    const double phi = xAxisRotation * kPi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (from.x - to.x) / 2.0, dy = (from.y - to.y) / 2.0;
    // x1 and y1 are half the chord in the ellipse's own axes, measured from the chord's middle.
    // The middle is added back once the centre is known.
    const double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
    // Radii too small to join the ends grow, keeping their proportion, until they just do.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Two ends 4 apart with radii of 1 give a half chord of 2, lambda = 4 and k = 2, so both radii
    // become 2 and the arc is a half circle.
    if (lambda > 1.0) {
        const double k = std::sqrt(lambda);
        rx *= k, ry *= k;
    }
    const double rx2 = rx * rx, ry2 = ry * ry, x12 = x1 * x1, y12 = y1 * y1;
    const double denom = rx2 * y12 + ry2 * x12;
    // After the radii have grown the difference is zero in theory and may round to just below it;
    // without the max the square root would be NaN.
    double coef = denom > 0.0 ? std::sqrt(std::max(0.0, (rx2 * ry2 - denom) / denom)) : 0.0;
    // Two ellipses of these radii pass through both ends, with centres on opposite sides of the
    // chord. The two flags together choose the side.
    if (largeArc == sweep) coef = -coef;
    const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x + to.x) / 2.0;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y + to.y) / 2.0;
    // u and v point from the centre to the two ends, scaled so that the ellipse becomes a unit
    // circle; angles can be measured there.
    const double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
    const double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
    const double theta1 = std::atan2(uy, ux);
    // Cross and dot product give the signed turn from u to v, between minus and plus half a turn.
    // The two lines after it take the long way round when the sign does not fit sweep: −90° with
    // sweep set becomes 270°.
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (!sweep && delta > 0.0) delta -= 2.0 * kPi;
    if (sweep && delta < 0.0) delta += 2.0 * kPi;
    // Squares of extreme radii can overflow or shrink to zero. If that spoils the centre or the
    // angle, the ends are still joined, by a line.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(delta)) {
        path.verbs.push_back(Verb::Line);
        path.points.push_back(to);
        return;
    }
    // Pieces of at most a quarter turn, each a cubic with handles 4/3 tan(a/4) long.
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2.0) - 1e-9)), 1, 4);
    // The 1e-9 taken off above keeps a quarter turn that rounded slightly upwards in one piece. A
    // half turn gives two steps of 90° and k ≈ 0.5523. Step and k are negative when the arc runs
    // backwards, which also turns the handles round.
    const double step = delta / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    // Takes a point of the unit circle to the page: scaled by the radii, rotated, then moved to
    // the centre.
    auto onEllipse = [&](double ex, double ey) {
        return Point{cx + rx * cosPhi * ex - ry * sinPhi * ey,
                     cy + rx * sinPhi * ex + ry * cosPhi * ey};
    };
    double a = theta1;
    for (int n = 0; n < pieces; ++n) {
        const double b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        // The last piece ends on to itself, so rounding in the angles cannot leave a gap before
        // the next command.
        const Point end = n == pieces - 1 ? to : onEllipse(cb, sb);
        path.verbs.push_back(Verb::Cubic);
        path.points.insert(path.points.end(), {onEllipse(ca - k * sa, sa + k * ca),
                                               onEllipse(cb + k * sb, sb - k * cb), end});
        a = b;
    }
}

// Appends to out as it reads, so after an error out holds the segments before it. Data that is
// empty or just spaces succeeds and adds nothing.
bool ParsePathData(std::string_view d, Path& out, std::string& error) {
    Scanner sc{d};
    PathBuilder builder(out);
    Cursor cursor;
    char cmd = 0;
    auto fail = [&](const std::string& what) {
        error = "path data " + Quoted(d) + ": " + what + " at offset " + std::to_string(sc.i);
        return false;
    };
    sc.SkipSpace();
    while (!sc.AtEnd()) {
        const char c = sc.Peek();
        if (IsCommand(c)) {
            if (cmd == 0 && (c & ~0x20) != 'M') return fail("the path must start with M or m");
            cmd = c;
            ++sc.i;
            sc.SkipSpace();
        } else if (cmd == 0) {
            return fail("the path must start with M or m");
        } else if ((cmd & ~0x20) == 'Z') {
            // Z takes no numbers, so nothing can repeat it. Without this check the loop would run
            // Z again and again without moving forward.
            return fail(std::string("unexpected ") + Quoted(d.substr(sc.i, 1)));
        }
        // Else the numbers repeat the last command (after a move: as lines).
        const int n = Arguments(static_cast<char>(cmd & ~0x20));
        double args[7] = {};
        for (int k = 0; k < n; ++k) {
            if (k > 0) sc.SkipCommaSpace();
            // A flag is a single character and needs no separator after it: in "a5 5 0 0110 10"
            // the flags are 0 and 1 and the end is 10 10. Read as a number, "0110" would swallow
            // both flags and a coordinate.
            const bool isFlag = (cmd & ~0x20) == 'A' && (k == 3 || k == 4);
            if (isFlag) {
                const char f = sc.Peek();
                if (f != '0' && f != '1') return fail("an arc flag must be 0 or 1");
                args[k] = f - '0';
                ++sc.i;
            } else if (!sc.Number(args[k])) {
                return fail(sc.AtEnd() ? "a number is missing" : "expected a number");
            }
        }
        Execute(cmd, args, cursor, builder);
        // Checked after every command, so the path can pass the limit by no more than one
        // command's points.
        if (out.points.size() > kMaxPoints) return fail("too many points");
        // "M0 0 10 0 10 10" is therefore one move and two lines. This has to come after Execute,
        // which needs the original letter.
        if (cmd == 'M') cmd = 'L';
        if (cmd == 'm') cmd = 'l';
        // A comma may stand between one set of numbers and the next, but not after Z, where it is
        // reported as unexpected.
        if (n > 0)
            sc.SkipCommaSpace();
        else
            sc.SkipSpace();
    }
    return true;
}

namespace {

// ---- the XML of the subset ----

struct Attribute {
    // Points into the document's text, as does Element's name, so the text must outlive the
    // elements.
    std::string_view name;
    std::string value; // entities replaced
};

struct Element {
    std::string_view name;
    std::vector<Attribute> attributes;
    bool selfClosed = false;
};

class XmlReader {
public:
    // The methods share one position that moves forward through the text, and one error. They
    // return false after a failure, and the position is then of no further use except for the
    // message.
    explicit XmlReader(std::string_view text) : mText(text) {}

    // Skips spaces, comments and (at the start) the declaration. False with an
    // error on anything else that is not an element.
    bool SkipMisc(bool atStart) {
        for (;;) {
            while (mPos < mText.size() && IsSpace(mText[mPos])) ++mPos;
            if (Starts("<!--")) {
                // The search starts behind the opening, so that "<!-->" does not close itself with
                // its own dashes.
                const size_t end = mText.find("-->", mPos + 4);
                if (end == std::string_view::npos) return Fail("a comment is not closed");
                mPos = end + 3;
            } else if (atStart && Starts("<?xml") && mPos + 5 < mText.size() &&
                       IsSpace(mText[mPos + 5])) {
                const size_t end = mText.find("?>", mPos);
                if (end == std::string_view::npos) return Fail("the XML declaration is not closed");
                mPos = end + 2;
            } else if (Starts("<!DOCTYPE")) {
                return Fail("document type declarations are not read");
            } else if (Starts("<![CDATA[")) {
                return Fail("CDATA sections are not read");
            } else if (Starts("<?")) {
                return Fail("processing instructions are not read");
            } else if (mPos < mText.size() && mText[mPos] != '<') {
                return Fail("text is not read (found " + Quoted(mText.substr(mPos)) + ")");
            } else {
                // Reached at the end of the text or at a '<' that opens a tag; AtEnd and AtEndTag
                // tell callers which.
                return true;
            }
            // After a comment a declaration is no longer at the start and is refused as a
            // processing instruction. Leading spaces do not count as a step.
            atStart = false;
        }
    }

    bool AtEnd() const { return mPos >= mText.size(); }
    bool AtEndTag() const { return Starts("</"); }

    // Expects the position at the '<', where SkipMisc leaves it, and a fresh element, since
    // attributes are appended to e and selfClosed is never reset.
    bool ReadStartTag(Element& e) {
        if (!Starts("<")) return Fail("expected an element");
        ++mPos;
        if (!Name(e.name)) return Fail("expected an element name");
        for (;;) {
            const size_t before = mPos;
            while (mPos < mText.size() && IsSpace(mText[mPos])) ++mPos;
            if (Starts("/>")) {
                mPos += 2;
                e.selfClosed = true;
                return true;
            }
            if (Starts(">")) {
                ++mPos;
                return true;
            }
            if (AtEnd()) return Fail("the tag of <" + std::string(e.name) + "> is not closed");
            // Comes after the tests for the tag's end, so x="1"/> is read while x="1"y="2" is
            // refused.
            if (mPos == before) return Fail("expected a space before an attribute");
            Attribute a;
            if (!Name(a.name)) return Fail("expected an attribute name");
            for (const Attribute& other : e.attributes)
                if (other.name == a.name)
                    return Fail("attribute " + std::string(a.name) + " is given twice");
            while (mPos < mText.size() && IsSpace(mText[mPos])) ++mPos;
            if (!Starts("=")) return Fail("expected = after " + std::string(a.name));
            ++mPos;
            while (mPos < mText.size() && IsSpace(mText[mPos])) ++mPos;
            if (!Value(a.value)) return false;
            e.attributes.push_back(std::move(a));
        }
    }

    // The name must match the element that is open. As shapes cannot contain elements, callers
    // need no stack of open tags.
    bool ReadEndTag(std::string_view name) {
        if (!Starts("</")) return Fail("expected </" + std::string(name) + ">");
        mPos += 2;
        std::string_view found;
        if (!Name(found) || found != name) return Fail("expected </" + std::string(name) + ">");
        while (mPos < mText.size() && IsSpace(mText[mPos])) ++mPos;
        if (!Starts(">")) return Fail("expected > to close </" + std::string(name));
        ++mPos;
        return true;
    }

    bool Fail(const std::string& what) {
        // The first error stays, since it names the cause and later ones may just follow from it.
        // The offset is the current position, so fail before moving on.
        if (mError.empty()) mError = what + " (at offset " + std::to_string(mPos) + ")";
        return false;
    }
    const std::string& Error() const { return mError; }

private:
    // mPos must not pass the text's end, because substr throws beyond it. At the end itself substr
    // is empty, so no token matches.
    bool Starts(std::string_view s) const { return mText.substr(mPos, s.size()) == s; }

    bool Name(std::string_view& out) {
        const size_t start = mPos;
        if (mPos >= mText.size() || !IsNameStart(mText[mPos])) return false;
        while (mPos < mText.size() && IsNameChar(mText[mPos])) ++mPos;
        out = mText.substr(start, mPos - start);
        return true;
    }

    bool Value(std::string& out) {
        if (mPos >= mText.size() || (mText[mPos] != '"' && mText[mPos] != '\''))
            return Fail("expected a quoted value");
        const char quote = mText[mPos++];
        const size_t end = mText.find(quote, mPos);
        if (end == std::string_view::npos) return Fail("a value is not closed");
        const std::string_view raw = mText.substr(mPos, end - mPos);
        if (raw.find('<') != std::string_view::npos) return Fail("< inside a value");
        static const std::pair<std::string_view, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        // One pass from left to right, and replaced characters are not looked at again: "&amp;lt;"
        // becomes "&lt;" and not "<".
        for (size_t k = 0; k < raw.size();) {
            if (raw[k] != '&') {
                out += raw[k++];
                continue;
            }
            bool known = false;
            for (const auto& [entity, c] : kEntities) {
                if (raw.substr(k, entity.size()) == entity) {
                    out += c;
                    k += entity.size();
                    known = true;
                    break;
                }
            }
            if (!known) {
                // Moves to the ampersand first, so that the error's offset points at the entity
                // and not at the value's start. Numeric references such as "&#38;" end here too.
                mPos += k;
                return Fail("only the five predefined entities are read");
            }
        }
        mPos = end + 1;
        return true;
    }

    std::string_view mText;
    size_t mPos = 0;
    std::string mError;
};

// Applies the painting attributes of e to paint; the others go to `other`
// when they are among `known`, else the element is refused.
bool ReadAttributes(const Element& e, std::initializer_list<std::string_view> known,
                    Painting& paint, std::vector<const Attribute*>& other, std::string& error) {
    // What is put into other are pointers into e.attributes, so e must stay alive and unchanged
    // while they are used.
    for (const Attribute& a : e.attributes) {
        const std::string where =
            "attribute " + std::string(a.name) + " of <" + std::string(e.name) + ">";
        switch (ApplyPaint(a.name, a.value, paint)) {
        case Applied::Yes:
            continue;
        case Applied::Bad:
            error = where + ": value " + Quoted(a.value) + " is not read";
            return false;
        case Applied::NotPaint:
            break;
        }
        // Identifiers and namespace declarations change nothing.
        if (a.name == "id" || (e.name == "svg" && a.name.substr(0, 6) == "xmlns:")) continue;
        if (std::find(known.begin(), known.end(), a.name) == known.end()) {
            error = where + " is not read";
            return false;
        }
        other.push_back(&a);
    }
    return true;
}

// A null result means that the attribute is absent, as distinct from one given with an empty
// value.
const std::string* Find(const std::vector<const Attribute*>& attributes, std::string_view name) {
    for (const Attribute* a : attributes)
        if (a->name == name) return &a->value;
    return nullptr;
}

Rect Union(const Rect& a, const Rect& b) {
    const double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const double r = std::max(a.x + a.w, b.x + b.w), btm = std::max(a.y + a.h, b.y + b.h);
    return {l, t, r - l, btm - t};
}

// What a shape may cover: its points' hull (a Bézier lies inside its
// controls' hull), grown by how far a stroke's joins and caps reach.
Rect ShapeExtent(const Shape& s) {
    // Starts inside out so that the first point sets all four sides. A path without points would
    // keep these values, so ReadShape leaves empty paths out beforehand.
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (const Point& p : s.path.points) {
        l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    }
    if (s.stroke) {
        // A miter's tip lies up to miterLimit half widths from its corner, and a square cap's
        // corner √2 half widths from the line's end. A width of 2 with a limit of 4 grows each
        // side by 4.
        const double reach = s.strokeWidth / 2.0 * std::max({s.miterLimit, std::sqrt(2.0), 1.0});
        l -= reach, t -= reach, r += reach, b += reach;
    }
    return {l, t, r - l, b - t};
}

// Adds one shape to doc, or reports why the element is refused. True does not mean that a shape
// was added: an element that would paint nothing is read, checked and left out.
bool ReadShape(const Element& e, const Painting& inherited, Document& doc, size_t& points,
               std::string& error) {
    Shape shape;
    // Refers to the painting part of shape itself, so the attributes applied to it land in the
    // shape. It starts as a copy of the root's painting, which stays unchanged for the next
    // element.
    Painting& paint = shape;
    paint = inherited;
    std::vector<const Attribute*> other;
    std::string tag = "<"; // (built in steps: GCC 12 warns falsely on "<" + name + ">")
    tag.append(e.name).append(">");
    if (e.name == "path") {
        if (!ReadAttributes(e, {"d"}, paint, other, error)) return false;
        const std::string* d = Find(other, "d");
        // A path without d is not an error; it stays empty and is left out below.
        if (d && !ParsePathData(*d, shape.path, error)) return false;
    } else if (e.name == "rect") {
        if (!ReadAttributes(e, {"x", "y", "width", "height"}, paint, other, error)) return false;
        double v[4] = {0.0, 0.0, 0.0, 0.0};
        const char* names[4] = {"x", "y", "width", "height"};
        for (int k = 0; k < 4; ++k) {
            const std::string* text = Find(other, names[k]);
            // An absent attribute keeps its 0, so a rect without a width or height is accepted and
            // draws nothing.
            if (text && !ParseUserLength(*text, v[k])) {
                error = "attribute " + std::string(names[k]) + " of <rect>: value " +
                        Quoted(*text) + " is not read";
                return false;
            }
        }
        if (v[2] < 0.0 || v[3] < 0.0) {
            error = "<rect> with a negative size";
            return false;
        }
        if (v[2] > 0.0 && v[3] > 0.0) {
            PathBuilder b(shape.path);
            b.MoveTo({v[0], v[1]});
            b.LineTo({v[0] + v[2], v[1]});
            b.LineTo({v[0] + v[2], v[1] + v[3]});
            b.LineTo({v[0], v[1] + v[3]});
            b.Close();
        }
    } else {
        error = tag + " is not read (only <path> and <rect> inside <svg>)";
        return false;
    }
    if (shape.path.Empty() || (!paint.fill && !paint.stroke)) return true; // nothing to paint
    // points is the caller's running sum over the document. It is raised after the test above, so
    // unpainted shapes count towards neither limit.
    points += shape.path.points.size();
    if (doc.shapes.size() >= kMaxShapes || points > kMaxPoints) {
        error = "too many shapes or points";
        return false;
    }
    const Rect extent = ShapeExtent(shape);
    // The first shape sets the extent outright, so that its initial value is not drawn into the
    // union. It must be worked out before shape is moved from below.
    doc.extent = doc.shapes.empty() ? extent : Union(doc.extent, extent);
    doc.shapes.push_back(std::move(shape));
    return true;
}

// Fills in the document's size and view box and leaves the root's painting in paint, from which
// every shape then starts.
bool ReadRoot(const Element& e, double dpi, Document& doc, Painting& paint, std::string& error) {
    if (e.name != "svg") {
        error = "the root element is <" + std::string(e.name) + ">, not <svg>";
        return false;
    }
    std::vector<const Attribute*> other;
    if (!ReadAttributes(e, {"xmlns", "version", "width", "height", "viewBox"}, paint, other, error))
        return false;
    // An absent xmlns is accepted; one that is given has to match.
    if (const std::string* ns = Find(other, "xmlns"); ns && *ns != "http://www.w3.org/2000/svg") {
        error = "the namespace " + Quoted(*ns) + " is not SVG's";
        return false;
    }
    double size[2] = {0.0, 0.0};
    bool hasSize[2] = {false, false};
    const char* sizeNames[2] = {"width", "height"};
    for (int k = 0; k < 2; ++k) {
        if (const std::string* text = Find(other, sizeNames[k])) {
            // Written as a negated comparison so that zero, negative values and NaN all fail;
            // Place later divides by these sizes.
            if (!ParseLength(*text, dpi, size[k]) || !(size[k] > 0.0)) {
                error = "attribute " + std::string(sizeNames[k]) + " of <svg>: value " +
                        Quoted(*text) + " is not read";
                return false;
            }
            hasSize[k] = true;
        }
    }
    bool hasViewBox = false;
    if (const std::string* text = Find(other, "viewBox")) {
        double v[4];
        if (!ParseNumberList(*text, v, 4) || !(v[2] > 0.0) || !(v[3] > 0.0)) {
            error = "attribute viewBox of <svg>: value " + Quoted(*text) + " is not read";
            return false;
        }
        doc.viewBox = {v[0], v[1], v[2], v[3]};
        hasViewBox = true;
    }
    // The sizes count when both are given. With width="100" alone and a viewBox of "0 0 24 12" the
    // document is 24 by 12, and the lone width has no effect.
    if (hasSize[0] && hasSize[1]) {
        doc.width = size[0], doc.height = size[1];
    } else if (hasViewBox) {
        doc.width = doc.viewBox.w, doc.height = doc.viewBox.h;
    } else {
        error = "<svg> has neither a width and a height nor a viewBox";
        return false;
    }
    if (!hasViewBox) doc.viewBox = {0.0, 0.0, doc.width, doc.height};
    // Tested after units are converted, so a size in inches can pass at one dpi and fail at a
    // higher one.
    if (doc.width > kMaxSide || doc.height > kMaxSide) {
        error = "the document is larger than 16384 pixels a side";
        return false;
    }
    return true;
}

} // namespace

// Reads the root's tag, then its children one by one, then the end. The document is handed over
// once everything has been read, so a failure at any point yields an error and no partial drawing.
ReadResult ReadSvg(std::string_view text, double dpi) {
    ReadResult result;
    if (text.size() > kMaxText) {
        result.error = "the document is larger than 1 MiB";
        return result;
    }
    if (!(dpi > 0.0) || !std::isfinite(dpi)) dpi = 72.0;
    // A UTF-8 byte order mark would otherwise count as text before the root and be refused.
    // Offsets in messages count from behind it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    XmlReader xml(text);
    Document doc;
    Painting paint;
    Element root;
    std::string error;
    size_t points = 0;
    if (!xml.SkipMisc(true) || !xml.ReadStartTag(root)) {
        result.error = xml.Error();
        return result;
    }
    if (!ReadRoot(root, dpi, doc, paint, error)) {
        result.error = error;
        return result;
    }
    if (!root.selfClosed) {
        for (;;) {
            // The breaks in this loop leave their reason in xml, which is looked at after it;
            // ReadShape's errors return directly.
            if (!xml.SkipMisc(false)) break;
            if (xml.AtEnd()) {
                xml.Fail("<svg> is not closed");
                break;
            }
            if (xml.AtEndTag()) {
                xml.ReadEndTag("svg");
                break;
            }
            Element e;
            if (!xml.ReadStartTag(e)) break;
            if (!ReadShape(e, paint, doc, points, error)) {
                result.error = error;
                return result;
            }
            // Between a shape's start and end tag just spaces and comments may stand. A child
            // element, even <title>, fails here as a missing end tag.
            if (!e.selfClosed && (!xml.SkipMisc(false) || !xml.ReadEndTag(e.name))) break;
        }
    }
    // Comments and spaces may follow the root. The error is tested first, since after a failure
    // the position means nothing; a self-closed root arrives here directly and gives a document
    // without shapes.
    if (xml.Error().empty()) xml.SkipMisc(false);
    if (xml.Error().empty() && !xml.AtEnd()) xml.Fail("more after </svg>");
    if (!xml.Error().empty()) {
        result.error = xml.Error();
        return result;
    }
    result.document = std::move(doc);
    return result;
}

} // namespace iplug::igraphics::svg
