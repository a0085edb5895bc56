#pragma once

// Function multiversioning for the heaviest DSP blocks: an AVX2 build of the function beside the default one,
// chosen once when the program loads. Both builds give the same output bits (the blocks' hash tests hold on
// either). ThreadSanitizer's runtime cannot start a program whose version resolvers run before it is set up,
// so under it only the default build is made.
#if defined(__SANITIZE_THREAD__)
#define DSP4_TARGET_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DSP4_TARGET_CLONES
#endif
#endif
#ifndef DSP4_TARGET_CLONES
#define DSP4_TARGET_CLONES __attribute__((target_clones("avx2", "default")))
#endif
