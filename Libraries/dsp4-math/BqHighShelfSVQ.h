#pragma once

#include "dsp4-math/BqDesignedSection.h"

namespace bqdesign {
// High shelf (cookbook) parameterised by Q (β = 2·√A·α). Gain stored as A = 10^(dB/40);
// setAllParameters takes A and uses the frequency as given, setAllParametersDb takes dB.
// The equaliser display builds these from the user's settings, so the designing
// constructor and setFreq keep the frequency below sampleRate·0.495.
struct HighShelfSVQShape : ShapeDefaults {
    static constexpr Gain kGain = kRootGain;
    static constexpr Truncation kTruncation = Truncation::Shelf;
    static constexpr unsigned kOffers = kOffersSetAll | kOffersGainLinear | kOffersSetAllDb;
    template <typename T> static Coefficients<T> design(T a, T /*gainDb*/, T w0, T q) {
        return highShelf(a, w0, shelfBetaFromQ(a, w0, q));
    }
};
} // namespace bqdesign

using BqHighShelfSVQ = BqDesignedSection<bqdesign::HighShelfSVQShape, bqdesign::FloatNumerics>;
VLX_BQ_MEMBER_SOURCE(BqHighShelfSVQ)
