#include "delay/Ducking/Ducking.h"

#include <algorithm>
#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr TimeConstantSec kSmoothing{0.02f};

float dbToGain(float dB) {
    return std::pow(10.0f, dB / 20.0f);
}

float coefficientFor(float seconds, float sampleRate) {
    return 1.0f - std::exp(-1.0f / (seconds * sampleRate));
}

} // namespace

Ducking::Ducking(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
                 float detectorGainDb, float sampleRate, int blockSize)
    : feedbackLpf(2000.0f, sampleRate), detectorLpf(1000.0f, sampleRate),
      wetGain(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      dryGain(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      feedback(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      inputGain(1.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)), sampleRate(sampleRate),
      attackCoef(coefficientFor(0.01f, sampleRate)), releaseCoef(coefficientFor(0.1f, sampleRate)),
      sensitivity(dbToGain(-0.1f)), detectorGain(dbToGain(detectorGainDb)),
      numTaps(static_cast<int>(tapDelaysSec.size())),
      taps(tapDelaysSec, tapGains, 1, static_cast<int>(maxDelaySec * sampleRate) + 3, maxDelaySec * sampleRate,
           sampleRate, 2.0f, VLX_SOURCE_PATH) {}

void Ducking::process(const float* inLeft, const float* inLeftEnd, const float* inRight, const float* sideChain,
                      float* outLeft, float* outRight) {
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    const auto count = static_cast<int>(inLeftEnd - inLeft);
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        const float m = (left + right) * 0.5f;
        float sumL = 0.0f;
        float sumR = 0.0f;
        updateTaps();
        taps.readTaps(sumL, sumR);
        const float x = std::fabs(detectorLpf.process(sideChain[i] * sensitivity) * detectorGain * detectorScale);
        envelope -= envelope * releaseCoef;
        if (x > envelope) {
            envelope += std::min(0.2f, (x - envelope) * attackCoef);
        }
        const float e = std::min(1.0f, envelope);
        const float duck = e < duckFloor ? 1.0f : 1.0f + (e - duckFloor) * (duckDepth - 1.0f);
        const float k = duck * wet;
        outLeft[i] = k * sumL + dry * left;
        outRight[i] = k * sumR + dry * right;
        taps.write(feedbackLpf.process(sumL + sumR) * fb + m * in);
    }
}

void Ducking::setDelayTime(int tap, float seconds, bool immediate) {
    taps.setDelay(tap, seconds, immediate, "k<numTaps");
}

float Ducking::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

float Ducking::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

void Ducking::setFeedback(float x, bool immediate) {
    // With no taps x / 0 would be an infinity, and infinity times the silent tap sum a NaN written
    // into the line; no taps feed nothing back.
    const float perTap = numTaps > 0 ? x / (2.0f * static_cast<float>(numTaps)) : 0.0f;
    feedback.setTarget(perTap, immediate);
}

void Ducking::setInputGain(float x, bool immediate) {
    inputGain.setTarget(x, immediate);
}

void Ducking::setRelease(float seconds) {
    releaseCoef = coefficientFor(seconds, sampleRate);
}

void Ducking::setSensitivity(float dB) {
    sensitivity = std::clamp(dbToGain(dB), 0.0f, 1.0f);
}

void Ducking::setDetectorGain(float dB) {
    detectorGain = dbToGain(dB);
}

void Ducking::setTapGain(int channel, int tap, float value) {
    taps.setTapGain(channel, tap, value, "k>=numTaps");
}

void Ducking::reset() {
    feedbackLpf.reset();
    detectorLpf.reset();
    for (SmoothedValue* s : {&wetGain, &dryGain, &feedback, &inputGain}) {
        s->setImmediate(s->getTarget());
    }
    envelope = 0.0f;
    taps.clearLineAndInterpolators();
}

float Ducking::getDelayTime(int tap) const {
    return taps.getCurrentSec(tap);
}

float Ducking::getWetLevel() const {
    return delaylevel::db(wetGain);
}

float Ducking::getDryLevel() const {
    return delaylevel::db(dryGain);
}

float Ducking::getRelease() const {
    return -1.0f / (std::log(1.0f - releaseCoef) * sampleRate);
}

namespace ducking {

void followPeaks(const float* in, float* out, int count, float gain, float attackCoef, float releaseCoef,
                 float ceiling, float& state) {
    float level = state;
    for (int i = 0; i < count; ++i) {
        const float v = std::fabs(in[i]) * gain;
        level += (v - level) * (v > level ? attackCoef : releaseCoef);
        level = std::min(level, ceiling);
        out[i] = level;
    }
    state = level;
}

void scale(const float* src, float* dst, int count, float k) {
    for (int i = 0; i < count; ++i) {
        dst[i] = k * src[i];
    }
}

void scaleAdd(const float* src, float* dst, int count, float k) {
    for (int i = 0; i < count; ++i) {
        dst[i] += k * src[i];
    }
}

} // namespace ducking
