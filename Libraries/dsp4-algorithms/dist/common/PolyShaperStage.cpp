#include "dist/common/PolyShaperStage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::array<float, 6> kCoefficients{-0.7319134f, 2.5866849f, 0.0f, -0.8542217f, 2.6922901f, 0.01228446f};

float fromDb(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

PolyShaperStage::PolyShaperStage(int count, float inputGainDb, float outputGainDb)
    : coefficients(kCoefficients), count(std::max(count, 0)), shaper(2, coefficients.data()),
      inputGain(fromDb(inputGainDb)), outputGain(fromDb(outputGainDb)) {}

PolyShaperStage::PolyShaperStage(const PolyShaperStage& other)
    : coefficients(other.coefficients), count(other.count), shaper(2, coefficients.data()), inputGain(other.inputGain),
      outputGain(other.outputGain) {}

void PolyShaperStage::process(const float* in, float* out, int samples) const {
    for (int i = 0; i < samples; ++i) {
        // A NaN compares false both ways and would pass the clamp: it is taken as 0.
        const float x = in[i] * inputGain;
        const float clipped = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : (x == x ? x : 0.0f));
        out[i] = shaper.process(clipped) * outputGain;
    }
}
