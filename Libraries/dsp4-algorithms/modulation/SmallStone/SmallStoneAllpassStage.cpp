#include "modulation/SmallStone/SmallStoneAllpassStage.h"

#include "dsp4-math/OnePoleMath.h"

namespace {

float coefficientFor(float hz, float sampleRate) {
    return static_cast<float>(1.0 - static_cast<double>(fastPow2(-(hz * 6.2831855f) / sampleRate * 1.442695f)));
}

} // namespace

SmallStoneAllpassStage::SmallStoneAllpassStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), g(coefficientFor(1000.0f, sampleRate)) {}

float SmallStoneAllpassStage::process(float x) {
    return processAt(x, g);
}

void SmallStoneAllpassStage::setFrequency(float hz) {
    g = coefficientFor(hz, sampleRate);
}
