#include "reverb/BVSpring65/BVSpring65.h"

#include <algorithm>
#include <cmath>

namespace {

const BVSpringVoicing kVoicing{
    0.707f, // inputScale
    0.058f, // pairB comb share
    {{{0.5f, 2500.0f, 0.5f}, {-8.0f, 3100.0f, 4.5f}, {-10.0f, 3750.0f, 4.5f}, {4.0f, 4550.0f, 2.8f}}}, // eq
    0.02f,                                                                                             // tank1SelfGain
    6200.0f,                                                                                           // tank1LowpassHz
    932,                    // tank1DelaySamples
    {0.7f, 2.2f, 3.1f},     // tank1AllpassMs
    6300.0f,                // tank2LowpassHz
    1413,                   // tank2DelaySamples
    {1.1f, 3.2f, 4.7f},     // tank2AllpassMs
    {-4.0f, 0.0f, 1500.0f}, // combShelf
};

constexpr float kToneSmoothingSec = 0.0032f;

} // namespace

BVSpring65::BVSpring65(int blockSize, float sampleRate)
    : BVSpringReverb(blockSize, sampleRate, kVoicing), outShelf(-0.01f, -2.0f, 3700.0f, sampleRate),
      toneShelf(18.0f, 1800.0f, 0.5f, sampleRate),
      toneGain(0.0f, TimeConstantSec{kToneSmoothingSec}, sampleRate / static_cast<float>(blockSize)) {
    outMixL.setImmediate(getDryGain(), getWetGain());
    outMixR.setImmediate(getDryGain(), getWetGain());
    toneGain.setTarget(3.0f);
    // The unit's first Mix call sets the mixers; until then the dry signal leads.
    outMixL.setImmediate(1.0f, 0.707f);
    outMixR.setImmediate(1.0f, 0.707f);
}

void BVSpring65::shapeInput(float* /*buffer*/, int /*count*/) {}

void BVSpring65::shapeOutput(float* buffer, int count) {
    outShelf.process(buffer, buffer, 1.0f, count);
    toneShelf.process(buffer, buffer + count, buffer);
}

void BVSpring65::setTone(float value) {
    const float t = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    toneGain.setTarget(30.0f * t - 12.0f);
}
