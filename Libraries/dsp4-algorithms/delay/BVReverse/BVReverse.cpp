#include "delay/BVReverse/BVReverse.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"

namespace {
constexpr float kSmoothingSec = 0.02f;
constexpr float kLengthSmoothingSec = 0.08f;

// A cut gain held to -40..0 dB (a NaN is -40) as a 0..1 taper position.
float cutPosition(float dB) {
    const float held = dB > -40.0f ? std::min(dB, 0.0f) : -40.0f;
    return (held + 40.0f) * 0.025f;
}

} // namespace

BVReverse::BVReverse(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize),
      line(static_cast<std::size_t>(kMaxDelaySec * sampleRate), FractionalDelay::kLinear),
      length(0.0f, TimeConstantSec{kLengthSmoothingSec}, sampleRate),
      feedback(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      mix(delaylevel::blockSmoother(0.5f, kSmoothingSec, blockSize, sampleRate)), mixTaper("t20", 0.48f),
      forwardLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)), forwardTaper("t20"),
      reverseTaper("t10r"), reverseLevel(delaylevel::blockSmoother(1.0f, kSmoothingSec, blockSize, sampleRate)),
      segmentEnd(static_cast<int>(std::floor(0.99f * sampleRate))),
      segmentRamp(0.005f, 0.005f, sampleRate, 0.0f, 1.0f, 1.0f),
      lowCutHz(delaylevel::blockSmoother(520.0f, kSmoothingSec, blockSize, sampleRate)),
      highCutHz(delaylevel::blockSmoother(1800.0f, kSmoothingSec, blockSize, sampleRate)), lowCutTaper("t20"),
      highCutTaper("t20r"), lowCut(520.0f, sampleRate, blockSize), highCut(1800.0f, sampleRate, blockSize),
      seamless(sampleRate, kClearChunk) {}

void BVReverse::applyLength(float seconds, bool immediate) {
    const float held = seconds >= kMinDelaySec ? std::min(seconds, kMaxDelaySec) : kMinDelaySec;
    targetLength = held * sampleRate;
    length.setTarget(targetLength, immediate);
    const float k = std::min(0.4f * held, crossfadeSec);
    segmentEnd = static_cast<int>(targetLength - std::floor(k * sampleRate) - 1.0f);
    segmentRamp.setRiseTime(0.5f * k);
    segmentRamp.setFallTime(0.5f * k);
}

void BVReverse::setDelayTime(float seconds, bool immediate) {
    applyLength(seconds, immediate);
}

void BVReverse::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    seamless.start();
}

void BVReverse::setFeedback(float value, bool immediate) {
    // Taken as it comes within -1..1 (a NaN is 0). Held there: the forward tap goes back into the
    // line times the feedback through two cuts that pass their band at unit gain, so past 1 either
    // way its echoes would grow without bound.
    feedback.setTarget(delaylevel::loopFeedback(value), immediate);
}

void BVReverse::setWetDryMix(float value, bool immediate) {
    mix.setTarget(value > 0.0f ? std::min(value, 1.0f) : 0.0f, immediate);
}

void BVReverse::setFwdLevel(float value, bool immediate) {
    const float x = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    forwardLevel.setTarget(forwardTaper.calc(x), immediate);
    reverseLevel.setTarget(reverseTaper.calc(1.0f - x) * 0.169f + 0.831f);
}

void BVReverse::setLowShelfGain(float dB) {
    lowCutHz.setTarget(520.0f - lowCutTaper.calc(cutPosition(dB)) * 510.0f);
}

void BVReverse::setHighShelfGain(float dB) {
    highCutHz.setTarget(1800.0f + highCutTaper.calc(cutPosition(dB)) * 18200.0f);
}

void BVReverse::process(const float* inL, const float* inR, float* outL, float* outR) {
    float gd = 0.0f;
    float gw = 0.0f;
    mixTaper.calc(mix.process(), gd, gw);
    const float fb = feedback.process();
    lowCut.setFreq(lowCutHz.process());
    highCut.setFreq(highCutHz.process());
    const float f = forwardLevel.process();
    gw *= reverseLevel.process();

    for (int i = 0; i < blockSize; ++i) {
        const float forward = line.read(length.process());
        const float reversed = line.read(reverseDistance);
        reverseDistance += 2.0f;
        const float ramp = segmentRamp.step(reverseDistance < static_cast<float>(segmentEnd));
        if (reverseDistance >= targetLength) {
            reverseDistance = 0.0f;
        }
        const float w = ramp * reversed + f * forward;
        const float x = (inL[i] + inR[i]) * 0.5f;

        float g = 1.0f;
        switch (seamless.getPhase()) {
        case SeamlessTimeChange::Phase::running:
            break;
        case SeamlessTimeChange::Phase::fadingOut:
            g = seamless.fadeOutGain();
            if (seamless.stepFadeOut()) {
                applyLength(pendingSec, true);
            }
            break;
        case SeamlessTimeChange::Phase::clearing:
            outL[i] = inL[i] * gd;
            outR[i] = inR[i] * gd;
            seamless.stepClearWith(line.getBufferSize(),
                                   [this](std::size_t from, std::size_t to) { line.fillRange(from, to, 0.0f); });
            continue;
        case SeamlessTimeChange::Phase::fadingIn:
            g = seamless.fadeInGain();
            seamless.stepFadeIn();
            break;
        }
        outL[i] = inL[i] * gd + w * gw * g;
        outR[i] = inR[i] * gd + w * gw * g;
        line.write((lowCut.process(highCut.process(forward)) * fb + x) * g);
    }
}
