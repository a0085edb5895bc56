#pragma once

// The caller's denormal mode around a call: whether a process leaves the thread's flush-to-zero
// and denormals-are-zero bits exactly as its caller had them.

#include <functional>
#include <string>
#include <vector>

#include "dsp4-math/DenormalFlushScope.h"

namespace unittest {

// Runs `call` once in each mode a caller may be in (neither bit, each alone, both) and returns a
// text for each mode the call did not leave as it found it. Outside x86 there is no mode to keep
// and nothing is run. The caller's whole register comes back after every call.
inline std::vector<std::string> flushModesChangedBy(const std::function<void()>& call) {
    std::vector<std::string> changed;
#if DSP4_MATH_DENORMAL_FLUSH
    constexpr unsigned int kFlushToZero = 0x8000u;
    constexpr unsigned int kDenormalsAreZero = 0x0040u;
    constexpr unsigned int kBoth = kFlushToZero | kDenormalsAreZero;
    const unsigned int saved = _mm_getcsr();
    for (const unsigned int mode : {0u, kFlushToZero, kDenormalsAreZero, kBoth}) {
        _mm_setcsr((saved & ~kBoth) | mode);
        call();
        const unsigned int after = _mm_getcsr() & kBoth;
        _mm_setcsr(saved);
        if (after != mode) {
            changed.push_back("caller's bits " + std::to_string(mode) + " came back as " + std::to_string(after));
        }
    }
#else
    (void)call;
#endif
    return changed;
}

} // namespace unittest
