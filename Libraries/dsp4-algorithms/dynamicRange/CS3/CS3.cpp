#include "dynamicRange/CS3/CS3.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr float kInputHighPassHz = 85.0f;
constexpr float kOutputLowPassHz = 10000.0f;
constexpr float kShelfHz = 630.0f;
constexpr float kShelfQ = 0.5f;
constexpr float kLimitThresholdDb = -9.0f;
constexpr float kKneeDb = 6.0f;
constexpr float kMostSustainBoostDb = 38.0f;

bool isKnob(float knob) {
    return knob >= 0.0f && knob <= 1.0f;
} // false for NaN

float dbToLinear(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

// A block size below 1 runs no samples: the buffer is sized 0, the level smoother steps at the sample
// rate instead of dividing by the size, and processMono returns at once, so a faulty size cannot make a
// negative length, a rate of infinity or a loop over memory that was never sized.
CS3::CS3(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), monoBuffer(static_cast<std::size_t>(std::max(blockSize, 0))),
      inputHighPass(kInputHighPassHz, sampleRate, blockSize), outputLowPass(kOutputLowPassHz, sampleRate, blockSize),
      toneShelf(0.0f, kShelfHz, kShelfQ, sampleRate),
      compressor(blockSize, sampleRate, 0.002f, 0.1f, kLimitThresholdDb, std::numeric_limits<float>::max(), kKneeDb),
      levelSmoother(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))) {
    toneTaper.init(tonePoints);
    toneLevelTaper.init(toneLevelPoints);
    attackSustainTaper.init(attackSustainPoints);
    toneFactorTaper.init(toneFactorPoints);
    levelTaper.init(levelPoints);
}

float CS3::getReleaseTime() const {
    const float a = attackKnob;
    const float s = sustainKnob;
    return (a * releaseCorners[1] + (1.0f - a) * releaseCorners[0]) * (1.0f - s) +
           (a * releaseCorners[3] + (1.0f - a) * releaseCorners[2]) * s;
}

void CS3::updateAttackSustain() {
    attackSustainGain = dbToLinear(attackSustainTaper.calc(sustainKnob * attackKnob) * attackSustainFactor);
    compressor.setMakeupGainDB(sustainMakeupDb + attackMakeupDb, false);
    compressor.setReleaseTime(getReleaseTime());
}

void CS3::setAttack(float knob) {
    if (!isKnob(knob)) {
        return;
    }
    attackKnob = knob;
    attackMakeupDb = 0.75f * knob;
    compressor.setAttackTime(getAttackTime());
    updateAttackSustain();
}

void CS3::setSustain(float knob) {
    if (!isKnob(knob)) {
        return;
    }
    sustainKnob = knob;
    sustainMakeupDb = 0.5f * knob;
    inputGain = dbToLinear(kMostSustainBoostDb * knob);
    updateAttackSustain();
}

void CS3::setTone(float knob) {
    if (!isKnob(knob)) {
        return;
    }
    toneShelf.setGainDB(toneTaper.calc(knob));
    toneLevel = dbToLinear(toneLevelTaper.calc(knob));
    attackSustainFactor = toneFactorTaper.calc(knob);
}

void CS3::setLevel(float knob, bool immediate) {
    if (!isKnob(knob)) {
        return;
    }
    const float level = dbToLinear(levelTaper.calc(knob));
    levelSmoother.setTarget(level, immediate);
}

void CS3::processMono(const float* in, float* out) {
    if (blockSize <= 0) {
        return;
    }
    const float level = levelSmoother.process();
    for (int i = 0; i < blockSize; ++i) {
        out[i] = in[i] * inputGain;
    }
    inputHighPass.processBlock(out, out);
    compressor.process(out);
    toneShelf.processInPlace(out, blockSize);
    outputLowPass.processBlock(out, out);
    // level x out x tone level x attack-sustain gain, multiplied in that order.
    for (int i = 0; i < blockSize; ++i) {
        out[i] = level * out[i] * toneLevel * attackSustainGain;
    }
}

void CS3::process(const float* inL, const float* inR, float* outL, float* outR) {
    // No samples: a negative size taken as the length of the copy below would run it far past both
    // buffers.
    if (blockSize <= 0) {
        return;
    }
    for (int i = 0; i < blockSize; ++i) {
        monoBuffer[static_cast<std::size_t>(i)] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    processMono(monoBuffer.data(), outL);
    if (outR != outL) {
        std::copy(outL, outL + blockSize, outR);
    }
}
