#include "delay/Stereo/Stereo.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/AllpassRead.h"
#include "delay/common/DelayTime.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr TimeConstantSec kSmoothing{0.02f};

} // namespace

Stereo::Stereo(float initialDelayLeftSec, float initialDelayRightSec, float maxDelaySec, float cutoffHz, int blockSize,
               float sampleRate)
    : lpfLeft(cutoffHz, sampleRate), lpfRight(cutoffHz, sampleRate), delayLeft(0.0f, kSmoothing, sampleRate),
      delayRight(0.0f, kSmoothing, sampleRate), wetGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      dryGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      feedback(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      inputGain(1.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)), sampleRate(sampleRate),
      blockSize(blockSize), lineLeft(static_cast<std::size_t>(static_cast<int>(maxDelaySec * sampleRate) + 3)),
      lineRight(lineLeft.size()), length(static_cast<int>(lineLeft.size())), writeLeft(length - 1),
      writeRight(length - 1), maxDelaySamples(maxDelaySec * sampleRate), fadeLength(sampleRate * fadeTime),
      fadeIncrement(1.0f / std::floor(sampleRate * fadeTime)), bufferLength(lineLeft.size()) {
    for (auto* channel : {&delayLeft, &delayRight}) {
        const float seconds = channel == &delayLeft ? initialDelayLeftSec : initialDelayRightSec;
        bool exceeded = false;
        channel->setTarget(delaytime::toSamplesAboveZero(seconds, sampleRate, maxDelaySamples, &exceeded));
        if (exceeded) {
            VLX_LOG_ERROR("dlyTime<=maxDlyTime");
        }
    }
}

void Stereo::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    processSamples(inLeft, inRight, outLeft, outRight, blockSize);
}

void Stereo::process(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outLeft,
                     float* outRight) {
    processSamples(inLeftFirst, inRight, outLeft, outRight, static_cast<int>(inLeftLast - inLeftFirst));
}

void Stereo::processSamples(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        const float gLeft = delayline::allpassRead(lineLeft, writeLeft, delayLeft.process(), allpassLeft) * readGain;
        const float gRight =
            delayline::allpassRead(lineRight, writeRight, delayRight.process(), allpassRight) * readGain;

        float gain = 1.0f; // of the echoes and of what is written
        if (transitionState == 1) {
            gain = 1.0f - fadePosition;
        } else if (transitionState == 2) {
            outLeft[i] = dry * left;
            outRight[i] = dry * right;
            const std::size_t end = std::min(bufferLength, clearPosition + clearChunk);
            std::fill(lineLeft.begin() + static_cast<std::ptrdiff_t>(clearPosition),
                      lineLeft.begin() + static_cast<std::ptrdiff_t>(end), 0.0f);
            std::fill(lineRight.begin() + static_cast<std::ptrdiff_t>(clearPosition),
                      lineRight.begin() + static_cast<std::ptrdiff_t>(end), 0.0f);
            clearPosition = end;
            if (clearPosition >= bufferLength) {
                transitionState = 3;
                clearPosition = 0;
            }
            continue;
        } else if (transitionState == 3) {
            const float squared = fadePosition * fadePosition;
            gain = squared * squared;
        }
        outLeft[i] = dry * left + gain * wet * gLeft;
        outRight[i] = dry * right + gain * wet * gRight;
        lineLeft[static_cast<std::size_t>(writeLeft)] = (lpfLeft.process(gLeft) * fb + left * in) * gain;
        lineRight[static_cast<std::size_t>(writeRight)] = (lpfRight.process(gRight) * fb + right * in) * gain;
        writeLeft = writeLeft + 1 == length ? 0 : writeLeft + 1;
        writeRight = writeRight + 1 == length ? 0 : writeRight + 1;

        if (transitionState == 1) {
            fadePosition += fadeIncrement;
            if (fadePosition >= 1.0f) {
                transitionState = 2;
                fadePosition = 0.0f;
                lpfLeft.reset();
                lpfRight.reset();
                allpassLeft = 0.0f;
                allpassRight = 0.0f;
                setDelay(delayLeft, pendingDelayLeft, true);
                setDelay(delayRight, pendingDelayRight, true);
            }
        } else if (transitionState == 3) {
            fadePosition += fadeIncrement;
            if (fadePosition >= 1.0f) {
                fadePosition = 0.0f;
                transitionState = 0;
            }
        }
    }
    clearIfOverflowed();
}

// An input gain far past any the knob gives overflows the lines (delaylevel::lineOverflowed), and so
// does a feedback above 1 given to the core itself, which takes it as it comes: its loops then grow
// without bound, and this clear is the mend for that too (the wrappers hold the feedback to 1).
// Checked once per block on each line's newest sample and on the read interpolators and feedback
// low-passes, whose state every read passes through (and keeps, once it is no number); both lines
// and their filters are cleared together. The unit's output guard has already made the block's
// samples that are no number 0.
void Stereo::clearIfOverflowed() {
    const auto newest = [this](const ZeroedArray<float>& line, int write) {
        return std::fabs(line[static_cast<std::size_t>(write == 0 ? length - 1 : write - 1)]);
    };
    if (!delaylevel::lineOverflowed(newest(lineLeft, writeLeft) + newest(lineRight, writeRight) +
                                    std::fabs(allpassLeft) + std::fabs(allpassRight) +
                                    std::fabs(lpfLeft.getState()) + std::fabs(lpfRight.getState()))) {
        return;
    }
    std::fill(lineLeft.begin(), lineLeft.end(), 0.0f);
    std::fill(lineRight.begin(), lineRight.end(), 0.0f);
    allpassLeft = 0.0f;
    allpassRight = 0.0f;
    lpfLeft.reset();
    lpfRight.reset();
}

float Stereo::setDelay(SmoothedValue& smoother, float seconds, bool immediate) {
    bool exceeded = false;
    const float samples = delaytime::toSamplesAboveZero(seconds, sampleRate, maxDelaySamples, &exceeded);
    if (exceeded) {
        VLX_LOG_ERROR("newDelayTime<=maxDlyTime");
    }
    smoother.setTarget(samples, immediate);
    return samples;
}

void Stereo::setDelayTimeLeft(float seconds, bool immediate) {
    setDelay(delayLeft, seconds, immediate);
}

void Stereo::setDelayTimeRight(float seconds, bool immediate) {
    setDelay(delayRight, seconds, immediate);
}

float Stereo::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

float Stereo::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

// Taken as it comes, past 1 too; a NaN or an infinity is ignored: in the feedback's smoother it
// would stay for good, and the line, cleared of it every block, would play no echo (or no number)
// whatever feedback came after.
void Stereo::setFeedback(float factor, bool immediate) {
    if (std::isfinite(factor)) {
        feedback.setTarget(factor, immediate);
    }
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain): in the gain's
// smoother it would stay for good, and every later block would play no number whatever gain came
// after.
void Stereo::setInputGain(float factor, bool immediate) {
    if (delaylevel::isLineInputGain(factor)) {
        inputGain.setTarget(factor, immediate);
    }
}

void Stereo::setCutoffLeft(float hz) {
    lpfLeft.setFreqFast(hz);
}

void Stereo::setCutoffRight(float hz) {
    lpfRight.setFreqFast(hz);
}

void Stereo::setDelayTimeSeamless(float leftSec, float rightSec) {
    // Clamped (and logged) as setDelayTimeLeft and setDelayTimeRight do when the fade-out ends and
    // they are applied.
    pendingDelayLeft = leftSec;
    pendingDelayRight = rightSec;
    fadePosition = 0.0f;
    clearPosition = 0;
    transitionState = 1;
}

float Stereo::getDryLevel() const {
    return delaylevel::db(dryGain);
}

float Stereo::getWetLevel() const {
    return delaylevel::db(wetGain);
}

bool Stereo::areLinesSilent() const {
    auto silent = [](const ZeroedArray<float>& line) {
        return std::all_of(line.begin(), line.end(), [](float x) { return x == 0.0f; });
    };
    return silent(lineLeft) && silent(lineRight);
}
