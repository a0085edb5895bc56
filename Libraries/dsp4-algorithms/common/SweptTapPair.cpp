#include "common/SweptTapPair.h"

#include <algorithm>

namespace {

constexpr float kDelaySmootherHz = 100.0f;

} // namespace

SweptTapPair::SweptTapPair(float maxDelayMs, float initialDelayMs, float feedback, float sampleRate)
    : line({initialDelayMs, initialDelayMs}, {1.0f, 1.0f}, maxDelayMs, feedback, sampleRate),
      leftDelaySmoother(kDelaySmootherHz, sampleRate), rightDelaySmoother(kDelaySmootherHz, sampleRate),
      maxDelayMs(maxDelayMs), sampleRate(sampleRate) {}

void SweptTapPair::process(Lfo& left, Lfo& right, const float* inL, const float* inR, float* outL, float* outR,
                           int count, float wet, float inputGain) {
    for (int n = 0; n < count; ++n) {
        leftDelaySmoother.setTarget(left.process());
        rightDelaySmoother.setTarget(right.process());
        currentDelayL = std::min(std::max(leftDelaySmoother.process(), 0.0f), maxDelayMs);
        currentDelayR = std::min(std::max(rightDelaySmoother.process(), 0.0f), maxDelayMs);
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
