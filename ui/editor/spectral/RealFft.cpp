/*
 * Wraps PFFFT so that callers may pass arrays of any alignment and pick one of two spectrum
 * layouts. Forward and Inverse bring their data into an aligned buffer where needed and then run
 * Transform; PowerSpectrum builds on Forward and squares the bins. The calls share work and
 * spectrum as scratch, so an object can serve only one call at a time.
 */
#include "ui/editor/spectral/RealFft.h"

#include "ui/editor/spectral/SpectralMath.h"

#include <pffft.h>

#include <cstring>

namespace {

bool Aligned(const void* p) {
    return (reinterpret_cast<std::uintptr_t>(p) & 15u) == 0;
}

// 0 marks a refused size and cannot clash with an accepted one, as those start at 5: PFFFT's SIMD
// real transform needs a multiple of 32 points.
int AcceptedLog2(int log2Size) {
    return log2Size >= RealFft::kMinLog2Size && log2Size <= RealFft::kMaxLog2Size ? log2Size : 0;
}

} // namespace

AlignedFloats::AlignedFloats(int n)
    : mData(n > 0 ? static_cast<float*>(pffft_aligned_malloc(sizeof(float) * size_t(n))) : nullptr),
      mSize(mData ? n : 0) {}

AlignedFloats::~AlignedFloats() {
    if (mData) pffft_aligned_free(mData);
}

// Members are initialised in declared order, so setup exists before the buffers that take their
// size from it. When it is null the buffers stay empty and Size() is 0, which each public
// transform checks before touching them.
RealFft::RealFft(int log2Size_, int kind)
    : format(kind == 2 ? 1 : (kind == 0 ? 0 : 1)),
      setup(AcceptedLog2(log2Size_) ? pffft_new_setup(1 << log2Size_, PFFFT_REAL) : nullptr),
      work(setup ? 1 << log2Size_ : 0), spectrum(setup ? 1 << log2Size_ : 0),
      log2Size(setup ? log2Size_ : 0) {}

RealFft::~RealFft() {
    if (setup) pffft_destroy_setup(setup);
}

// One ordered transform from src to dst. src is aligned; dst may not be, and
// is then reached through `spectrum`. src may be `work` or equal dst: PFFFT
// gives exact results with its input, output and scratch aliased.
void RealFft::Transform(const float* src, float* dst, bool forward) {
    const int n = Size();
    float* target = Aligned(dst) ? dst : spectrum.data();
    // work is scratch only while it is neither source nor target; given null, PFFFT takes its
    // scratch from the stack.
    float* scratch = (src == work.data() || target == work.data()) ? nullptr : work.data();
    pffft_transform_ordered(setup, src, target, scratch, forward ? PFFFT_FORWARD : PFFFT_BACKWARD);
    if (target != dst) std::memcpy(dst, target, sizeof(float) * size_t(n));
}

void RealFft::Forward(const float* in, float* out, int n) {
    const int size = Size();
    if (size == 0) return;
    const float* src = in;
    if (n >= 0 && n < size) {
        std::memmove(work.data(), in, sizeof(float) * size_t(n));
        std::memset(work.data() + n, 0, sizeof(float) * size_t(size - n));
        src = work.data();
    } else if (!Aligned(in)) {
        std::memcpy(work.data(), in, sizeof(float) * size_t(size));
        src = work.data();
    }
    if (!IsSplit()) {
        Transform(src, out, true);
        return;
    }
    Transform(src, work.data(), true);
    // work[0] and work[1] hold bins 0 and N/2, so the same loop puts the Nyquist value into im[0].
    // For N = 32, bin 3 moves from work[6], work[7] to spectrum[3], spectrum[19].
    const int h = size / 2;
    // De-interleave through `spectrum`, so that out may alias in.
    for (int j = 0; j < h; ++j) {
        spectrum[j] = work[2 * j];
        spectrum[h + j] = work[2 * j + 1];
    }
    if (out != spectrum.data()) std::memcpy(out, spectrum.data(), sizeof(float) * size_t(size));
}

void RealFft::Inverse(const float* in, float* out) {
    const int size = Size();
    if (size == 0) return;
    if (IsSplit()) {
        // Gathering the spectrum in work before the transform lets out be the same array as in.
        InterleaveSplit(in, in + size / 2, work.data(), size);
        Transform(work.data(), out, false);
    } else if (!Aligned(in)) {
        std::memcpy(work.data(), in, sizeof(float) * size_t(size));
        Transform(work.data(), out, false);
    } else {
        Transform(in, out, false);
    }
}

void RealFft::PowerSpectrum(const float* in, float* power, int n, bool withNyquist) {
    const int size = Size();
    if (size == 0) return;
    Forward(in, spectrum.data(), n);
    const int h = size / 2;
    const float* s = spectrum.data();
    if (IsSplit()) {
        // Bin 0 alone in power[0], whether or not the Nyquist bin is wanted.
        const float nyquist = spectrum[h];
        // Left in place it would leak into power[0]: bin 0 = 3 with Nyquist = 4 would give 25
        // instead of 9.
        spectrum[h] = 0.f;
        SplitPower(spectrum.data(), power, size, false);
        if (withNyquist) power[h] = nyquist * nyquist;
        return;
    }
    // s[0] and s[1] are two separate real bins, so the loop over re, im pairs starts at 1.
    power[0] = s[0] * s[0];
    for (int j = 1; j < h; ++j) power[j] = s[2 * j] * s[2 * j] + s[2 * j + 1] * s[2 * j + 1];
    if (withNyquist) power[h] = s[1] * s[1];
}
