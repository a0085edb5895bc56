#pragma once

// Function multiversioning for the heaviest DSP blocks: an AVX2 build of the function beside the default one,
// chosen once when the program loads. Both builds give the same output bits (the blocks' hash tests hold on
// either). ThreadSanitizer's runtime cannot start a program whose version resolvers run before it is set up,
// so under it only the default build is made; so too under clang (the fuzzing build), which gives a
// multiversioned function's entry point only to translation units whose declaration carries the attribute,
// while its callers here see the plain declaration.
#if defined(__SANITIZE_THREAD__) || defined(__clang__)
#define DSP4_TARGET_CLONES
#endif
#ifndef DSP4_TARGET_CLONES
#define DSP4_TARGET_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// An AVX2 build of a function beside its baseline one, chosen by the caller at run time through
// dsp4HasAvx2() (asked once), for kernels that tests must reach in both builds and that clang and
// ThreadSanitizer builds keep as well. The AVX2 build takes no FMA: the same operations in the
// same order, only the instruction encodings differ, so both give the same bits.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DSP4_AVX2_VARIANTS 1
#define DSP4_AVX2 __attribute__((target("avx2")))
inline bool dsp4HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
// An AVX-512 build beside them, for a kernel whose serial chains, beside a wavefront, need more
// than the sixteen vector registers of AVX2: the same AVX2-width operations in EVEX encodings, with
// thirty-two registers, so the chains' states stay in registers instead of spilling. No FMA
// either: the same bits. dsp4HasAvx512() tells whether the processor runs it (asked once).
#define DSP4_AVX512 __attribute__((target("avx2,avx512f,avx512vl")))
inline bool dsp4HasAvx512() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0;
    }();
    return has;
}
#else
#define DSP4_AVX2_VARIANTS 0
#endif

// A helper that must be inlined into each build of its caller, so it takes the caller's encodings.
#if defined(__GNUC__) || defined(__clang__)
#define DSP4_ALWAYS_INLINE __attribute__((always_inline))
#else
#define DSP4_ALWAYS_INLINE
#endif
