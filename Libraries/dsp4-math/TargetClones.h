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
