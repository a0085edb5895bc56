#pragma once

#include "dsp4-math/BqDesignedSection.h"

namespace bqdesign {
// High shelf (cookbook) parameterised by the shelf slope: the Q handed in is stored as
// S = Q/4, so Q 4 is the steepest slope without overshoot. Gain stored as A = 10^(dB/40),
// the shelf plateau being A²; setAllParameters and setGainLinear take A.
struct HighShelfShape : ShapeDefaults {
    static constexpr Gain kGain = kRootGain;
    static constexpr bool kSlopeQ = true;
    static constexpr unsigned kOffers = kOffersSetAll | kOffersGainLinear;
    template <typename T> static Coefficients<T> design(T a, T /*gainDb*/, T w0, T slope) {
        return highShelf(a, w0, shelfBetaFromSlope(a, w0, slope));
    }
};
} // namespace bqdesign

using BqHighShelf = BqDesignedSection<bqdesign::HighShelfShape, bqdesign::FloatNumerics>;
VLX_BQ_MEMBER_SOURCE(BqHighShelf)
