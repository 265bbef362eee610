#pragma once
// Which build of the hot sample loops runs. Every x86-64 processor has SSE2,
// the baseline the project is compiled for; where the processor also has
// AVX2, the amp, cabinet and filter-section loops run a second build of the
// same code with the wider instruction set's encodings (three operands, SSE4
// blends and lane moves). Both builds do the same operations in the same
// order and neither fuses a multiply into an add, so their output is the same
// bit for bit. The choice is made once, at the engine's Init, from the
// processor; ORVAT_SIMD=sse2 in the environment forces the fallback (tests
// and benchmarks run both builds that way).

enum class SimdPath : int { kSse2 = 0, kAvx2 = 1 };

// [setup thread] Chooses the path from the processor and ORVAT_SIMD and
// returns it. Until the first call, the fallback runs.
SimdPath SelectSimdPath() noexcept;
// [any thread] The path chosen last.
SimdPath ActiveSimdPath() noexcept;

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ORVAT_SIMD_AVX2 1
// Marks the AVX2 build of a loop; what it inlines is compiled for AVX2 too.
#define ORVAT_TARGET_AVX2 __attribute__((target("avx2")))
#endif
