#pragma once

#include "dsp4-math/BqDesignedSection.h"

namespace bqdesign {
// Peaking section built around a second-order all-pass: boost and cut of the same size have
// the same bandwidth. Gain stored as G = 10^(dB/20), the gain at the centre; unlike BqPeak,
// setAllParameters takes the gain in dB.
struct Peak2Shape : ShapeDefaults {
    static constexpr SetAllGain kSetAllGain = SetAllGain::Decibels;
    template <typename T> static Coefficients<T> design(T g, T /*gainDb*/, T w0, T q) {
        return peakAllpassBased(g, w0, q);
    }
};
} // namespace bqdesign

using BqPeak2 = BqDesignedSection<bqdesign::Peak2Shape, bqdesign::FloatNumerics>;
VLX_BQ_MEMBER_SOURCE(BqPeak2)
