#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/EndpointList.h"

// Small pieces the amp stages share: block sizes held at 0 or above, the block rate of a per-block
// smoother, a gain over a block, a finite control and a clamp, a smoother set at once or as a target, and a taper built
// from a table's entries. Construction and control-rate helpers, apart from scale().
namespace ampstage {

// A negative block size is taken as 0: turned into a buffer length it would become a huge
// unsigned count, and building the stages would fail on the allocation.
inline int validBlock(int blockSize) {
    return blockSize > 0 ? blockSize : 0;
}

inline float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1);
}

inline void scale(float* block, int count, float gain) {
    for (int i = 0; i < count; ++i) {
        block[i] *= gain;
    }
}

// A control a setter passes on as it comes: a finite value unchanged, a NaN or infinite one (which
// would stay in a smoother for good) as the nearer end of 0..1, NaN and -infinity 0, +infinity 1.
inline float finiteControl(float v) {
    return std::isfinite(v) ? v : (v > 0.0f ? 1.0f : 0.0f);
}

// NaN lands at lo.
inline float clampTo(float v, float lo, float hi) {
    return v > lo ? (v < hi ? v : hi) : lo;
}

// A knob position for a smoother whose readers are tapers, which hold it to 0..1 there: a finite
// value as it comes, so that a glide toward a value past an end reaches that end at its own pace; a
// NaN or infinite one as finiteControl gives it; a magnitude past 1e9 as 1e9, far past every end,
// so that no step of the smoother and nothing its readers compute from it overflows.
inline float smoothedPosition(float v) {
    return clampTo(finiteControl(v), -1e9f, 1e9f);
}

template <std::size_t N> TaperPiecewiseLinear taperOf(const std::array<float, N>& list) {
    TaperPiecewiseLinear taper;
    taper.init(tables::endpoints(list));
    return taper;
}

// The same for a list held as an immutable vector.
inline TaperPiecewiseLinear taperOf(const std::vector<float>& list) {
    TaperPiecewiseLinear taper;
    taper.init(tables::endpoints(list));
    return taper;
}

} // namespace ampstage
