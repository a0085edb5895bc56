// The state-variable responses' members, compiled once for every named response (see the
// header on why they are never inline).

#include "dsp4-math/SVDesignedSection.h"

#include <cmath>
#include <cstring>

#include "dsp4-math/SVResponses.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// Dividing by 40 instead of 20 keeps the square root of the linear gain, which the shapes square
// where they need all of it: 12 dB gives about 1.995, whose square is about 3.98.
float gainFromDb(float gainDb) {
    return std::pow(10.0f, gainDb / 40.0f);
}

} // namespace

template <typename Shape>
SVDesignedSection<Shape>::SVDesignedSection(float gainDb, float freqHz, float q, float sampleRate)
    : freqHz_(freqHz), q_(q), sampleRate_(sampleRate) {
    // A shape without a gain leaves gain_ at 1; design() still passes it on and the pass shapes
    // ignore it.
    if constexpr (Shape::kHasGain) {
        gain_ = gainFromDb(gainDb);
    }
    if (sampleRate <= 0.0f) {
        VLX_LOG_ERROR_AT(Shape::kSource, "%s Invalid Fs Argument: %f\n", Shape::kName, sampleRate);
    }
    // q_ already holds the argument, so it is replaced here, before design() divides by it.
    if (q <= 0.0f) {
        VLX_LOG_ERROR_AT(Shape::kSource, "%s Invalid Q Argument: %f\n", Shape::kName, q);
        q_ = 0.707f;
    }
    design();
}

template <typename Shape> void SVDesignedSection<Shape>::setFreq(float freqHz) {
    freqHz_ = freqHz;
    design();
}

template <typename Shape> void SVDesignedSection<Shape>::setFreqLike(const SVDesignedSection& twin, float freqHz) {
    freqHz_ = freqHz;
    // Compares bits, not values: 0 and -0 count as different, and a NaN matches the same NaN. A
    // match therefore means design() would get identical arguments.
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (same(freqHz_, twin.freqHz_) && same(q_, twin.q_) && same(gain_, twin.gain_) &&
        same(sampleRate_, twin.sampleRate_)) {
        // The twin has the same Shape, so its mix can be taken along with its coefficients.
        publish(twin.designCoefficients_, twin.designMix_);
        return;
    }
    design();
}

template <typename Shape>
template <typename Other>
void SVDesignedSection<Shape>::setFreqAndQLike(const SVDesignedSection<Other>& twin, float freqHz, float q) {
    static_assert(!Shape::kHasGain && !Other::kHasGain, "the pass responses share their coefficients");
    freqHz_ = freqHz;
    // The Q is corrected before the comparison, so a request for 0 is compared as 1 and matches a
    // twin that holds 1.
    storeQ(q);
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (same(freqHz_, twin.freqHz_) && same(q_, twin.q_) && same(sampleRate_, twin.sampleRate_)) {
        // The twin may be another response, so the mix comes from this Shape, with the same k =
        // 1/Q that design() would use: a high-pass at Q 0.5 gets {1, -2, -1} on either path.
        publish(twin.designCoefficients_, Shape::mix(1.0f / q_));
        return;
    }
    design();
}

template <typename Shape> void SVDesignedSection<Shape>::setQ(float q) {
    storeQ(q);
    design();
}

template <typename Shape> void SVDesignedSection<Shape>::setFreqQ(float freqHz, float q) {
    freqHz_ = freqHz;
    storeQ(q);
    design();
}

// All three values are stored before the single design(), so no set of coefficients mixing old and
// new parameters is published.
template <typename Shape> void SVDesignedSection<Shape>::setAll(float gainDb, float freqHz, float q) {
    gain_ = gainFromDb(gainDb);
    freqHz_ = freqHz;
    storeQ(q);
    design();
}

template <typename Shape> void SVDesignedSection<Shape>::setGain(float gainDb) {
    gain_ = gainFromDb(gainDb);
    design();
}

// Only stores the value; the caller must follow with design() or a publish for it to take effect.
template <typename Shape> void SVDesignedSection<Shape>::storeQ(float q) {
    if (q <= 0.0f) {
        VLX_LOG_ERROR_AT(Shape::kSource, "%s Invalid Q Argument: %f\n", Shape::kName, q);
        q = 1.0f;
    }
    q_ = q;
}

template <typename Shape> void SVDesignedSection<Shape>::design() {
    const svdesign::Design d = Shape::design(freqHz_, sampleRate_, gain_, q_);
    publish(d.coefficients, d.mix);
}

// The member bodies are visible only in this source, so a new shape needs its own line here or its
// users fail to link.
template class SVDesignedSection<svdesign::LowPassShape>;
template class SVDesignedSection<svdesign::HighPassShape>;
template class SVDesignedSection<svdesign::BandPassShape>;
template class SVDesignedSection<svdesign::BellShape>;
template class SVDesignedSection<svdesign::LowShelfShape>;
template class SVDesignedSection<svdesign::HighShelfShape>;

// Instantiating the class does not instantiate its member templates, so each pairing of own and
// twin response is spelled out, three by three.
template void SVDesignedSection<svdesign::LowPassShape>::setFreqAndQLike(const SVLpf&, float, float);
template void SVDesignedSection<svdesign::LowPassShape>::setFreqAndQLike(const SVBandPass&, float, float);
template void SVDesignedSection<svdesign::LowPassShape>::setFreqAndQLike(const SVHpf&, float, float);
template void SVDesignedSection<svdesign::BandPassShape>::setFreqAndQLike(const SVLpf&, float, float);
template void SVDesignedSection<svdesign::BandPassShape>::setFreqAndQLike(const SVBandPass&, float, float);
template void SVDesignedSection<svdesign::BandPassShape>::setFreqAndQLike(const SVHpf&, float, float);
template void SVDesignedSection<svdesign::HighPassShape>::setFreqAndQLike(const SVLpf&, float, float);
template void SVDesignedSection<svdesign::HighPassShape>::setFreqAndQLike(const SVBandPass&, float, float);
template void SVDesignedSection<svdesign::HighPassShape>::setFreqAndQLike(const SVHpf&, float, float);
