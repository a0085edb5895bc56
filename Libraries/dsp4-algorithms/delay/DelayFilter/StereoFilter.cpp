#include "delay/DelayFilter/StereoFilter.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/AllpassRead.h"
#include "delay/common/DelayTime.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr TimeConstantSec kSmoothing{0.02f};
constexpr float kLfoHz = 0.08f;

} // namespace

StereoFilter::StereoFilter(float initialDelayLeftSec, float initialDelayRightSec, float maxDelaySec, int blockSize,
                           float sampleRate, float rightLfoPhaseDeg)
    : delayLeft(0.0f, kSmoothing, sampleRate), delayRight(0.0f, kSmoothing, sampleRate),
      wetGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      dryGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      feedback(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      inputGain(1.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      lfoLeft(kLfoHz, 0.0f, sampleRate, 1.0f, 0.0f), lfoRight(kLfoHz, rightLfoPhaseDeg, sampleRate, 1.0f, 0.0f),
      svfLeft(0.5f, 0.5f), svfRight(0.5f, 0.5f), sampleRate(sampleRate),
      lineLeft(static_cast<std::size_t>(static_cast<int>(maxDelaySec * sampleRate) + 3)), lineRight(lineLeft.size()),
      length(static_cast<int>(lineLeft.size())), writeLeft(length - 1), writeRight(length - 1),
      maxDelaySamples(maxDelaySec * sampleRate), delaySeconds(maxDelaySec) {
    for (auto* channel : {&delayLeft, &delayRight}) {
        const float seconds = channel == &delayLeft ? initialDelayLeftSec : initialDelayRightSec;
        bool exceeded = false;
        channel->setTarget(delaytime::toSamplesAboveZero(seconds, sampleRate, maxDelaySamples, &exceeded));
        if (exceeded) {
            VLX_LOG_ERROR("dlyTime<=maxDlyTime");
        }
    }
}

void StereoFilter::process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                           float* outRight) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    const float q = resonanceThreshold < delaySeconds ? resonanceDamping : fixedDamping;
    if (settles(sweepMin, sweepMax, q, sampleRate)) {
        runSweepMin = sweepMin;
        runSweepMax = sweepMax;
        runDamping = q;
    }
    svfLeft.setDamping(runDamping);
    svfRight.setDamping(runDamping);
    const float low = runSweepMin;
    const float span = runSweepMax - runSweepMin;
    const auto count = static_cast<int>(inLeftEnd - inLeft);
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        const float yL = delayline::allpassRead(lineLeft, writeLeft, delayLeft.process(), allpassLeft) * readGain;
        const float yR = delayline::allpassRead(lineRight, writeRight, delayRight.process(), allpassRight) * readGain;
        const float lL = lfoLeft.process();
        const float lR = lfoRight.process();
        svfLeft.setFreqFast(span * (0.5f * lL + 0.5f) + low, sampleRate);
        svfRight.setFreqFast(span * (0.5f * lR + 0.5f) + low, sampleRate);
        svfLeft.process(yL);
        svfRight.process(yR);
        outLeft[i] = dry * left + wet * svfLeft.getBandPass();
        outRight[i] = dry * right + wet * svfRight.getBandPass();
        lineLeft[static_cast<std::size_t>(writeLeft)] = left * in + yL * fb;
        lineRight[static_cast<std::size_t>(writeRight)] = right * in + yR * fb;
        writeLeft = writeLeft + 1 == length ? 0 : writeLeft + 1;
        writeRight = writeRight + 1 == length ? 0 : writeRight + 1;
    }
}

// The section's two states step by a matrix of trace 2 - f^2 - f q and determinant 1 - f q (f its
// frequency coefficient, q its damping): it settles when 0 < f q < 2 and f^2 + 2 f q < 4. Over a sweep
// below half the sample rate f grows with the frequency, so the top of the sweep decides. A sweep
// bottom of 0 Hz gives f = 0 at that sample, which leaves both states as they are; below 0 Hz f turns
// negative and the states grow.
bool StereoFilter::settles(float sweepLowHz, float sweepHighHz, float damping, float sampleRate) {
    const float low = std::min(sweepLowHz, sweepHighHz);
    const float high = std::max(sweepLowHz, sweepHighHz);
    if (!(low >= 0.0f && high < 0.5f * sampleRate && damping > 0.0f)) {
        return false; // NaN included
    }
    ChamberlinSvf top(0.0f, damping);
    top.setFreqFast(high, sampleRate);
    const float f = top.getFreqCoefficient();
    return f * damping < 2.0f && f * f + 2.0f * f * damping < 4.0f;
}

void StereoFilter::setDelay(SmoothedValue& smoother, float seconds, bool immediate) {
    bool exceeded = false;
    const float samples = delaytime::toSamplesAboveZero(seconds, sampleRate, maxDelaySamples, &exceeded);
    if (exceeded) {
        VLX_LOG_ERROR("newDelayTime<=maxDlyTime");
    }
    smoother.setTarget(samples, immediate);
    delaySeconds = samples / sampleRate;
}

void StereoFilter::setDelayTimeLeft(float seconds, bool immediate) {
    setDelay(delayLeft, seconds, immediate);
}

void StereoFilter::setDelayTimeRight(float seconds, bool immediate) {
    setDelay(delayRight, seconds, immediate);
}

float StereoFilter::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

float StereoFilter::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

// Taken as it comes, past 1 too; a NaN or an infinity is ignored: in the feedback's smoother it
// would stay for good, and the line, cleared of it every block, would play no echo (or no number)
// whatever feedback came after.
void StereoFilter::setFeedback(float factor, bool immediate) {
    if (std::isfinite(factor)) {
        feedback.setTarget(factor, immediate);
    }
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain): in the gain's
// smoother it would stay for good, and every later block would play no number whatever gain came
// after.
void StereoFilter::setInputGain(float factor, bool immediate) {
    if (delaylevel::isLineInputGain(factor)) {
        inputGain.setTarget(factor, immediate);
    }
}

void StereoFilter::reset() {
    for (SmoothedValue* s : {&delayLeft, &delayRight, &wetGain, &dryGain, &feedback, &inputGain}) {
        s->setImmediate(s->getTarget());
    }
    lfoLeft.reset();
    lfoRight.reset();
    svfLeft.reset();
    svfRight.reset();
    allpassLeft = 0.0f;
    allpassRight = 0.0f;
    std::fill(lineLeft.begin(), lineLeft.end(), 0.0f);
    std::fill(lineRight.begin(), lineRight.end(), 0.0f);
}

float StereoFilter::getDryLevel() const {
    return delaylevel::db(dryGain);
}

float StereoFilter::getWetLevel() const {
    return delaylevel::db(wetGain);
}
