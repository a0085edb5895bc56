#include "dsp4-math/BiasStage.h"

#include <cmath>

void BiasStage::process(const float* first, const float* last, float* out) {
    const float ka = std::exp(-1.0f / (sampleRate_ * attackSec_));
    const float kr = std::exp(-1.0f / (sampleRate_ * releaseSec_));
    float e = envelope_;
    for (; first != last; ++first, ++out) {
        const float x = *first;
        const float level = std::fabs(x);
        const float e1 = e * (1.0f - ka) + level * ka;
        const float e2 = e * (1.0f - kr) + level * kr;
        e = e1 > e2 ? e1 : e2;
        *out = x + offset_ - e * depth_;
    }
    // A non-finite sample would hold the follower at NaN or infinity for good.
    envelope_ = std::isfinite(e) ? e : 0.0f;
}
