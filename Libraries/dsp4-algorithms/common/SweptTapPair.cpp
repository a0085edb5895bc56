#include "common/SweptTapPair.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDelaySmootherHz = 100.0f;

// The longest tap delay in ms the line takes as it is: its length, whole samples of its maximum in
// ms rounded up as the line sizes itself, can come out a fraction of a sample short of the maximum
// turned back into samples, which the line would refuse and log.
float longestTapMs(float maxDelayMs, float sampleRate) {
    const float samples = std::ceil(maxDelayMs * sampleRate * 0.001f);
    float ms = maxDelayMs;
    while (ms > 0.0f && ms * 0.001f * sampleRate > samples) {
        ms = std::nextafter(ms, 0.0f);
    }
    return ms;
}

} // namespace

SweptTapPair::SweptTapPair(float maxDelayMs, float initialDelayMs, float feedback, float sampleRate)
    : line({initialDelayMs, initialDelayMs}, {1.0f, 1.0f}, maxDelayMs, feedback, sampleRate),
      leftDelaySmoother(kDelaySmootherHz, sampleRate), rightDelaySmoother(kDelaySmootherHz, sampleRate),
      maxDelayMs(maxDelayMs), longestTapMs(::longestTapMs(maxDelayMs, sampleRate)), sampleRate(sampleRate) {}

void SweptTapPair::process(Lfo& left, Lfo& right, const float* inL, const float* inR, float* outL, float* outR,
                           int count, float wet, float inputGain) {
    for (int n = 0; n < count; ++n) {
        leftDelaySmoother.setTarget(left.process());
        rightDelaySmoother.setTarget(right.process());
        currentDelayL = std::min(std::max(leftDelaySmoother.process(), 0.0f), longestTapMs);
        currentDelayR = std::min(std::max(rightDelaySmoother.process(), 0.0f), longestTapMs);
        line.setTapDelay(currentDelayL, 0, sampleRate);
        line.setTapDelay(currentDelayR, 1, sampleRate);
        const float mono = (inL[n] + inR[n]) * 0.5f * inputGain;
        float taps[2];
        line.processSample(mono, taps);
        outL[n] = inL[n] + wet * taps[0];
        outR[n] = inR[n] + wet * taps[1];
    }
}

void SweptTapPair::snapDelays() {
    leftDelaySmoother.setCurrent(leftDelaySmoother.getTarget());
    rightDelaySmoother.setCurrent(rightDelaySmoother.getTarget());
}
