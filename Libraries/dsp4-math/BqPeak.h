#pragma once

#include "dsp4-math/BqDesignedSection.h"

namespace bqdesign {
// Peaking section (cookbook). The gain is stored as A = 10^(dB/40), the section's gain at its
// centre being A²; setAllParameters and setGainLinear take A itself. It alone (with its double
// twin) has a parameterless constructor and setSampleRate.
struct PeakShape : ShapeDefaults {
    static constexpr Gain kGain = kRootGain;
    static constexpr unsigned kOffers = kOffersSetAll | kOffersGainLinear | kOffersSampleRate;
    template <typename T> static Coefficients<T> design(T a, T /*gainDb*/, T w0, T q) { return peak(a, w0, q); }
};
} // namespace bqdesign

// Frequencies at or above half the sample rate given to the designing constructor are
// truncated just below it (warning).
using BqPeak = BqDesignedSection<bqdesign::PeakShape, bqdesign::FloatNumerics>;
VLX_BQ_MEMBER_SOURCE(BqPeak)
