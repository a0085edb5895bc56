#pragma once

#include "dsp4-math/BqDesignedSection.h"

namespace bqdesign {
// High-pass section (cookbook design) with its numerator scaled by a linear gain g; the gain is
// given in dB to the constructor and setGain, and as the factor g to setAllParameters.
struct HighPassShape : ShapeDefaults {
    template <typename T> static Coefficients<T> design(T gain, T /*gainDb*/, T w0, T q) {
        return highPass(gain, w0, q);
    }
};
} // namespace bqdesign

using BqHpf = BqDesignedSection<bqdesign::HighPassShape, bqdesign::FloatNumerics>;
VLX_BQ_MEMBER_SOURCE(BqHpf)
