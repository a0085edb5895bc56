#include "delay/BVReverse/BVReverse.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"

namespace {
constexpr float kSmoothingSec = 0.02f;
constexpr float kLengthSmoothingSec = 0.08f;

// A cut gain as its taper position, -40..0 dB onto 0..1 and on along the same line past it.
float cutPosition(float dB) {
    return (dB + 40.0f) * 0.025f;
}

// Whether a cut corner from its law can be taken: a value that is no finite number (where the
// law has none, or a gain that is not one) is refused.
bool isCorner(float hz) {
    return std::isfinite(hz);
}

// Below 0 Hz a one-pole cut has its pole past 1 and the feedback loop would grow without bound:
// a law that falls there gives 0 Hz.
float atLeastZeroHz(float hz) {
    return hz > 0.0f ? hz : 0.0f;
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
      fadeLength(fadeTime * sampleRate), fadeStep(1.0f / std::floor(fadeTime * sampleRate)),
      bufferSize(static_cast<unsigned>(line.getBufferSize())) {}

void BVReverse::applyLength(float seconds, bool immediate) {
    const float held = seconds >= kMinDelaySec ? std::min(seconds, kMaxDelaySec) : kMinDelaySec;
    // The target length T (samples) is the length smoother's target.
    const float target = held * sampleRate;
    length.setTarget(target, immediate);
    // K = min(0.4 T, c) with T in samples: c (10 ms) for every length the hold allows.
    const float k = std::min(0.4f * target, crossfadeSec);
    segmentEnd = static_cast<int>(target - std::floor(k * sampleRate) - 1.0f);
    segmentRamp.setRiseTime(0.5f * k);
    segmentRamp.setFallTime(0.5f * k);
}

void BVReverse::setDelayTime(float seconds, bool immediate) {
    applyLength(seconds, immediate);
}

void BVReverse::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    fadePosition = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

void BVReverse::setFeedback(float value, bool immediate) {
    // Taken as it comes within -1..1 (a NaN is 0). Held there: the forward tap goes back into the
    // line times the feedback through the two cuts, whose joint peak gain is 0.99944 with both cut
    // gains at 0 dB (10 Hz and 20 kHz, at 48 kHz; the loop runs away past a feedback of 1.00056)
    // and reaches 1 as the cut gains go on past 0 dB (the low cut down to 0 Hz passes everything),
    // so past 1 either way its echoes would grow without bound: the hold mends that runaway and
    // sits where it begins.
    feedback.setTarget(delaylevel::loopFeedback(value), immediate);
}

// The mix and the forward level are knobs, held to their travel 0..1 before their laws as the
// delays' knobs are (the feedback alone is taken as it comes, within its loop hold); an infinity is
// held to its end. A NaN, which the hold passes, is refused and the last targets kept: it would
// stay in the smoothers for good.
void BVReverse::setWetDryMix(float value, bool immediate) {
    if (!std::isnan(value)) {
        mix.setTarget(delaylevel::knob(value), immediate);
    }
}

void BVReverse::setFwdLevel(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    const float x = delaylevel::knob(value);
    forwardLevel.setTarget(forwardTaper.calc(x), immediate);
    reverseLevel.setTarget(reverseTaper.calc(1.0f - x) * 0.169f + 0.831f);
}

// The low cut goes on along its law past 0 dB down to 0 Hz, and rises past 520 Hz below -40 dB.
void BVReverse::setLowShelfGain(float dB) {
    const float hz = 520.0f - lowCutTaper.calc(cutPosition(dB)) * 510.0f;
    if (isCorner(hz)) {
        lowCutHz.setTarget(atLeastZeroHz(hz));
    }
}

// The high cut goes on along its law past 0 dB, and below -40 dB falls to 0 Hz (about -40.6 dB)
// and then has no value (the "t20r" logarithm of a negative number).
void BVReverse::setHighShelfGain(float dB) {
    const float hz = 1800.0f + highCutTaper.calc(cutPosition(dB)) * 18200.0f;
    if (isCorner(hz)) {
        highCutHz.setTarget(atLeastZeroHz(hz));
    }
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
        if (reverseDistance >= length.getTarget()) {
            reverseDistance = 0.0f;
        }
        const float w = ramp * reversed + f * forward;
        const float x = (inL[i] + inR[i]) * 0.5f;

        float g = 1.0f;
        if (changeState == 1) {
            g = 1.0f - fadePosition;
            fadePosition += fadeStep;
            if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
                fadePosition = 0.0f;
                changeState = 2;
                applyLength(pendingSec, true);
            }
        } else if (changeState == 2) {
            outL[i] = inL[i] * gd;
            outR[i] = inR[i] * gd;
            const unsigned end = std::min(bufferSize, clearPosition + clearChunk);
            line.fillRange(clearPosition, end, 0.0f);
            clearPosition = end;
            if (clearPosition >= bufferSize) {
                changeState = 3;
                clearPosition = 0;
            }
            continue;
        } else if (changeState == 3) {
            const float squared = fadePosition * fadePosition;
            g = squared * squared;
            fadePosition += fadeStep;
            if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
                fadePosition = 0.0f;
                changeState = 0;
            }
        }
        outL[i] = inL[i] * gd + w * gw * g;
        outR[i] = inR[i] * gd + w * gw * g;
        line.write((lowCut.process(highCut.process(forward)) * fb + x) * g);
    }
}
