#pragma once
// Fixed-width lanes for running independent signal paths side by side (the
// two channels of a stage, the lines of a network): F4 holds 4 floats, I4 4
// 32-bit ints, D2 2 doubles, D4 4 doubles, F8 8 floats. With GCC or Clang
// they are vector-extension types that map onto SSE2 registers on x86-64 (no
// wider instruction set is assumed); elsewhere they are plain arrays with
// the same element-wise meaning. Every lane computes exactly what the scalar
// expression would, so results do not depend on which form is built.
// Comparisons give masks (all bits set where true) for Select.

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define ORVAT_LANES_SSE 1
#endif

// For the small lane functions of a sample loop, whose call would cost more
// than their body.
#if defined(__GNUC__) || defined(__clang__)
#define ORVAT_ALWAYS_INLINE inline __attribute__((always_inline))
#define ORVAT_ALWAYS_INLINE_LAMBDA __attribute__((always_inline))
#else
#define ORVAT_ALWAYS_INLINE inline
#define ORVAT_ALWAYS_INLINE_LAMBDA
#endif

#if defined(__GNUC__) || defined(__clang__)

typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef double D2 __attribute__((vector_size(16)));
typedef int64_t L2 __attribute__((vector_size(16)));
// Four doubles: two registers in the SSE2 build, one in the AVX2 build.
typedef double D4 __attribute__((vector_size(32)));
typedef int64_t L4 __attribute__((vector_size(32)));
// Eight floats: the same, two registers or one.
typedef float F8 __attribute__((vector_size(32)));
typedef int32_t I8 __attribute__((vector_size(32)));

inline F4 Select(I4 mask, F4 a, F4 b) noexcept {
    return mask ? a : b;
}
inline D2 Select(L2 mask, D2 a, D2 b) noexcept {
    return mask ? a : b;
}
inline F4 Abs(F4 a) noexcept {
    return reinterpret_cast<F4>(reinterpret_cast<I4>(a) & 0x7fffffff);
}
inline D2 Abs(D2 a) noexcept {
    return reinterpret_cast<D2>(reinterpret_cast<L2>(a) & INT64_C(0x7fffffffffffffff));
}
// D4 helpers are always inlined, so no D4 ever crosses a call: the note on
// its calling convention without AVX does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
ORVAT_ALWAYS_INLINE D4 Select(L4 mask, D4 a, D4 b) noexcept {
    return mask ? a : b;
}
ORVAT_ALWAYS_INLINE D4 Abs(D4 a) noexcept {
    return reinterpret_cast<D4>(reinterpret_cast<L4>(a) & INT64_C(0x7fffffffffffffff));
}
// All four lanes widened to double, and back (each as the scalar conversion).
// Widened lane by lane: GCC splits the vector conversion into halves and
// joins them (four instructions), where this form gives the single
// four-lane conversion of the AVX build.
ORVAT_ALWAYS_INLINE D4 ToDouble4(F4 x) noexcept {
    return D4{x[0], x[1], x[2], x[3]};
}
ORVAT_ALWAYS_INLINE F4 ToFloat4(D4 x) noexcept {
    return __builtin_convertvector(x, F4);
}
#pragma GCC diagnostic pop
inline I4 TruncateToInt(F4 a) noexcept {
    return __builtin_convertvector(a, I4);
}
inline F4 ToFloat(I4 a) noexcept {
    return __builtin_convertvector(a, F4);
}
inline I4 AddAndMask(I4 a, int32_t add, int32_t mask) noexcept {
    return (a + add) & mask;
}

#else

template <typename T, int N, typename Mask> struct Lanes {
    T v[N];
    T& operator[](int i) noexcept { return v[i]; }
    T operator[](int i) const noexcept { return v[i]; }
#define ORVAT_LANE_OP(op)                                                                          \
    friend Lanes operator op(Lanes a, Lanes b) noexcept {                                          \
        for (int i = 0; i < N; ++i) a.v[i] = a.v[i] op b.v[i];                                     \
        return a;                                                                                  \
    }                                                                                              \
    friend Lanes operator op(Lanes a, T b) noexcept {                                              \
        for (int i = 0; i < N; ++i) a.v[i] = a.v[i] op b;                                          \
        return a;                                                                                  \
    }                                                                                              \
    friend Lanes operator op(T a, Lanes b) noexcept {                                              \
        for (int i = 0; i < N; ++i) b.v[i] = a op b.v[i];                                          \
        return b;                                                                                  \
    }                                                                                              \
    Lanes& operator op##=(Lanes b) noexcept {                                                      \
        return *this = *this op b;                                                                 \
    }                                                                                              \
    Lanes& operator op##=(T b) noexcept {                                                          \
        return *this = *this op b;                                                                 \
    }
    ORVAT_LANE_OP(+)
    ORVAT_LANE_OP(-)
    ORVAT_LANE_OP(*)
    ORVAT_LANE_OP(/)
#undef ORVAT_LANE_OP
#define ORVAT_LANE_CMP(op)                                                                         \
    friend Mask operator op(Lanes a, Lanes b) noexcept {                                           \
        Mask m;                                                                                    \
        for (int i = 0; i < N; ++i) m.v[i] = a.v[i] op b.v[i] ? -1 : 0;                            \
        return m;                                                                                  \
    }
    ORVAT_LANE_CMP(<)
    ORVAT_LANE_CMP(>)
#undef ORVAT_LANE_CMP
};

struct I4 {
    int32_t v[4];
    int32_t& operator[](int i) noexcept { return v[i]; }
    int32_t operator[](int i) const noexcept { return v[i]; }
    friend I4 operator+(I4 a, I4 b) noexcept {
        for (int i = 0; i < 4; ++i) a.v[i] += b.v[i];
        return a;
    }
};
struct L2 {
    int64_t v[2];
};
struct L4 {
    int64_t v[4];
};
using F4 = Lanes<float, 4, I4>;
using D2 = Lanes<double, 2, L2>;
using D4 = Lanes<double, 4, L4>;
struct I8 {
    int32_t v[8];
};
using F8 = Lanes<float, 8, I8>;

inline D4 Select(L4 mask, D4 a, D4 b) noexcept {
    for (int i = 0; i < 4; ++i) a.v[i] = mask.v[i] ? a.v[i] : b.v[i];
    return a;
}
inline D4 Abs(D4 a) noexcept {
    for (double& x : a.v) x = std::fabs(x);
    return a;
}
inline D4 ToDouble4(F4 x) noexcept {
    D4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = static_cast<double>(x.v[i]);
    return r;
}
inline F4 ToFloat4(D4 x) noexcept {
    F4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = static_cast<float>(x.v[i]);
    return r;
}

inline F4 Select(I4 mask, F4 a, F4 b) noexcept {
    for (int i = 0; i < 4; ++i) a.v[i] = mask.v[i] ? a.v[i] : b.v[i];
    return a;
}
inline D2 Select(L2 mask, D2 a, D2 b) noexcept {
    for (int i = 0; i < 2; ++i) a.v[i] = mask.v[i] ? a.v[i] : b.v[i];
    return a;
}
inline F4 Abs(F4 a) noexcept {
    for (float& x : a.v) x = std::fabs(x);
    return a;
}
inline D2 Abs(D2 a) noexcept {
    for (double& x : a.v) x = std::fabs(x);
    return a;
}
inline I4 TruncateToInt(F4 a) noexcept {
    I4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = static_cast<int32_t>(a.v[i]);
    return r;
}
inline F4 ToFloat(I4 a) noexcept {
    F4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = static_cast<float>(a.v[i]);
    return r;
}
inline I4 AddAndMask(I4 a, int32_t add, int32_t mask) noexcept {
    for (int32_t& x : a.v) x = (x + add) & mask;
    return a;
}

#endif

// Four floats from memory without alignment.
ORVAT_ALWAYS_INLINE F4 LoadUnaligned4(const float* p) noexcept {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Rows to columns: afterwards a[j] holds what was lane j of a, b, c, d
// (and so on for b, c, d).
ORVAT_ALWAYS_INLINE void Transpose4(F4& a, F4& b, F4& c, F4& d) noexcept {
#if defined(ORVAT_LANES_SSE) && (defined(__GNUC__) || defined(__clang__))
    __m128 r0 = a, r1 = b, r2 = c, r3 = d;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    a = r0;
    b = r1;
    c = r2;
    d = r3;
#else
    const F4 r[4] = {a, b, c, d};
    a = F4{r[0][0], r[1][0], r[2][0], r[3][0]};
    b = F4{r[0][1], r[1][1], r[2][1], r[3][1]};
    c = F4{r[0][2], r[1][2], r[2][2], r[3][2]};
    d = F4{r[0][3], r[1][3], r[2][3], r[3][3]};
#endif
}

// Lanes moved up by one (lane 3 drops out) with v in lane 0.
ORVAT_ALWAYS_INLINE F4 ShiftUpInto(F4 a, float v) noexcept {
#if defined(__clang__) // clang has no __builtin_shuffle
    return __builtin_shufflevector(a, F4{v, v, v, v}, 4, 0, 1, 2);
#elif defined(__GNUC__)
    return __builtin_shuffle(a, F4{v, v, v, v}, I4{4, 0, 1, 2});
#else
    return F4{v, a[0], a[1], a[2]};
#endif
}

inline F4 Splat4(float x) noexcept {
    return F4{x, x, x, x};
}
inline D2 Splat2(double x) noexcept {
    return D2{x, x};
}
// std::min and std::max lane by lane, ties and all: min(a, b) is b < a ? b : a.
inline F4 Min(F4 a, F4 b) noexcept {
    return Select(b < a, b, a);
}
inline F4 Max(F4 a, F4 b) noexcept {
    return Select(a < b, b, a);
}
inline D2 Min(D2 a, D2 b) noexcept {
    return Select(b < a, b, a);
}
inline D2 Max(D2 a, D2 b) noexcept {
    return Select(a < b, b, a);
}
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
ORVAT_ALWAYS_INLINE D4 Min(D4 a, D4 b) noexcept {
    return Select(b < a, b, a);
}
ORVAT_ALWAYS_INLINE D4 Max(D4 a, D4 b) noexcept {
    return Select(a < b, b, a);
}
// Every lane x.
template <typename V> ORVAT_ALWAYS_INLINE V SplatD(double x) noexcept {
    V v{};
    return v + x;
}
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif
// floor(x) lane by lane as an int, exactly, for |x| < 2^31.
inline I4 FloorToInt(F4 x) noexcept {
    const I4 i = TruncateToInt(x);
    // The mask is −1 where truncation went up.
    return i + (x < ToFloat(i));
}
// Lanes 0 and 1 widened to double.
inline D2 LowToDouble(F4 x) noexcept {
    return D2{static_cast<double>(x[0]), static_cast<double>(x[1])};
}
inline F4 DoubleToLow(D2 x) noexcept {
    const float a = static_cast<float>(x[0]), b = static_cast<float>(x[1]);
    return F4{a, b, a, b};
}
