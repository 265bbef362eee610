#include "ui/toolkit/designmap/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// ---- The empty-circle rule, as every triple is decided ----------------------

struct Points {
    std::vector<double> x, y;
};

Points ToDouble(const float* points, size_t count) {
    Points p{std::vector<double>(count), std::vector<double>(count)};
    for (size_t i = 0; i < count; ++i) {
        p.x[i] = points[2 * i];
        p.y[i] = points[2 * i + 1];
    }
    return p;
}

// The circumcircle of (i, j, k) in the arithmetic that decides the rule: the
// centre as an offset from point i, worked out in double.
struct Circle {
    double cx, cy, r2;
    // Also false for the NaN and infinity of a collinear triple.
    bool Proper() const { return r2 <= 1e25; }
    bool StrictlyInside(const Points& p, size_t m) const {
        const double dx = p.x[m] - cx, dy = p.y[m] - cy;
        return r2 > dx * dx + dy * dy;
    }
};

Circle CircleOf(const Points& p, size_t i, size_t j, size_t k) {
    const double ax = p.x[j] - p.x[i], ay = p.y[j] - p.y[i];
    const double bx = p.x[k] - p.x[i], by = p.y[k] - p.y[i];
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    const double d = 2.0 * (by * ax - bx * ay);
    const double ux = (by * a2 - ay * b2) / d;
    const double uy = (ax * b2 - bx * a2) / d;
    return {p.x[i] + ux, p.y[i] + uy, ux * ux + uy * uy};
}

void AddTriangle(std::vector<int32_t>& out, size_t i, size_t j, size_t k) {
    out.push_back(static_cast<int32_t>(i));
    out.push_back(static_cast<int32_t>(j));
    out.push_back(static_cast<int32_t>(k));
}

std::vector<int32_t> EveryTriple(const Points& p) {
    std::vector<int32_t> out;
    const size_t count = p.x.size();
    // The point that rejected the last triple is tested first: neighbouring
    // triples have overlapping circles, so it nearly always rejects the next
    // one too. The set of triangles is the same with any order of tests.
    size_t lastRejecter = 0;
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            for (size_t k = j + 1; k < count; ++k) {
                const Circle c = CircleOf(p, i, j, k);
                if (!c.Proper()) continue;
                auto isCorner = [&](size_t m) { return m == i || m == j || m == k; };
                if (!isCorner(lastRejecter) && c.StrictlyInside(p, lastRejecter)) continue;
                bool empty = true;
                for (size_t m = 0; m < count && empty; ++m) {
                    if (isCorner(m) || !c.StrictlyInside(p, m)) continue;
                    lastRejecter = m;
                    empty = false;
                }
                if (empty) AddTriangle(out, i, j, k);
            }
    return out;
}

// ---- Exact predicates on the points' own grid ------------------------------

__extension__ typedef __int128 Wide;

// The points as integers: every float coordinate is an integer multiple of a
// common power of two, and when the set spans less than 2^30 of those steps
// on both axes, the orientation fits 64 bits and the in-circle determinant
// 128, both exact.
class ExactPoints {
public:
    bool Load(const float* points, size_t count) {
        int shift = -1000;
        for (size_t i = 0; i < 2 * count; ++i) {
            const float v = points[i];
            if (!std::isfinite(v)) return false;
            if (v == 0.0f) continue;
            int e;
            const float f = std::frexp(v, &e);
            // f x 2^24 is the whole mantissa; its trailing zero bits are not needed.
            uint32_t mantissa = static_cast<uint32_t>(std::fabs(std::ldexp(f, 24)));
            int lowest = e - 24;
            while ((mantissa & 1u) == 0u) {
                mantissa >>= 1;
                ++lowest;
            }
            shift = std::max(shift, -lowest);
        }
        if (shift == -1000) return false; // every point at the origin
        x.resize(count);
        y.resize(count);
        for (int axis = 0; axis < 2; ++axis) {
            double lo = 1e300, hi = -1e300;
            for (size_t i = 0; i < count; ++i) {
                lo = std::min(lo, double(points[2 * i + size_t(axis)]));
                hi = std::max(hi, double(points[2 * i + size_t(axis)]));
            }
            if (std::ldexp(hi - lo, shift) >= 0x1p30) return false;
            std::vector<int64_t>& out = axis == 0 ? x : y;
            for (size_t i = 0; i < count; ++i)
                out[i] = static_cast<int64_t>(
                    std::ldexp(double(points[2 * i + size_t(axis)]) - lo, shift));
        }
        return true;
    }

    // Twice the signed area of (a, b, c): above 0 counter-clockwise.
    int64_t Orient(size_t a, size_t b, size_t c) const {
        return (x[b] - x[a]) * (y[c] - y[a]) - (y[b] - y[a]) * (x[c] - x[a]);
    }
    // Above 0 when d lies strictly inside the circle of counter-clockwise
    // (a, b, c); Orient(a, b, c) times the power of d, r^2 - |d - centre|^2.
    Wide InCircle(size_t a, size_t b, size_t c, size_t d) const {
        const int64_t adx = x[a] - x[d], ady = y[a] - y[d];
        const int64_t bdx = x[b] - x[d], bdy = y[b] - y[d];
        const int64_t cdx = x[c] - x[d], cdy = y[c] - y[d];
        const Wide alift = adx * adx + ady * ady;
        const Wide blift = bdx * bdx + bdy * bdy;
        const Wide clift = cdx * cdx + cdy * cdy;
        return alift * (Wide(bdx) * cdy - Wide(cdx) * bdy) +
               blift * (Wide(cdx) * ady - Wide(adx) * cdy) +
               clift * (Wide(adx) * bdy - Wide(bdx) * ady);
    }
    double Length2(size_t a, size_t b) const {
        const double dx = double(x[b] - x[a]), dy = double(y[b] - y[a]);
        return dx * dx + dy * dy;
    }
    // Strictly between a and b on their line (for a point known to be on it).
    bool Between(size_t a, size_t b, size_t p) const {
        const int64_t ex = x[b] - x[a], ey = y[b] - y[a];
        return (x[p] - x[a]) * ex + (y[p] - y[a]) * ey > 0 &&
               (x[p] - x[b]) * -ex + (y[p] - y[b]) * -ey > 0;
    }

    std::vector<int64_t> x, y;
};

// ---- Incremental Delaunay triangulation -------------------------------------

constexpr int32_t kGhost = -1; // the vertex at infinity of the hull's outer triangles

// Counter-clockwise; n[e] is the neighbour across the edge opposite v[e]. An
// outer triangle (a, b, ghost) has the hull's outside on the left of a -> b.
struct Tri {
    int32_t v[3];
    int32_t n[3];
    bool Outer() const { return v[2] == kGhost; }
};

class Delaunay {
public:
    explicit Delaunay(const ExactPoints& p) : mP(p) {}

    // False for a set the construction does not take (coincident points, or
    // a walk that does not end); an all-collinear set gives no triangles.
    bool Build(size_t count);

    std::vector<Tri> tris;
    std::vector<char> alive;

private:
    bool InCircle(const Tri& t, size_t p) const {
        const size_t a = size_t(t.v[0]), b = size_t(t.v[1]);
        if (t.Outer()) {
            const int64_t o = mP.Orient(a, b, p);
            return o > 0 || (o == 0 && mP.Between(a, b, p));
        }
        return mP.InCircle(a, b, size_t(t.v[2]), p) > 0;
    }
    int32_t Locate(size_t p, int32_t start, size_t limit) const;
    bool Insert(size_t p);
    int32_t NewTri(const Tri& t) {
        if (!mFree.empty()) {
            const int32_t i = mFree.back();
            mFree.pop_back();
            tris[size_t(i)] = t;
            alive[size_t(i)] = 1;
            return i;
        }
        tris.push_back(t);
        alive.push_back(1);
        mVisit.push_back(0);
        mInCavity.push_back(0);
        return static_cast<int32_t>(tris.size() - 1);
    }

    const ExactPoints& mP;
    std::vector<int32_t> mFree, mCavity, mStack;
    std::vector<uint32_t> mVisit, mInCavity;
    uint32_t mStamp = 0;
    int32_t mLast = 0;
    size_t mCount = 0;
};

// A walk towards p over the inner triangles: the first outer triangle whose
// outside holds p, or the inner triangle that holds it. -1 when it does not end.
int32_t Delaunay::Locate(size_t p, int32_t start, size_t limit) const {
    int32_t t = start;
    if (tris[size_t(t)].Outer()) t = tris[size_t(t)].n[2];
    for (size_t step = 0; step < limit; ++step) {
        const Tri& tri = tris[size_t(t)];
        int32_t next = -1;
        for (int k = 0; k < 3 && next < 0; ++k) {
            const int e = (k + int(step)) % 3;
            const size_t a = size_t(tri.v[(e + 1) % 3]), b = size_t(tri.v[(e + 2) % 3]);
            if (mP.Orient(a, b, p) < 0) next = tri.n[e];
        }
        if (next < 0) return t;
        if (tris[size_t(next)].Outer()) return next;
        t = next;
    }
    return -1;
}

bool Delaunay::Insert(size_t p) {
    const int32_t seed = Locate(p, mLast, 4 * mCount + 64);
    if (seed < 0 || !InCircle(tris[size_t(seed)], p)) return false;
    ++mStamp;
    mCavity.clear();
    mStack.assign(1, seed);
    mVisit[size_t(seed)] = mInCavity[size_t(seed)] = mStamp;
    while (!mStack.empty()) {
        const int32_t t = mStack.back();
        mStack.pop_back();
        mCavity.push_back(t);
        for (int32_t nb : tris[size_t(t)].n) {
            if (mVisit[size_t(nb)] == mStamp) continue;
            mVisit[size_t(nb)] = mStamp;
            if (!InCircle(tris[size_t(nb)], p)) continue;
            mInCavity[size_t(nb)] = mStamp;
            mStack.push_back(nb);
        }
    }
    // The cavity's boundary edges, each joined to p; the cavity's triangles
    // are freed first so that the new ones take their places.
    struct Edge {
        int32_t from, to, outside, slot; // slot: the outside neighbour's link to the cavity
    };
    std::vector<Edge> boundary;
    for (int32_t t : mCavity) {
        const Tri& tri = tris[size_t(t)];
        for (int e = 0; e < 3; ++e) {
            const int32_t nb = tri.n[e];
            if (mInCavity[size_t(nb)] == mStamp) continue;
            const Tri& out = tris[size_t(nb)];
            const int32_t slot = out.n[0] == t ? 0 : out.n[1] == t ? 1 : 2;
            boundary.push_back({tri.v[(e + 1) % 3], tri.v[(e + 2) % 3], nb, slot});
        }
    }
    for (int32_t t : mCavity) {
        alive[size_t(t)] = 0;
        mFree.push_back(t);
    }
    struct Spoke {
        int32_t vertex, tri, slot;
    };
    std::vector<Spoke> incoming, outgoing;
    const int32_t pv = static_cast<int32_t>(p);
    for (const Edge& e : boundary) {
        Tri t{{e.from, e.to, pv}, {-1, -1, -1}};
        if (e.from == kGhost) t = {{e.to, pv, kGhost}, {-1, -1, -1}};
        if (e.to == kGhost) t = {{pv, e.from, kGhost}, {-1, -1, -1}};
        const int at = t.v[0] == pv ? 0 : t.v[1] == pv ? 1 : 2;
        t.n[at] = e.outside;
        const int32_t id = NewTri(t);
        tris[size_t(e.outside)].n[e.slot] = id;
        outgoing.push_back({t.v[(at + 1) % 3], id, (at + 2) % 3});
        incoming.push_back({t.v[(at + 2) % 3], id, (at + 1) % 3});
        if (!t.Outer()) mLast = id;
    }
    for (const Spoke& out : outgoing) {
        const auto match = std::find_if(incoming.begin(), incoming.end(),
                                        [&](const Spoke& in) { return in.vertex == out.vertex; });
        if (match == incoming.end()) return false;
        tris[size_t(out.tri)].n[out.slot] = match->tri;
        tris[size_t(match->tri)].n[match->slot] = out.tri;
    }
    return true;
}

bool Delaunay::Build(size_t count) {
    mCount = count;
    // Coincident points have no exact place of their own.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    auto key = [&](size_t i) { return std::pair(mP.x[i], mP.y[i]); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    for (size_t i = 1; i < count; ++i)
        if (key(order[i]) == key(order[i - 1])) return false;

    size_t c = 2;
    while (c < count && mP.Orient(0, 1, c) == 0) ++c;
    if (c == count) return true; // all on one line: no triangle
    int32_t a = 0, b = 1, cc = static_cast<int32_t>(c);
    if (mP.Orient(0, 1, c) < 0) std::swap(b, cc);
    // The first triangle and its three outer triangles.
    NewTri({{a, b, cc}, {1, 2, 3}});
    NewTri({{cc, b, kGhost}, {3, 2, 0}});
    NewTri({{a, cc, kGhost}, {1, 3, 0}});
    NewTri({{b, a, kGhost}, {2, 1, 0}});
    for (size_t p = 2; p < count; ++p) {
        if (p == c) continue;
        if (!Insert(p)) return false;
    }
    return true;
}

// ---- Groups of points that the rule may tie ----------------------------------

class Groups {
public:
    explicit Groups(size_t n) : mParent(n) { std::iota(mParent.begin(), mParent.end(), size_t{0}); }
    size_t Find(size_t i) {
        while (mParent[i] != i) i = mParent[i] = mParent[mParent[i]];
        return i;
    }
    void Join(size_t a, size_t b) { mParent[Find(a)] = Find(b); }

private:
    std::vector<size_t> mParent;
};

// How far from a common circle (as a fraction of r^2) four points may lie and
// still be decided either way by the rounding of the rule's arithmetic: far
// more than that rounding, which grows with the spread of the lengths and
// with the thinness of the triangles.
double TieTolerance(const ExactPoints& p, const size_t q[4]) {
    double longest = 0.0, shortest = 1e300, smallestArea = 1e300;
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            const double l = p.Length2(q[a], q[b]);
            longest = std::max(longest, l);
            shortest = std::min(shortest, l);
            for (int c = b + 1; c < 4; ++c) {
                const double area = std::fabs(double(p.Orient(q[a], q[b], q[c])));
                // A collinear triple is never a triangle, whatever the rounding.
                if (area > 0.0) smallestArea = std::min(smallestArea, area);
            }
        }
    }
    return 1e-8 * (std::sqrt(longest / shortest) + 1.0) * (longest / smallestArea) + 1e-12;
}

bool NearlyCocircular(const ExactPoints& p, const Tri& t, size_t d) {
    const size_t a = size_t(t.v[0]), b = size_t(t.v[1]), c = size_t(t.v[2]);
    const Wide det = p.InCircle(a, b, c, d);
    if (det == 0) return true;
    const double orient = double(p.Orient(a, b, c));
    const double power = std::fabs(double(det) / orient);
    const double r2 = p.Length2(a, b) * p.Length2(b, c) * p.Length2(c, a) / (4.0 * orient * orient);
    const size_t q[4] = {a, b, c, d};
    return power <= TieTolerance(p, q) * r2;
}

// The triples that can pass the rule: every triple of each group of inner
// triangles joined across nearly cocircular edges, and of each run of nearly
// collinear hull points. Sorted, each once, packed as i, j, k.
std::vector<int32_t> Candidates(const ExactPoints& p, const Delaunay& dt) {
    const size_t count = dt.tris.size();
    Groups groups(count);
    std::vector<std::vector<int32_t>> runs;
    for (size_t t = 0; t < count; ++t) {
        if (!dt.alive[t]) continue;
        const Tri& tri = dt.tris[t];
        if (tri.Outer()) continue;
        for (int e = 0; e < 3; ++e) {
            const size_t nb = size_t(tri.n[e]);
            const Tri& other = dt.tris[nb];
            if (nb < t || other.Outer()) continue;
            size_t d = 0;
            for (int k = 0; k < 3; ++k)
                if (other.n[k] == int32_t(t)) d = size_t(other.v[k]);
            if (NearlyCocircular(p, tri, d)) groups.Join(t, nb);
        }
    }
    std::vector<std::vector<int32_t>> members(count);
    for (size_t t = 0; t < count; ++t) {
        if (!dt.alive[t] || dt.tris[t].Outer()) continue;
        std::vector<int32_t>& m = members[groups.Find(t)];
        m.insert(m.end(), dt.tris[t].v, dt.tris[t].v + 3);
    }
    // A triple that is nearly collinear has a circle so large that rounding
    // decides which points are inside; its circle can only be empty when it
    // lies along the hull. So the points near each hull edge's line, and
    // those of hull edges that share them, are tried as one group.
    const size_t points = p.x.size();
    int64_t extent = 1;
    for (size_t i = 0; i < points; ++i) extent = std::max({extent, p.x[i], p.y[i]});
    for (size_t t = 0; t < count; ++t) {
        if (!dt.alive[t] || !dt.tris[t].Outer()) continue;
        const size_t a = size_t(dt.tris[t].v[0]), b = size_t(dt.tris[t].v[1]);
        const double reach = 1e-5 * std::sqrt(p.Length2(a, b)) * double(extent);
        std::vector<int32_t> run;
        for (size_t m = 0; m < points; ++m)
            if (std::fabs(double(p.Orient(a, b, m))) <= reach) run.push_back(int32_t(m));
        if (run.size() > 2) runs.push_back(std::move(run));
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t r = 0; r < runs.size() && !merged; ++r)
            for (size_t s = r + 1; s < runs.size() && !merged; ++s) {
                size_t shared = 0;
                for (int32_t v : runs[s])
                    shared += std::binary_search(runs[r].begin(), runs[r].end(), v) ? 1 : 0;
                if (shared < 2) continue;
                runs[r].insert(runs[r].end(), runs[s].begin(), runs[s].end());
                std::sort(runs[r].begin(), runs[r].end());
                runs[r].erase(std::unique(runs[r].begin(), runs[r].end()), runs[r].end());
                runs.erase(runs.begin() + std::ptrdiff_t(s));
                merged = true;
            }
    }
    for (std::vector<int32_t>& run : runs) members.push_back(std::move(run));

    std::vector<uint64_t> packed;
    for (std::vector<int32_t>& m : members) {
        std::sort(m.begin(), m.end());
        m.erase(std::unique(m.begin(), m.end()), m.end());
        for (size_t i = 0; i < m.size(); ++i)
            for (size_t j = i + 1; j < m.size(); ++j)
                for (size_t k = j + 1; k < m.size(); ++k)
                    packed.push_back(uint64_t(m[i]) << 42 | uint64_t(m[j]) << 21 | uint64_t(m[k]));
    }
    std::sort(packed.begin(), packed.end());
    packed.erase(std::unique(packed.begin(), packed.end()), packed.end());
    std::vector<int32_t> out;
    out.reserve(packed.size() * 3);
    for (uint64_t key : packed)
        AddTriangle(out, size_t(key >> 42), size_t(key >> 21) & 0x1fffff, size_t(key) & 0x1fffff);
    return out;
}

// ---- The rule decided on candidates, with a grid for the points inside ------

class PointGrid {
public:
    explicit PointGrid(const Points& p) : mP(p) {
        const size_t count = p.x.size();
        mLoX = *std::min_element(p.x.begin(), p.x.end());
        mLoY = *std::min_element(p.y.begin(), p.y.end());
        const double w = *std::max_element(p.x.begin(), p.x.end()) - mLoX;
        const double h = *std::max_element(p.y.begin(), p.y.end()) - mLoY;
        mSide = std::clamp<size_t>(size_t(4.0 * std::sqrt(double(count))), 1, 1024);
        mCellW = std::max(w, h) / double(mSide) + 1e-300;
        mStart.assign(mSide * mSide + 1, 0);
        std::vector<size_t> cell(count);
        for (size_t i = 0; i < count; ++i) {
            cell[i] = Cell(p.x[i], p.y[i]);
            ++mStart[cell[i] + 1];
        }
        std::partial_sum(mStart.begin(), mStart.end(), mStart.begin());
        mItems.resize(count);
        std::vector<size_t> fill(mStart.begin(), mStart.end() - 1);
        for (size_t i = 0; i < count; ++i) mItems[fill[cell[i]]++] = i;
    }

    // True when some point other than i, j, k lies strictly inside c.
    bool AnyInside(const Circle& c, size_t i, size_t j, size_t k) const {
        auto rejects = [&](size_t m) {
            return m != i && m != j && m != k && c.StrictlyInside(mP, m);
        };
        // A margin far above the rounding of the test: a point outside the
        // box cannot be inside.
        const double reach = std::sqrt(c.r2) * (1.0 + 1e-6) + mCellW * 1e-6;
        const size_t x0 = Index(c.cx - reach - mLoX), x1 = Index(c.cx + reach - mLoX);
        const size_t y0 = Index(c.cy - reach - mLoY), y1 = Index(c.cy + reach - mLoY);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > mItems.size()) {
            for (size_t m = 0; m < mItems.size(); ++m)
                if (rejects(m)) return true;
            return false;
        }
        for (size_t gy = y0; gy <= y1; ++gy)
            for (size_t gx = x0; gx <= x1; ++gx) {
                const size_t cell = gy * mSide + gx;
                for (size_t s = mStart[cell]; s < mStart[cell + 1]; ++s)
                    if (rejects(mItems[s])) return true;
            }
        return false;
    }

private:
    size_t Index(double offset) const {
        const double i = std::floor(offset / mCellW);
        if (!(i > 0.0)) return 0;
        return i >= double(mSide - 1) ? mSide - 1 : size_t(i);
    }
    size_t Cell(double x, double y) const { return Index(y - mLoY) * mSide + Index(x - mLoX); }

    const Points& mP;
    double mLoX = 0.0, mLoY = 0.0, mCellW = 1.0;
    size_t mSide = 1;
    std::vector<size_t> mStart, mItems;
};

} // namespace

bool CandidateTriangles(const float* points, int32_t n, std::vector<int32_t>& out) {
    out.clear();
    if (points == nullptr || n < 3) return true;
    const size_t count = static_cast<size_t>(n);
    if (count >= (size_t(1) << 21)) return false;
    ExactPoints exact;
    if (!exact.Load(points, count)) return false;
    Delaunay dt(exact);
    if (!dt.Build(count)) return false;
    const std::vector<int32_t> candidates = Candidates(exact, dt);
    const Points p = ToDouble(points, count);
    const PointGrid grid(p);
    for (size_t t = 0; t + 2 < candidates.size(); t += 3) {
        const size_t i = size_t(candidates[t]), j = size_t(candidates[t + 1]),
                     k = size_t(candidates[t + 2]);
        const Circle c = CircleOf(p, i, j, k);
        if (c.Proper() && !grid.AnyInside(c, i, j, k)) AddTriangle(out, i, j, k);
    }
    return true;
}

std::vector<int32_t> EmptyCircleTriangles(const float* points, int32_t n) {
    if (points == nullptr || n < 3) return {};
    return EveryTriple(ToDouble(points, static_cast<size_t>(n)));
}

int32_t Triangulator::Triangulate(const float* points, int32_t n) {
    mTriangles.clear();
    mCount = 0;
    if (points == nullptr || n < 3) return 0;
    if (!CandidateTriangles(points, n, mTriangles)) mTriangles = EmptyCircleTriangles(points, n);
    mCount = static_cast<int32_t>(mTriangles.size() / 3);
    return mCount;
}
