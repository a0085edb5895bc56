#pragma once

// Denormal numbers flushed for the life of a scope: on x86 the calling thread's SSE control
// register gets flush-to-zero (a result too small to be a normal float or double becomes a zero
// of its sign) and denormals-are-zero (a denormal operand is read as that zero). A filter or
// reverb left ringing into silence otherwise decays through the denormal range, where every
// operation costs tens to hundreds of cycles more and the output carries numbers no converter
// can play. Elsewhere the scope changes nothing.
//
// Held once per block around a unit's process, never per sample: reading and writing the register
// cost a few cycles each but stall the pipeline. On exit the two bits come back as the caller had
// them (a nested scope leaves them set for its outer one); the other bits, and the exception
// flags raised inside, stay as they are. The mode is the thread's own, so a scope protects only
// what runs on the thread that built it.

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <xmmintrin.h>
#define DSP4_MATH_DENORMAL_FLUSH 1
#else
#define DSP4_MATH_DENORMAL_FLUSH 0
#endif

class DenormalFlushScope {
public:
    // Whether this build can flush at all (a scope on another platform is empty).
    static constexpr bool kFlushes = DSP4_MATH_DENORMAL_FLUSH != 0;

    DenormalFlushScope() noexcept {
#if DSP4_MATH_DENORMAL_FLUSH
        const unsigned int mode = _mm_getcsr();
        callerBits = mode & kFlushBits;
        if (callerBits != kFlushBits) {
            _mm_setcsr(mode | kFlushBits);
        }
#endif
    }

    ~DenormalFlushScope() {
#if DSP4_MATH_DENORMAL_FLUSH
        if (callerBits != kFlushBits) {
            _mm_setcsr((_mm_getcsr() & ~kFlushBits) | callerBits);
        }
#endif
    }

    DenormalFlushScope(const DenormalFlushScope&) = delete;
    DenormalFlushScope& operator=(const DenormalFlushScope&) = delete;

private:
#if DSP4_MATH_DENORMAL_FLUSH
    // MXCSR bit 15 (flush to zero) and bit 6 (denormals are zero).
    static constexpr unsigned int kFlushBits = 0x8000u | 0x0040u;
    unsigned int callerBits = 0;
#endif
};
