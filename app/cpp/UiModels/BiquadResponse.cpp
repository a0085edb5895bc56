/*
 * Computes the points of the filter curves: a factory designs a biquad, its coefficients are
 * evaluated at one frequency on the unit circle, and the complex result is turned into decibels
 * last. The one-pole sections take the same path from a smoothing factor instead of a designed
 * filter. Keeping the responses complex lets stages be multiplied before the conversion.
 */
#include "UiModels/BiquadResponse.h"

#include <cmath>

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BqHighShelfSVQ.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLowShelfSVQ.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"

namespace {

// 2π rounded to float, as the device's filter code takes it.
constexpr float kTwoPi = 6.2831855f;

std::complex<float> ratioOrDegenerate(std::complex<float> numerator, std::complex<float> denominator) {
    // Only an exact zero is caught; a tiny denominator still divides and gives a large value.
    if (denominator.real() == 0.0f && denominator.imag() == 0.0f) {
        return kDegenerateResponse;
    }
    return numerator / denominator;
}

} // namespace

std::unique_ptr<DesignedBiQuad> makeHighPassBiquad(float freqHz, float q) {
    // The first argument is the gain in dB, which a pass filter leaves at 0.
    return std::make_unique<BqHpf>(0.0f, freqHz, q, kResponseSampleRateHz);
}

std::unique_ptr<DesignedBiQuad> makeLowPassBiquad(float freqHz, float q) {
    return std::make_unique<BqLpf>(0.0f, freqHz, q, kResponseSampleRateHz);
}

std::unique_ptr<DesignedBiQuad> makePeakBiquad(float gainDb, float freqHz, float q) {
    return std::make_unique<BqPeak>(gainDb, freqHz, q, kResponseSampleRateHz);
}

std::unique_ptr<DesignedBiQuad> makeLowShelfBiquad(float gainDb, float freqHz, float q) {
    return std::make_unique<BqLowShelfSVQ>(gainDb, freqHz, q, kResponseSampleRateHz);
}

std::unique_ptr<DesignedBiQuad> makeHighShelfBiquad(float gainDb, float freqHz, float q) {
    return std::make_unique<BqHighShelfSVQ>(gainDb, freqHz, q, kResponseSampleRateHz);
}

std::complex<float> unitDelayPhasor(float freqHz) {
    const float omega = kTwoPi * freqHz / kResponseSampleRateHz;
    // The minus sign makes this a delay: at 11025 Hz, a quarter of the sample rate, omega is π/2
    // and the result is about 0 - 1j.
    return {std::cos(omega), -std::sin(omega)};
}

std::complex<float> biquadResponse(const BiQuad& filter, float freqHz) {
    float coefficients[BiQuad::kNumCoefficients];
    filter.getCoefficients(coefficients);
    // The array holds the feedback coefficients first and then the feedforward ones in reverse
    // order. a0 is not stored; it is the 1 in the denominator.
    const float a1 = coefficients[0];
    const float a2 = coefficients[1];
    const float b2 = coefficients[2];
    const float b1 = coefficients[3];
    const float b0 = coefficients[4];

    const std::complex<float> z = unitDelayPhasor(freqHz);
    const std::complex<float> zSquared = z * z;
    const std::complex<float> numerator = b0 + b1 * z + b2 * zSquared;
    const std::complex<float> denominator = 1.0f + a1 * z + a2 * zSquared;
    return ratioOrDegenerate(numerator, denominator);
}

float onePoleCoefficient(float cutoffHz) {
    // A cutoff of 1000 Hz gives 1 - e^(-0.1425), about 0.133, and a cutoff of 0 gives 0.
    return 1.0f - std::exp(-kTwoPi * cutoffHz / kResponseSampleRateHz);
}

std::complex<float> onePoleHighPassResponse(float freqHz, float c) {
    const std::complex<float> z = unitDelayPhasor(freqHz);
    // At 0 Hz the numerator is 0, so the response is 0 unless c is 0 too; then both parts vanish
    // and the degenerate value is returned.
    return ratioOrDegenerate(1.0f - z, 1.0f - (1.0f - c) * z);
}

std::complex<float> onePoleLowPassResponse(float freqHz, float c) {
    const std::complex<float> z = unitDelayPhasor(freqHz);
    return ratioOrDegenerate(c, 1.0f - (1.0f - c) * z);
}

float complexMagnitudeDb(std::complex<float> value) {
    // The factor 20 is for amplitudes: a magnitude of 0.5 gives about -6 dB.
    return 20.0f * std::log10(std::abs(value));
}
