/*
 * Turns decibel gains into linear factors once at construction, then hands them with the curve's
 * table to a single kernel pass per block.
 */
#include "dist/common/PolyShaperStage.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/kernels/ClippedRational.h"

namespace {

// Numerator from c^2 down, then denominator; the zero constant term makes the curve 0 at c = 0, so
// the sign flip there causes no step.
constexpr float kFuzzCurve[6] = {-0.7319134f, 2.5866849f, 0.0f, -0.8542217f, 2.6922901f, 0.01228446f};

// 20 dB gives 10, 0 dB gives 1.
float fromDb(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

// A negative count is held at 0, as process would run that many samples past the caller's buffer.
PolyShaperStage::PolyShaperStage(int count, float inputGainDb, float outputGainDb)
    : coefficients{kFuzzCurve[0], kFuzzCurve[1], kFuzzCurve[2], kFuzzCurve[3], kFuzzCurve[4], kFuzzCurve[5]},
      count(std::max(count, 0)), curve(2, coefficients.data()), inputGain(fromDb(inputGainDb)),
      outputGain(fromDb(outputGainDb)) {}

// The coefficients are declared before the curve, so they are filled before it receives their
// address.
PolyShaperStage::PolyShaperStage(const PolyShaperStage& other)
    : coefficients(other.coefficients), count(other.count), curve(2, coefficients.data()),
      inputGain(other.inputGain), outputGain(other.outputGain) {}

PolyShaperStage& PolyShaperStage::operator=(const PolyShaperStage& other) {
    coefficients = other.coefficients;
    count = other.count;
    // Rebuilt, since assigning the other's curve would leave this one tied to the other's array
    // and lifetime.
    curve = PolyShaper(2, coefficients.data());
    inputGain = other.inputGain;
    outputGain = other.outputGain;
    return *this;
}

void PolyShaperStage::process(const float* in, float* out, int samples) const {
    clippedrational::run({curve.table(), inputGain, outputGain}, in, out, samples);
}
