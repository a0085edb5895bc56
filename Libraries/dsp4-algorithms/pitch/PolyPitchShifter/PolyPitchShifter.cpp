#include "pitch/PolyPitchShifter/PolyPitchShifter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMixTimeConstantSec = 0.1f;

} // namespace

PolyPitchShifter::PolyPitchShifter(int blockSize, float sampleRate, float upperBandHz)
    : blockSize(blockSize), sampleRate(sampleRate), mix(1.0f, TimeConstantSec{kMixTimeConstantSec}, sampleRate),
      bank(blockSize, sampleRate, 5.0f, 4.0f, upperBandHz) {
    bank.setType(2);
}

float PolyPitchShifter::process(float x) {
    const float m = mix.process();
    return m * bank.processShift(x) + (1.0f - m) * x;
}

// A NaN passes the hold below unchanged and would stay in the mix smoother for good.
void PolyPitchShifter::setMix(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    mix.setTarget(std::clamp(value, 0.0f, 1.0f), immediate);
}
