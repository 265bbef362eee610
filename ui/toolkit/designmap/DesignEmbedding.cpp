#include "ui/toolkit/designmap/DesignEmbedding.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

using iplug::igraphics::IVec2;

float KernelSpread(const std::vector<float>& distances, float lambda) {
    double s = 0.0, t = 0.0;
    for (float d : distances) {
        const double w = 1.0 / (double(lambda) * d + 1.0);
        s += w;
        if (w > 0.0) t += w * std::log(w); // w ln w tends to 0 with w
    }
    return static_cast<float>(std::log(s) + t / s);
}

float CalibrateBandwidth(const std::vector<float>& distances, float target, float tolerance) {
    double sum = 0.0;
    for (float d : distances) sum += d;
    if (!(sum > 0.0) || !std::isfinite(sum)) return 1.0f;

    auto spread = [&](double g) { return double(KernelSpread(distances, float(std::exp(g)))); };
    double g[2], f[2];
    g[0] = std::log(double(distances.size()) / sum);
    f[0] = spread(g[0]);
    g[1] = g[0] + (f[0] - target);
    f[1] = spread(g[1]);
    double lo = -20.0, hi = 20.0;
    for (int pass = 0; pass < 100; ++pass) {
        double next = g[0] + (g[1] - g[0]) * (target - f[0]) / (f[1] - f[0]);
        if (!std::isfinite(next)) return 1.0f;
        const double margin = (hi - lo) / 5.0;
        next = std::clamp(next, lo + margin, hi - margin);
        const double value = spread(next);
        if (!std::isfinite(value)) return 1.0f;
        if (std::fabs(value - target) < tolerance) return float(std::exp(next));
        g[pass % 2] = next;
        f[pass % 2] = value;
        if (value > target) lo = std::max(next, lo);
        if (value < target) hi = std::min(next, hi);
        if (std::fabs(f[0] - f[1]) < 1e-9) return float(std::exp(next));
    }
    return float(std::exp(g[0]));
}

std::vector<size_t> FirstEqualRows(const DesignRows& rows) {
    std::vector<size_t> first(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        first[i] = i;
        for (size_t j = 0; j < i; ++j) {
            if (first[j] == j && rows[j] == rows[i]) {
                first[i] = j;
                break;
            }
        }
    }
    return first;
}

namespace {

struct Vec {
    double x = 0.0, y = 0.0;
};

// One axis of the positions mapped onto 0.15..0.85; 0.5 throughout when the
// axis has no finite, positive extent.
void NormaliseAxis(const std::vector<Vec>& y, double Vec::*axis, float IVec2::*out,
                   std::vector<IVec2>& points) {
    double lo = 1e9, hi = -1e9;
    for (const Vec& v : y) {
        if (std::isnan(v.*axis)) continue;
        lo = std::min(lo, v.*axis);
        hi = std::max(hi, v.*axis);
    }
    const double extent = hi - lo;
    const bool spread = extent > 0.0 && std::isfinite(extent);
    for (size_t i = 0; i < y.size(); ++i)
        points[i].*out = spread ? float((y[i].*axis - lo) * 0.7 / extent + 0.15) : 0.5f;
}

// The positions, gradients and affinities of the embedding, one array per
// axis so that four designs load as one vector.
struct Embedding {
    size_t n = 0;
    std::vector<double> yx, yy, gx, gy;
    // The affinities of every pair by blocks of four columns: block c holds,
    // for every row i, A(i, 4c) .. A(i, 4c + 3) side by side (A(i, i) is
    // not used). A block of four designs then reads its pairs as one stream,
    // each cache line used whole.
    std::vector<double> affinity;

    size_t Blocks() const { return (n + 3) / 4; }
    void SizeAffinity() { affinity.assign(Blocks() * n * 4, 0.0); }
    // A(i, 4c) .. A(i, 4c + 3).
    const double* Four(size_t i, size_t c) const { return affinity.data() + 4 * (c * n + i); }
    size_t At(size_t i, size_t j) const { return 4 * (j / 4 * n + i) + j % 4; }
};

// One pair's share of the gradient and its error term, in the order of
// operations that every path of the gradient keeps.
struct PairTerm {
    double px, py, error;
};

inline PairTerm PairTermOf(const Embedding& m, size_t i, size_t j) {
    const double dx = m.yx[i] - m.yx[j], dy = m.yy[i] - m.yy[j];
    const double q = 1.0 / (dx * dx + dy * dy + 1.0);
    const double e = m.affinity[m.At(i, j)] - q;
    const double c = 8.0 * q * q * e;
    return {dx * c, dy * c, e * e};
}

// Row i of the gradient: the pairs j < i (added to i, taken from j), then the
// weak pull to the centre that keeps the layout from drifting.
inline void GradientRow(Embedding& m, size_t i, double& error, double& penalty) {
    double gx = 0.0, gy = 0.0;
    for (size_t j = 0; j < i; ++j) {
        const PairTerm t = PairTermOf(m, i, j);
        gx += t.px;
        gy += t.py;
        m.gx[j] -= t.px;
        m.gy[j] -= t.py;
        error += t.error;
    }
    const double rx = 0.001 * m.yx[i], ry = 0.001 * m.yy[i];
    m.gx[i] = gx + 2.0 * rx;
    m.gy[i] = gy + 2.0 * ry;
    penalty += rx * rx + ry * ry;
}

// The gradient and the cost (error plus penalty) of the positions, every sum
// in the plain order: rows in turn, pairs in turn.
double Gradient(Embedding& m) {
    double error = 0.0, penalty = 0.0;
    for (size_t i = 0; i < m.n; ++i) GradientRow(m, i, error, penalty);
    return penalty + error;
}

// The error sum runs over n^2 / 2 terms in a fixed order, one rounding after
// another, which no vector can follow. But while a sum of non-negative terms
// stays within one binade [2^e, 2^(e+1)), each addition rounds the term to
// the binade's step u and adds that exactly: the sum then only depends on
// each term rounded to a multiple of u, which can be added in any order as
// whole numbers. A term that is a tie (exactly half a step over) would round
// by the parity of the running sum; a block with one, or whose sum leaves
// the binade, is added again term by term.
struct ErrorSteps {
    double start = 0.0, step = 0.0, inverse = 0.0, room = 0.0;
    bool usable = false;

    // Read from the sum's exponent bits (a call of the maths library per
    // block would cost more than the small lists' whole sums): with biased
    // exponent E the binade is [2^(E-1023), 2^(E-1022)) and its step 2^(E-1075).
    explicit ErrorSteps(double sum) : start(sum) {
        if (!(sum >= 0x1p-900) || !(sum < 0x1p900)) return;
        uint64_t bits;
        std::memcpy(&bits, &sum, sizeof bits);
        const uint64_t biased = bits >> 52;
        step = PowerOfTwo(biased - 52);
        inverse = PowerOfTwo(2098 - biased);
        room = (PowerOfTwo(biased + 1) - sum) * inverse; // whole steps left in the binade
        usable = true;
    }
    static double PowerOfTwo(uint64_t biased) {
        const uint64_t bits = biased << 52;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // The term rounded to whole steps; false for a tie or a term too large.
    bool Round(double term, double& steps) const {
        const double x = term * inverse, whole = std::floor(x), part = x - whole;
        steps = whole + (part > 0.5 ? 1.0 : 0.0);
        return part != 0.5 && x < 0x1p52;
    }
    bool Fits(double steps) const { return usable && steps < room; }
    double After(double steps) const { return start + steps * step; }
};

bool WideLanes() {
#if defined(__x86_64__) && defined(__GNUC__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)

// A 4 x 4 tile of doubles turned over: p[r][l] becomes p[l][r].
__attribute__((target("avx2"))) inline void Transpose(__m256d p[4]) {
    const __m256d t0 = _mm256_unpacklo_pd(p[0], p[1]), t1 = _mm256_unpackhi_pd(p[0], p[1]);
    const __m256d t2 = _mm256_unpacklo_pd(p[2], p[3]), t3 = _mm256_unpackhi_pd(p[2], p[3]);
    p[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
    p[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
    p[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
    p[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

__attribute__((target("avx2"))) double AddRowErrors(const Embedding& m, size_t i, double sum);

// Four rows at once against four columns at a time: each lane is one row's
// running sum (so the row's pairs are added in column order) and the
// columns' sums take the four rows in row order; a 4 x 4 transpose turns one
// into the other. Every operation is the scalar path's, so every sum is
// bit for bit the same. No fused multiply-add: "avx2" alone has none.
__attribute__((target("avx2"))) double GradientWide(Embedding& m, std::vector<double>* binades) {
    const size_t n = m.n, blocks = n / 4;
    double error = 0.0, penalty = 0.0;
    const __m256d one = _mm256_set1_pd(1.0), eight = _mm256_set1_pd(8.0),
                  half = _mm256_set1_pd(0.5), sign = _mm256_set1_pd(-0.0);
    for (size_t b = 0; b < blocks; ++b) {
        const size_t i0 = 4 * b;
        const ErrorSteps steps(error);
        if (binades != nullptr) (*binades)[b] = steps.usable ? steps.inverse : 0.0;
        const __m256d inverse = _mm256_set1_pd(steps.inverse);
        __m256d rowX = _mm256_setzero_pd(), rowY = _mm256_setzero_pd();
        // Each row's error terms in whole steps, and its ties.
        __m256d whole[4], bad[4];
        __m256d yiX[4], yiY[4];
        for (int r = 0; r < 4; ++r) {
            yiX[r] = _mm256_set1_pd(m.yx[i0 + size_t(r)]);
            yiY[r] = _mm256_set1_pd(m.yy[i0 + size_t(r)]);
            whole[r] = bad[r] = _mm256_setzero_pd();
        }
        for (size_t j0 = 0; j0 < i0; j0 += 4) {
            const __m256d yjX = _mm256_loadu_pd(&m.yx[j0]), yjY = _mm256_loadu_pd(&m.yy[j0]);
            // The tile's affinities from the symmetric side, where its four
            // rows lie side by side: turned, they are the block's rows.
            __m256d a[4], px[4], py[4];
            for (size_t l = 0; l < 4; ++l) a[l] = _mm256_loadu_pd(m.Four(j0 + l, b));
            Transpose(a);
            for (int r = 0; r < 4; ++r) {
                const __m256d dx = _mm256_sub_pd(yiX[r], yjX), dy = _mm256_sub_pd(yiY[r], yjY);
                const __m256d d2 =
                    _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), one);
                const __m256d q = _mm256_div_pd(one, d2);
                const __m256d e = _mm256_sub_pd(a[r], q);
                const __m256d c = _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(eight, q), q), e);
                px[r] = _mm256_mul_pd(dx, c);
                py[r] = _mm256_mul_pd(dy, c);
                const __m256d x = _mm256_mul_pd(_mm256_mul_pd(e, e), inverse);
                const __m256d w = _mm256_round_pd(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
                whole[r] = _mm256_add_pd(whole[r], w);
                const __m256d off = _mm256_andnot_pd(sign, _mm256_sub_pd(x, w));
                bad[r] = _mm256_or_pd(bad[r], _mm256_cmp_pd(off, half, _CMP_EQ_OQ));
            }
            __m256d gx = _mm256_loadu_pd(&m.gx[j0]), gy = _mm256_loadu_pd(&m.gy[j0]);
            for (int r = 0; r < 4; ++r) {
                gx = _mm256_sub_pd(gx, px[r]);
                gy = _mm256_sub_pd(gy, py[r]);
            }
            _mm256_storeu_pd(&m.gx[j0], gx);
            _mm256_storeu_pd(&m.gy[j0], gy);
            Transpose(px);
            Transpose(py);
            for (int l = 0; l < 4; ++l) {
                rowX = _mm256_add_pd(rowX, px[l]);
                rowY = _mm256_add_pd(rowY, py[l]);
            }
        }
        double gx[4], gy[4], total[4];
        bool exact[4];
        _mm256_storeu_pd(gx, rowX);
        _mm256_storeu_pd(gy, rowY);
        for (size_t r = 0; r < 4; ++r) {
            double lanes[4];
            _mm256_storeu_pd(lanes, whole[r]);
            total[r] = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
            exact[r] = _mm256_movemask_pd(bad[r]) == 0;
        }
        // The pairs within the block, and each row's pull, in row order.
        for (size_t r = 0; r < 4; ++r) {
            const size_t i = i0 + r;
            for (size_t s = 0; s < r; ++s) {
                const PairTerm t = PairTermOf(m, i, i0 + s);
                gx[r] += t.px;
                gy[r] += t.py;
                gx[s] -= t.px;
                gy[s] -= t.py;
                double rounded;
                exact[r] = steps.Round(t.error, rounded) && exact[r];
                total[r] += rounded;
            }
            const double rx = 0.001 * m.yx[i], ry = 0.001 * m.yy[i];
            gx[r] += 2.0 * rx;
            gy[r] += 2.0 * ry;
            penalty += rx * rx + ry * ry;
        }
        for (size_t r = 0; r < 4; ++r) {
            m.gx[i0 + r] = gx[r];
            m.gy[i0 + r] = gy[r];
        }
        // Row by row: a row that leaves the block's binade, or comes after
        // one that did, or holds a tie, is added term by term.
        for (size_t r = 0; r < 4; ++r) {
            const ErrorSteps now(error);
            if (exact[r] && now.usable && now.inverse == steps.inverse && now.Fits(total[r]))
                error = now.After(total[r]);
            else
                error = AddRowErrors(m, i0 + r, error);
        }
    }
    for (size_t i = 4 * blocks; i < n; ++i) GradientRow(m, i, error, penalty);
    return penalty + error;
}

// ---- The gradient over several threads --------------------------------------
//
// Each design's gradient is one sum over every other design in index order,
// the pull to the centre in its own place: the pairs j < i are added to i and
// taken from j in row order, and taking (y_j - y_i) c from j is adding
// (y_i - y_j) c. So one thread can work out a design's whole sum on its own,
// in its plain order, from the pairs of its row and of its column (each pair
// is worked out twice, once for each of its designs). Threads take blocks of
// four designs in turn. The error sum keeps its whole steps per block, with
// the binade the block started in at the last iteration; a block whose start
// has moved to another binade is added term by term when the blocks are
// joined in order.

struct BlockError {
    double inverse = 0.0; // the binade's inverse step the block was rounded with
    double whole[4] = {}; // each row's terms in whole steps
    bool exact[4] = {};
};

// The running sums of four designs' gradients and of their rows' error
// terms in whole steps.
struct LaneSums {
    __m256d ykX, ykY, accX, accY, whole, bad, scale;
};

// Adds pair (k, j) for the four lanes' designs k: (y_k - y_j) c, and with
// `counted` the error term in whole steps.
__attribute__((target("avx2"))) inline void AddPair(LaneSums& s, const Embedding& m, size_t j,
                                                    const __m256d& a, bool counted) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d dx = _mm256_sub_pd(s.ykX, _mm256_set1_pd(m.yx[j]));
    const __m256d dy = _mm256_sub_pd(s.ykY, _mm256_set1_pd(m.yy[j]));
    const __m256d d2 =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), one);
    const __m256d q = _mm256_div_pd(one, d2);
    const __m256d e = _mm256_sub_pd(a, q);
    const __m256d c = _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(8.0), q), q), e);
    s.accX = _mm256_add_pd(s.accX, _mm256_mul_pd(dx, c));
    s.accY = _mm256_add_pd(s.accY, _mm256_mul_pd(dy, c));
    if (!counted) return;
    // Whole steps to the nearest; a term exactly half way is a tie. A term or
    // a sum too large for whole steps fails the room check when joined.
    const __m256d x = _mm256_mul_pd(_mm256_mul_pd(e, e), s.scale);
    const __m256d w = _mm256_round_pd(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    s.whole = _mm256_add_pd(s.whole, w);
    const __m256d off = _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(x, w));
    s.bad = _mm256_or_pd(s.bad, _mm256_cmp_pd(off, _mm256_set1_pd(0.5), _CMP_EQ_OQ));
}

// The whole gradient of designs k0 .. k0 + 3 (k0 a multiple of four, all
// four designs present), and their rows' error terms in whole steps.
__attribute__((target("avx2"))) void DesignBlock(const Embedding& m, size_t k0, double inverse,
                                                 double* gx, double* gy, BlockError& err) {
    const size_t n = m.n;
    LaneSums s;
    s.ykX = _mm256_loadu_pd(&m.yx[k0]);
    s.ykY = _mm256_loadu_pd(&m.yy[k0]);
    s.accX = s.accY = s.whole = s.bad = _mm256_setzero_pd();
    s.scale = _mm256_set1_pd(inverse);
    // Designs before the block: each lane's own row, read as the column
    // (the affinities are symmetric).
    for (size_t j = 0; j < k0; ++j) AddPair(s, m, j, _mm256_loadu_pd(m.Four(j, k0 / 4)), true);
    // The block itself, lane by lane in column order, the pull in its place.
    double ax[4], ay[4];
    _mm256_storeu_pd(ax, s.accX);
    _mm256_storeu_pd(ay, s.accY);
    double extra[4] = {};
    bool exact[4] = {};
    for (size_t r = 0; r < 4; ++r) {
        exact[r] = inverse > 0.0;
        const size_t k = k0 + r;
        for (size_t j = k0; j < k0 + 4; ++j) {
            if (j == k) {
                ax[r] += 2.0 * (0.001 * m.yx[k]);
                ay[r] += 2.0 * (0.001 * m.yy[k]);
            } else if (j < k) {
                const PairTerm t = PairTermOf(m, k, j);
                ax[r] += t.px;
                ay[r] += t.py;
                const double x = t.error * inverse, w = std::floor(x), part = x - w;
                extra[r] += w + (part > 0.5 ? 1.0 : 0.0);
                exact[r] = exact[r] && part != 0.5 && x < 0x1p52;
            } else {
                const PairTerm t = PairTermOf(m, j, k);
                ax[r] -= t.px;
                ay[r] -= t.py;
            }
        }
    }
    s.accX = _mm256_loadu_pd(ax);
    s.accY = _mm256_loadu_pd(ay);
    // Designs after the block: the lanes' column, one affinity row each.
    for (size_t j = k0 + 4; j < n; ++j) AddPair(s, m, j, _mm256_loadu_pd(m.Four(j, k0 / 4)), false);
    _mm256_storeu_pd(gx, s.accX);
    _mm256_storeu_pd(gy, s.accY);
    double lanes[4];
    _mm256_storeu_pd(lanes, s.whole);
    const int bad = _mm256_movemask_pd(s.bad);
    err.inverse = inverse;
    for (size_t r = 0; r < 4; ++r) {
        err.whole[r] = lanes[r] + extra[r];
        err.exact[r] = exact[r] && (bad & (1 << r)) == 0;
    }
}

// Row i's error terms added one by one to `sum`, in column order; the terms
// themselves four at a time.
__attribute__((target("avx2"))) double AddRowErrors(const Embedding& m, size_t i, double sum) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d yiX = _mm256_set1_pd(m.yx[i]), yiY = _mm256_set1_pd(m.yy[i]);
    size_t j = 0;
    for (; j + 4 <= i; j += 4) {
        const __m256d dx = _mm256_sub_pd(yiX, _mm256_loadu_pd(&m.yx[j]));
        const __m256d dy = _mm256_sub_pd(yiY, _mm256_loadu_pd(&m.yy[j]));
        const __m256d d2 =
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), one);
        const __m256d e = _mm256_sub_pd(_mm256_loadu_pd(m.Four(i, j / 4)), _mm256_div_pd(one, d2));
        double terms[4];
        _mm256_storeu_pd(terms, _mm256_mul_pd(e, e));
        sum = (((sum + terms[0]) + terms[1]) + terms[2]) + terms[3];
    }
    for (; j < i; ++j) sum += PairTermOf(m, i, j).error;
    return sum;
}

// The gradient of one design by itself, every pair in index order.
void DesignAlone(const Embedding& m, size_t k, double& gx, double& gy) {
    gx = gy = 0.0;
    for (size_t j = 0; j < m.n; ++j) {
        if (j == k) {
            gx += 2.0 * (0.001 * m.yx[k]);
            gy += 2.0 * (0.001 * m.yy[k]);
        } else if (j < k) {
            const PairTerm t = PairTermOf(m, k, j);
            gx += t.px;
            gy += t.py;
        } else {
            const PairTerm t = PairTermOf(m, j, k);
            gx -= t.px;
            gy -= t.py;
        }
    }
}

// The helper threads of one layout: each job runs on every worker (the
// calling thread is worker 0) and Run returns when all have finished it.
class Workers {
public:
    explicit Workers(size_t helpers) {
        try {
            for (size_t t = 0; t < helpers; ++t) mThreads.emplace_back([this, t] { Serve(t + 1); });
        } catch (const std::exception&) {
            // Fewer threads (or none): the work is shared among those there are.
        }
    }
    ~Workers() {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mStop = true;
        }
        mStart.notify_all();
        for (std::thread& t : mThreads) t.join();
    }
    size_t Count() const { return mThreads.size() + 1; }

    // job(worker, workers) on every worker.
    template <typename Job> void Run(const Job& job) {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mJob = [&job](size_t w, size_t count) { job(w, count); };
            mPending = mThreads.size();
            ++mGeneration;
        }
        mStart.notify_all();
        job(0, Count());
        std::unique_lock<std::mutex> hold(mLock);
        mFinished.wait(hold, [this] { return mPending == 0; });
    }

private:
    void Serve(size_t worker) {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> hold(mLock);
        for (;;) {
            mStart.wait(hold, [&] { return mStop || mGeneration != seen; });
            if (mStop) return;
            seen = mGeneration;
            hold.unlock();
            mJob(worker, Count());
            hold.lock();
            if (--mPending == 0) mFinished.notify_one();
        }
    }

    std::vector<std::thread> mThreads;
    std::mutex mLock;
    std::condition_variable mStart, mFinished;
    std::function<void(size_t, size_t)> mJob;
    uint64_t mGeneration = 0;
    size_t mPending = 0;
    bool mStop = false;
};

class ParallelGradient {
public:
    ParallelGradient(Embedding& m, Workers& workers)
        : mM(m), mWorkers(workers), mBlocks(m.n / 4), mErrors(mBlocks) {
        mInverse.assign(mBlocks, 0.0);
    }

    // The inverse step of the binade each block's error sum started in, last time.
    std::vector<double>& Binades() { return mInverse; }

    // The gradient into m.gx, m.gy; returns the cost.
    double Pass() {
        // Blocks are handed out in turn, so that a thread that runs late
        // (the machine being busy) takes fewer.
        mNext.store(0, std::memory_order_relaxed);
        mWorkers.Run([this](size_t, size_t) {
            for (size_t b = mNext.fetch_add(1, std::memory_order_relaxed); b < mBlocks;
                 b = mNext.fetch_add(1, std::memory_order_relaxed))
                DesignBlock(mM, 4 * b, mInverse[b], &mM.gx[4 * b], &mM.gy[4 * b], mErrors[b]);
        });
        // Join the rows' error sums in order; a row that leaves its binade,
        // holds a tie or was rounded for another binade is added term by term.
        double error = 0.0, penalty = 0.0;
        for (size_t b = 0; b < mBlocks; ++b) {
            const BlockError& e = mErrors[b];
            for (size_t r = 0; r < 4; ++r) {
                const ErrorSteps steps(error);
                if (r == 0) mInverse[b] = steps.usable ? steps.inverse : 0.0;
                if (e.exact[r] && steps.usable && e.inverse == steps.inverse &&
                    steps.Fits(e.whole[r]))
                    error = steps.After(e.whole[r]);
                else
                    error = AddRowErrors(mM, 4 * b + r, error);
            }
        }
        for (size_t i = 4 * mBlocks; i < mM.n; ++i) {
            for (size_t j = 0; j < i; ++j) error += PairTermOf(mM, i, j).error;
            DesignAlone(mM, i, mM.gx[i], mM.gy[i]);
        }
        for (size_t i = 0; i < mM.n; ++i) {
            const double rx = 0.001 * mM.yx[i], ry = 0.001 * mM.yy[i];
            penalty += rx * rx + ry * ry;
        }
        return penalty + error;
    }

private:
    Embedding& mM;
    Workers& mWorkers;
    const size_t mBlocks;
    std::vector<BlockError> mErrors;
    std::vector<double> mInverse;
    std::atomic<size_t> mNext{0};
};

// Large lists work out every design's sum whole (on however many threads
// there are): twice the pairs, but read as streams, which beats the row and
// column walk of GradientWide once the affinities outgrow the caches.
constexpr size_t kLargeList = 512;

// Helper threads for a list of n designs: none for small lists, where
// starting them costs more than they save.
size_t HelperThreads(size_t n) {
    if (n < kLargeList || !WideLanes()) return 0;
    const size_t cores = std::thread::hardware_concurrency();
    return std::min<size_t>(cores > 1 ? cores - 1 : 0, 7);
}

#else

double GradientWide(Embedding& m, std::vector<double>*) {
    return Gradient(m);
}

class Workers {
public:
    explicit Workers(size_t) {}
    size_t Count() const { return 1; }
    template <typename Job> void Run(const Job& job) { job(0, 1); }
};

class ParallelGradient {
public:
    ParallelGradient(Embedding& m, Workers&) : mM(m) {}
    double Pass() { return Gradient(mM); }
    std::vector<double>& Binades() { return mBinades; }

private:
    Embedding& mM;
    std::vector<double> mBinades;
};

constexpr size_t kLargeList = 512;

size_t HelperThreads(size_t) {
    return 0;
}

#endif

} // namespace

std::vector<IVec2> EmbedDesigns(const DesignRows& rows, std::vector<double>* costs) {
    const size_t n = rows.size();
    if (n == 0) return {};
    if (n == 1) return {IVec2(0.5f, 0.5f)};
    const size_t dim = rows[0].size();

    // Squared distances between designs, also the rows for the calibration.
    // Rows are shared among the layout's threads: each computes its rows'
    // sums whole, so the values do not depend on the number of threads.
    Workers workers(HelperThreads(n));
    std::vector<std::vector<float>> dist(n, std::vector<float>(n, 0.0f));
    workers.Run([&](size_t w, size_t count) {
        for (size_t i = w; i < n; i += count) {
            for (size_t j = 0; j < i; ++j) {
                double s = 0.0;
                for (size_t k = 0; k < dim; ++k) {
                    const double d = double(rows[i][k]) - rows[j][k];
                    s += d * d;
                }
                dist[i][j] = float(s);
            }
        }
    });
    // The upper half apart, so that no two threads write one cache line.
    workers.Run([&](size_t w, size_t count) {
        for (size_t j = w; j < n; j += count)
            for (size_t i = j + 1; i < n; ++i) dist[j][i] = dist[i][j];
    });

    // Start: a ramp from +1 on the first value to -1 on the last across, the
    // sum of the values down, centred on their mean.
    std::vector<Vec> y(n);
    Vec mean;
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = 0; k < dim; ++k) {
            const double ramp = dim > 1 ? 1.0 - 2.0 * double(k) / double(dim - 1) : 1.0;
            y[i].x += ramp * rows[i][k];
            y[i].y += rows[i][k];
        }
        mean.x += y[i].x / double(n);
        mean.y += y[i].y / double(n);
    }
    for (Vec& v : y) {
        v.x -= mean.x;
        v.y -= mean.y;
    }

    const float target = float(std::min(std::log(double(n / 2)), 3.0));
    std::vector<double> lambda(n);
    workers.Run([&](size_t w, size_t count) {
        for (size_t i = w; i < n; i += count)
            lambda[i] = CalibrateBandwidth(dist[i], target, 0.001f);
    });

    Embedding m;
    m.n = n;
    m.yx.resize(n);
    m.yy.resize(n);
    for (size_t i = 0; i < n; ++i) {
        m.yx[i] = y[i].x;
        m.yy[i] = y[i].y;
    }
    m.gx.resize(n);
    m.gy.resize(n);
    m.SizeAffinity();
    workers.Run([&](size_t w, size_t count) {
        for (size_t c = w; c < m.Blocks(); c += count)
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 4 * c; j < std::min(4 * c + 4, n); ++j)
                    if (j != i)
                        m.affinity[m.At(i, j)] =
                            1.0 / ((lambda[i] + lambda[j]) * dist[j][i] * 0.5 + 1.0);
    });
    dist = {};

    std::vector<Vec> prevGrad(n), gain(n, Vec{1.0, 1.0});
    double step = 0.01, prevCost = 0.0;
    auto adapt = [](double g, double prev, double& gainOnAxis) {
        const double t =
            (1.333 - std::fabs(prev - g) / (std::fabs(g) + std::fabs(prev))) * gainOnAxis;
        gainOnAxis = std::max(t < 10.0 ? t : 10.0, 0.1); // a NaN quotient also gives 10
    };
    // Below a hundred designs or so the vectors have too little to do, and
    // the plain sums are as quick.
    const bool wide = WideLanes() && n >= 96;
    std::unique_ptr<ParallelGradient> parallel;
    if (n >= kLargeList && wide) parallel = std::make_unique<ParallelGradient>(m, workers);
    for (int iteration = 0; iteration < 500; ++iteration) {
        // The first pass on one thread: it finds the binades of the error
        // sum that the later passes start from.
        const double cost = parallel && iteration > 0 ? parallel->Pass()
                            : wide ? GradientWide(m, parallel ? &parallel->Binades() : nullptr)
                                   : Gradient(m);
        if (iteration > 0) step = std::max(step * (prevCost >= cost ? 1.333 : 0.333), 0.00001);
        prevCost = cost;
        if (costs != nullptr) costs->push_back(cost);
        for (size_t i = 0; i < n; ++i) {
            adapt(m.gx[i], prevGrad[i].x, gain[i].x);
            adapt(m.gy[i], prevGrad[i].y, gain[i].y);
            m.yx[i] -= step * gain[i].x * m.gx[i];
            m.yy[i] -= step * gain[i].y * m.gy[i];
            prevGrad[i] = {m.gx[i], m.gy[i]};
        }
    }
    for (size_t i = 0; i < n; ++i) y[i] = {m.yx[i], m.yy[i]};

    // Equal designs share one position exactly, whatever the rounding of
    // their separate sums did to them.
    const std::vector<size_t> first = FirstEqualRows(rows);
    for (size_t i = 0; i < n; ++i) y[i] = y[first[i]];

    std::vector<IVec2> points(n);
    NormaliseAxis(y, &Vec::x, &IVec2::x, points);
    NormaliseAxis(y, &Vec::y, &IVec2::y, points);
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(y[i].x) || !std::isfinite(y[i].y)) points[i] = IVec2(0.5f, 0.5f);
    return points;
}
