#pragma once

#include <cmath>

#include "dsp4-math/SVDesignedSection.h"

// The state-variable responses: one shape each (see SVDesignedSection.h), the named filter an
// alias of the section over it. The gain a is A = 10^(dB/40); the pass responses take no gain.
namespace svdesign {

// The pass responses share g and the damping k = 1/Q and differ in their output mix alone.
template <typename Response> struct PassShape {
    static constexpr bool kHasGain = false;
    static Design design(float freqHz, float sampleRate, float /*a*/, float q) {
        const float g = integratorGain(freqHz, sampleRate);
        const float k = 1.0f / q;
        return {coefficients(g, k), Response::mix(k)};
    }
};

// Low-pass (12 dB/octave); unity gain at DC.
struct LowPassShape : PassShape<LowPassShape> {
    static constexpr const char* kName = "SVLpf";
    static constexpr const char* kSource = "Libraries/dsp4-math/SVLpf";
    static Mix mix(float /*k*/) { return {0.0f, 0.0f, 1.0f}; }
};

// High-pass (12 dB/octave); blocks DC.
struct HighPassShape : PassShape<HighPassShape> {
    static constexpr const char* kName = "SVHpf";
    static constexpr const char* kSource = "Libraries/dsp4-math/SVHpf";
    static Mix mix(float k) { return {1.0f, -k, -1.0f}; }
};

// Band-pass; the band output is used unscaled, so the gain at the centre equals Q.
struct BandPassShape : PassShape<BandPassShape> {
    static constexpr const char* kName = "SVBandPass";
    static constexpr const char* kSource = "Libraries/dsp4-math/SVBandPass";
    static Mix mix(float /*k*/) { return {0.0f, 1.0f, 0.0f}; }
};

// Bell (peaking): gain A² = 10^(dB/20) at the centre, unity far from it; the damping shrinks
// with the gain (k = 1/(Q·A)), so boost and cut of the same size mirror each other.
struct BellShape {
    static constexpr const char* kName = "SVBell";
    static constexpr const char* kSource = "Libraries/dsp4-math/SVBell";
    static constexpr bool kHasGain = true;
    static Design design(float freqHz, float sampleRate, float a, float q) {
        const float g = integratorGain(freqHz, sampleRate);
        const float k = 1.0f / (q * a);
        return {coefficients(g, k), {1.0f, k * (a * a - 1.0f), 0.0f}};
    }
};

// Low shelf: gain A² at DC, unity at high frequencies, half the dB at the corner, where the
// integrator gain is scaled by 1/√A.
struct LowShelfShape {
    static constexpr const char* kName = "SVLowShelf";
    static constexpr const char* kSource = "Libraries/dsp4-math/SVLowShelf";
    static constexpr bool kHasGain = true;
    static Design design(float freqHz, float sampleRate, float a, float q) {
        const float g = integratorGain(freqHz, sampleRate) / std::sqrt(a);
        return {coefficients(g, 1.0f / q), {1.0f, (a - 1.0f) / q, a * a - 1.0f}};
    }
};

// High shelf: unity at DC, gain A² at high frequencies, half the dB at the corner, where the
// integrator gain is scaled by √A.
struct HighShelfShape {
    static constexpr const char* kName = "SVHighShelf";
    static constexpr const char* kSource = "Libraries/dsp4-math/SVHighShelf";
    static constexpr bool kHasGain = true;
    static Design design(float freqHz, float sampleRate, float a, float q) {
        const float g = integratorGain(freqHz, sampleRate) * std::sqrt(a);
        return {coefficients(g, 1.0f / q), {a * a, (1.0f - a) * a / q, 1.0f - a * a}};
    }
};

} // namespace svdesign

// gainDb is unused by the pass responses; their argument list matches the biquads'.
using SVLpf = SVDesignedSection<svdesign::LowPassShape>;
using SVHpf = SVDesignedSection<svdesign::HighPassShape>;
using SVBandPass = SVDesignedSection<svdesign::BandPassShape>;
using SVBell = SVDesignedSection<svdesign::BellShape>;
using SVLowShelf = SVDesignedSection<svdesign::LowShelfShape>;
using SVHighShelf = SVDesignedSection<svdesign::HighShelfShape>;
