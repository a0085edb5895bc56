#include "delay/HoldDelay/HoldDelay.h"
#include "delay/HoldDelay/HoldDelayStereo.h"

#include <algorithm>
#include <cmath>

#include "delay/common/DelayTime.h"

namespace {

constexpr float kLowCutoff = 8000.0f;
constexpr float kOpenCutoff = 20000.0f;

float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(blockSize);
}

void setMixGains(MNTaper& taper, SmoothedValue& dry, SmoothedValue& wet, float mix, bool immediate) {
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    taper.calc(delaytime::clampUnit(mix), dryGain, wetGain);
    dry.setTarget(dryGain, immediate);
    wet.setTarget(wetGain, immediate);
}

// A NaN time gives the shortest one: 0 samples, which the line takes as one (the line turns only
// lengths of 0 or less into one sample, and would keep a NaN length for good).
float samplesOf(float seconds, float sampleRate) {
    return seconds > 0.0f ? seconds * sampleRate : 0.0f;
}

} // namespace

// Every block value starts at 0, the cutoff too: the line passes nothing until a quality setting
// first gives the cutoff a target (the owning unit applies every control when it is built).
HoldDelay::HoldDelay(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), scratch(static_cast<std::size_t>(blockSize), 0.0f),
      feedback(blockRate(sampleRate, blockSize)), dryGain(blockRate(sampleRate, blockSize)),
      wetGain(blockRate(sampleRate, blockSize)), mixTaper("t35", 0.5f), line(holddelay::makeLine(blockSize, sampleRate)),
      lowPass(holddelay::makeLowPass(sampleRate)),
      cutoff(blockRate(sampleRate, blockSize)), quantScale(holddelay::quantScale()) {}

void HoldDelay::process(float* inL, float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        scratch[static_cast<std::size_t>(i)] = 0.5f * (inL[i] + inR[i]);
    }
    processMono(scratch.data(), outL);
    std::copy(outL, outL + blockSize, outR);
}

void HoldDelay::processMono(const float* in, float* out) {
    const float fb = feedback.process();
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    lowPass.setFreq(cutoff.process());
    for (int i = 0; i < blockSize; ++i) {
        const float x = in[i];
        out[i] = holddelay::step(x, fb, quality, quantScale, lastOutput, lowPass, line) * wet + dry * x;
    }
    holddelay::recoverIfOverflowed(lastOutput, lowPass, line);
}

// A time whose sample count is no finite number (an infinity, or a finite time that overflows) is
// the line's end, where every time past 2 s reads: taken as it comes it would stay in the line's
// glide for good (a one-pole step from an infinite state never comes back), the echoes at the end
// whatever time came after.
void HoldDelay::setDelayTime(float seconds, bool immediate) {
    const float samples = samplesOf(seconds, sampleRate);
    line.setDelay(std::isfinite(samples) ? samples : line.getMaxDelay(), immediate);
}

// Taken as it comes (a NaN as 0). The line's output goes back into it times the feedback through
// a low-pass that passes DC whole, so past 1 either way the echoes grow until they are no number:
// process then clears the channel (holddelay::recoverIfOverflowed).
void HoldDelay::setFeedback(float value, bool immediate) {
    if (holddelay::isTakenFeedback(value)) {
        feedback.setTarget(holddelay::feedbackOf(value), immediate);
    }
}

void HoldDelay::setMix(float mix, bool immediate) {
    setMixGains(mixTaper, dryGain, wetGain, mix, immediate);
}

void HoldDelay::setHold(int value) {
    hold = value;
    line.setHold(value);
}

void HoldDelay::setQuality(bool flag) {
    quality = flag;
    cutoff.setTarget(quality ? kLowCutoff : kOpenCutoff);
}

// The cutoff starts at 0 Hz, as the mono form's does.
HoldDelayStereo::HoldDelayStereo(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), feedback(blockRate(sampleRate, blockSize)),
      dryGain(blockRate(sampleRate, blockSize)), wetGain(blockRate(sampleRate, blockSize)), mixTaper("t35", 0.5f),
      lineLeft(holddelay::makeLine(blockSize, sampleRate)), lineRight(holddelay::makeLine(blockSize, sampleRate)),
      lowPassLeft(holddelay::makeLowPass(sampleRate)), lowPassRight(holddelay::makeLowPass(sampleRate)),
      cutoff(blockRate(sampleRate, blockSize)), quantScale(holddelay::quantScale()) {}

void HoldDelayStereo::process(float* inL, float* inR, float* outL, float* outR) {
    const float fb = feedback.process();
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    // The one cutoff smoother is stepped for each side in turn: the left low-pass takes the first
    // step of the block, the right one the second, so the stereo form glides at twice the mono
    // rate with the right side a step ahead. This is the stereo algorithm's own rule, kept over the
    // plainer one step of every smoother a block: the algorithm is where its smoothing is defined.
    lowPassLeft.setFreq(cutoff.process());
    lowPassRight.setFreq(cutoff.process());
    for (int i = 0; i < blockSize; ++i) {
        const float xL = inL[i];
        const float xR = inR[i];
        outL[i] = holddelay::step(xL, fb, quality, quantScale, lastOutputLeft, lowPassLeft, lineLeft) * wet + dry * xL;
        outR[i] =
            holddelay::step(xR, fb, quality, quantScale, lastOutputRight, lowPassRight, lineRight) * wet + dry * xR;
    }
    holddelay::recoverIfOverflowed(lastOutputLeft, lowPassLeft, lineLeft);
    holddelay::recoverIfOverflowed(lastOutputRight, lowPassRight, lineRight);
}

void HoldDelayStereo::setDelayTimeLeft(float seconds, bool immediate) {
    lineLeft.setDelay(delaytime::clampTo(seconds, 0.005f, 2.0f) * sampleRate, immediate);
}

void HoldDelayStereo::setDelayTimeRight(float seconds, bool immediate) {
    lineRight.setDelay(delaytime::clampTo(seconds, 0.005f, 2.0f) * sampleRate, immediate);
}

// As the mono form's.
void HoldDelayStereo::setFeedback(float value, bool immediate) {
    if (holddelay::isTakenFeedback(value)) {
        feedback.setTarget(holddelay::feedbackOf(value), immediate);
    }
}

void HoldDelayStereo::setMix(float mix, bool immediate) {
    setMixGains(mixTaper, dryGain, wetGain, mix, immediate);
}

void HoldDelayStereo::setGlide(bool glide) {
    lineLeft.setGlide(glide);
    lineRight.setGlide(glide);
}

void HoldDelayStereo::setHold(int value) {
    hold = value;
    lineLeft.setHold(value);
    lineRight.setHold(value);
}

void HoldDelayStereo::setQuality(bool flag) {
    quality = flag;
    cutoff.setTarget(quality ? kLowCutoff : kOpenCutoff);
}
