// The designed sections' members, compiled once for every named section (see the header on
// why they are never inline).

#include "dsp4-math/BqDesignedSection.h"

#include <cmath>

#include "dsp4-math/BqBandPass.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqHighShelfSVQ.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqLowShelfSVQ.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/BqPeak2Double.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/BqPeakProportionalQ.h"
#include "dsp4-math/BqPeakProportionalQDouble.h"

namespace {

// 10^(dB/20) or 10^(dB/40) in the section's precision.
template <typename Shape, typename Value, typename Param> Value gainFromDb(Param gainDb) {
    // The argument is cast to Value before the division, so a double section taking float
    // arguments still divides and raises in double. 6 dB gives about 1.995 with dbPerDecade 20 and
    // about 1.413 with 40; 0 dB gives 1 in both.
    return std::pow(Value(10), static_cast<Value>(gainDb) / Value(Shape::kGain.dbPerDecade));
}

template <typename Shape, typename Value, typename Param> Value storedQ(Param q) {
    if constexpr (Shape::kSlopeQ) {
        // Q 4 is stored as slope 1. getQ multiplies by the same 4, so the two must change
        // together.
        return static_cast<Value>(q) / Value(4);
    } else {
        return static_cast<Value>(q);
    }
}

} // namespace

// Gain, w0 and Q stay 0 here, so a single setter would design with zeros for the other two.
// setAllParameters, where offered, supplies all three before its one design.
template <typename Shape, typename Numerics, unsigned kOffers>
BqDesignedSection<Shape, Numerics, kOffers>::BqDesignedSection(Param sampleRate) : sampleRate_(sampleRate) {}

template <typename Shape, typename Numerics, unsigned kOffers>
BqDesignedSection<Shape, Numerics, kOffers>::BqDesignedSection(Param gainDb, Param freqHz, Param q, Param sampleRate)
    : sampleRate_(sampleRate) {
    gain_ = gainFromDb<Shape, Value>(gainDb);
    // Without tracking, gainDb_ stays 0 and that 0 is what design() hands to the shape.
    if constexpr (Shape::kTracksGainDb) {
        gainDb_ = gainDb;
    }
    // The limit is computed in the argument type (float for every member taking floats).
    Param designFreqHz;
    // The two limits differ just below half the sample rate. At 48 kHz the shelf rule pulls 23900
    // Hz down to 23760, while the other rule leaves it alone because it is under 24000.
    if constexpr (Shape::kTruncation == bqdesign::Truncation::Shelf) {
        designFreqHz =
            bqdesign::truncateShelfFreqHz(freqHz, sampleRate, bqdesign::memberSource<BqDesignedSection>(), __LINE__);
    } else {
        designFreqHz =
            bqdesign::truncateFreqHz(freqHz, sampleRate, bqdesign::memberSource<BqDesignedSection>(), __LINE__);
    }
    // w0ForFreq reads sampleRate_, which the initialiser list has already set. 1 kHz at 48 kHz
    // gives about 0.1309.
    w0_ = w0ForFreq(designFreqHz);
    q_ = storedQ<Shape, Value>(q);
    design();
}

template <typename Shape, typename Numerics, unsigned kOffers>
BqDesignedSection<Shape, Numerics, kOffers>::BqDesignedSection(Parameterless) : sampleRate_(32000) {
    // No design runs here. 0.019635 at 32 kHz reads back as about 100 Hz, and gain_ stays 0, so
    // getGain yields minus infinity until a gain is stored.
    w0_ = Numerics::kDefaultW0;
    q_ = Value(1);
}

template <typename Shape, typename Numerics, unsigned kOffers>
typename Numerics::Param BqDesignedSection<Shape, Numerics, kOffers>::getGain() const {
    // Inverse of gainFromDb, taken from the linear gain even where gainDb_ is kept: 1.413 with 40
    // dB per decade gives about 6 dB. A negative factor gives NaN.
    return static_cast<Param>(Value(Shape::kGain.dbPerDecade) * std::log10(gain_));
}

template <typename Shape, typename Numerics, unsigned kOffers>
typename Numerics::Param BqDesignedSection<Shape, Numerics, kOffers>::getFreq() const {
    // The frequency is derived from w0_, not remembered, so it shows any limit that was applied.
    // It also follows sampleRate_: a w0 set for 1 kHz at 32 kHz reads as 1.5 kHz once the rate
    // becomes 48 kHz, until a setter replaces w0_.
    return static_cast<Param>(Numerics::freqForW0(w0_, sampleRate_));
}

template <typename Shape, typename Numerics, unsigned kOffers>
typename Numerics::Param BqDesignedSection<Shape, Numerics, kOffers>::getQ() const {
    if constexpr (Shape::kSlopeQ) {
        return static_cast<Param>(Value(4) * q_);
    } else {
        return static_cast<Param>(q_);
    }
}

template <typename Shape, typename Numerics, unsigned kOffers>
void BqDesignedSection<Shape, Numerics, kOffers>::setFreq(Param freqHz) {
    if constexpr (Shape::kTruncation == bqdesign::Truncation::Shelf) {
        w0_ = w0ForFreq(bqdesign::truncateShelfFreqHz(freqHz, sampleRate_, nullptr, 0));
    } else {
        w0_ = w0ForFreq(freqHz);
    }
    design();
}

template <typename Shape, typename Numerics, unsigned kOffers>
void BqDesignedSection<Shape, Numerics, kOffers>::setGain(Param gainDb) {
    gain_ = gainFromDb<Shape, Value>(gainDb);
    // Both forms of the gain must change before design(), which passes both to the shape.
    if constexpr (Shape::kTracksGainDb) {
        gainDb_ = gainDb;
    }
    design();
}

template <typename Shape, typename Numerics, unsigned kOffers>
void BqDesignedSection<Shape, Numerics, kOffers>::setQ(Param q) {
    q_ = storedQ<Shape, Value>(q);
    design();
}

template <typename Shape, typename Numerics, unsigned kOffers>
void BqDesignedSection<Shape, Numerics, kOffers>::setAllParameters(SetAllArg gain, SetAllArg freqHz, SetAllArg q) {
    // The explicit instantiations compile this body for every section, offered or not. In a double
    // section without the setter both branches drop out and the body is empty.
    if constexpr ((kOffers & bqdesign::kOffersSetAll) != 0) {
        setAll(gain, freqHz, q);
    } else if constexpr (kSinglePrecision) {
        BiQuad::setAllParameters(gain, freqHz, q);
    }
}

template <typename Shape, typename Numerics, unsigned kOffers>
void BqDesignedSection<Shape, Numerics, kOffers>::setAll(Param gain, Param freqHz, Param q) {
    // The same argument means different things by shape: 6 is either 6 dB or a factor of 6, which
    // is about 31 dB at 40 dB per decade.
    if constexpr (Shape::kSetAllGain == bqdesign::SetAllGain::Decibels) {
        gain_ = gainFromDb<Shape, Value>(gain);
    } else {
        storeGainFactor(gain);
    }
    // No limit is applied on this path, not even for the shelf shapes that clamp in setFreq.
    w0_ = w0ForFreq(freqHz);
    q_ = storedQ<Shape, Value>(q);
    design();
}

template <typename Shape, typename Numerics, unsigned kOffers>
void BqDesignedSection<Shape, Numerics, kOffers>::setAllDb(Param gainDb, Param freqHz, Param q) {
    // setAll must receive a factor here, so a shape offering this setter needs SetAllGain::Factor;
    // with Decibels the gain would be converted twice.
    setAll(static_cast<Param>(gainFromDb<Shape, Value>(gainDb)), freqHz, q);
}

template <typename Shape, typename Numerics, unsigned kOffers>
void BqDesignedSection<Shape, Numerics, kOffers>::setGainFactor(Param gainFactor) {
    storeGainFactor(gainFactor);
    design();
}

// Stores without designing, so that setAll can fill in w0 and Q afterwards and design just once.
template <typename Shape, typename Numerics, unsigned kOffers>
void BqDesignedSection<Shape, Numerics, kOffers>::storeGainFactor(Param gainFactor) {
    gain_ = gainFactor;
    if constexpr (Shape::kTracksGainDb) {
        // The scale is fixed at 40, which matches gainFromDb for shapes with 40 dB per decade.
        gainDb_ = Value(40) * std::log10(static_cast<Value>(gainFactor));
    }
}

// Taking Value rather than Param widens a float frequency before it is multiplied by π.
template <typename Shape, typename Numerics, unsigned kOffers>
typename Numerics::Value BqDesignedSection<Shape, Numerics, kOffers>::w0ForFreq(Value freqHz) const {
    return Numerics::w0ForFreq(freqHz, sampleRate_);
}

template <typename Shape, typename Numerics, unsigned kOffers>
void BqDesignedSection<Shape, Numerics, kOffers>::design() {
    // Every shape gets all four stored values and ignores what it does not need, as the shelves do
    // with gainDb_.
    const bqdesign::Coefficients<Value> c = Shape::design(gain_, gainDb_, w0_, q_);
    BiQuadSection<Value>::setCoefficients(c.data());
}

// Every named section.
template class BqDesignedSection<bqdesign::HighPassShape, bqdesign::FloatNumerics>;
// The member definitions are visible only here, so a new alias needs its own instantiation or its
// users will not link.
template class BqDesignedSection<bqdesign::LowPassShape, bqdesign::FloatNumerics>;
template class BqDesignedSection<bqdesign::BandPassShape, bqdesign::FloatNumerics>;
template class BqDesignedSection<bqdesign::PeakShape, bqdesign::FloatNumerics>;
template class BqDesignedSection<bqdesign::PeakShape, bqdesign::DoubleNumerics>;
template class BqDesignedSection<bqdesign::Peak2Shape, bqdesign::FloatNumerics>;
template class BqDesignedSection<bqdesign::Peak2Shape, bqdesign::DoubleNumerics>;
template class BqDesignedSection<bqdesign::PeakProportionalQShape, bqdesign::FloatNumericsInverseTwoPi>;
template class BqDesignedSection<bqdesign::PeakProportionalQShape, bqdesign::DoubleNumericsTwoPi>;
template class BqDesignedSection<bqdesign::HighShelfShape, bqdesign::FloatNumerics>;
template class BqDesignedSection<bqdesign::HighShelfShape, bqdesign::FloatArgsDoubleNumerics>;
template class BqDesignedSection<bqdesign::LowShelfShape, bqdesign::FloatNumerics>;
// kOffersNone overrides the shape's own offers for this precision alone, removing setAllParameters
// from callers' reach.
template class BqDesignedSection<bqdesign::LowShelfShape, bqdesign::DoubleNumerics, bqdesign::kOffersNone>;
template class BqDesignedSection<bqdesign::HighShelfSVQShape, bqdesign::FloatNumerics>;
template class BqDesignedSection<bqdesign::LowShelfSVQShape, bqdesign::FloatNumerics>;
