#pragma once

#include "dsp4-math/BqDesignedSection.h"

namespace bqdesign {
// Band-pass section (cookbook, 0 dB at the centre) scaled by a linear gain g = 10^(dB/20). It
// has no setAllParameters.
struct BandPassShape : ShapeDefaults {
    static constexpr unsigned kOffers = kOffersNone;
    template <typename T> static Coefficients<T> design(T gain, T /*gainDb*/, T w0, T q) {
        return bandPass(gain, w0, q);
    }
};
} // namespace bqdesign

using BqBandPass = BqDesignedSection<bqdesign::BandPassShape, bqdesign::FloatNumerics>;
VLX_BQ_MEMBER_SOURCE(BqBandPass)
