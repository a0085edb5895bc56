#pragma once

#include "dsp4-math/BqDesignedSection.h"

namespace bqdesign {
// Peaking section whose bandwidth widens as its gain approaches 0 dB (the Q used is
// Q·√(1 - 1/p²), p = 10^max(|dB|/40, 0.01)), as analogue graphic equalisers behave. The gain
// is kept both as A = 10^(dB/40), which shapes the response, and in dB, which sets the Q;
// every setter keeps the two in step.
struct PeakProportionalQShape : ShapeDefaults {
    static constexpr Gain kGain = kRootGain;
    static constexpr bool kTracksGainDb = true;
    static constexpr unsigned kOffers = kOffersSetAll | kOffersGainLinear;
    template <typename T> static Coefficients<T> design(T a, T gainDb, T w0, T q) {
        return peak(a, w0, proportionalQ(gainDb, q));
    }
};
} // namespace bqdesign

// Reads its frequency back with 1/(2π) as a rounded constant.
using BqPeakProportionalQ = BqDesignedSection<bqdesign::PeakProportionalQShape, bqdesign::FloatNumericsInverseTwoPi>;
VLX_BQ_MEMBER_SOURCE(BqPeakProportionalQ)
