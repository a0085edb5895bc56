/*
 * Turns a corner in Hz into the integrator coefficient g, which each later process call uses to
 * update s.
 */
#include "modulation/SmallStone/SmallStoneAllpassStage.h"

#include "dsp4-math/OnePoleMath.h"

#include <cmath>

namespace {

float coefficientFor(float hz, float sampleRate) {
    return static_cast<float>(1.0 - static_cast<double>(fastPow2(-(hz * 6.2831855f) / sampleRate * 1.442695f)));
}

} // namespace

SmallStoneAllpassStage::SmallStoneAllpassStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), g(coefficientFor(1000.0f, sampleRate)) {}

float SmallStoneAllpassStage::process(float x) {
    const float u = (x + previousInput + s) * -current;
    const double a = 2.0 * static_cast<double>(resistance) * static_cast<double>(thermalVoltage);
    const double t = std::tanh(static_cast<double>(u) / a);
    // For small u the tanh is linear and current cancels, leaving a step of -g x (x +
    // previousInput + s); large signals cap it at 1404 / 1800 = 0.78 g.
    s = static_cast<float>(t * (static_cast<double>(g) * a / static_cast<double>(current)) + static_cast<double>(s));
    previousInput = x;
    return s + x;
}

void SmallStoneAllpassStage::setFrequency(float hz) {
    g = coefficientFor(hz, sampleRate);
}
