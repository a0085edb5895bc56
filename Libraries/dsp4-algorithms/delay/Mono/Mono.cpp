#include "delay/Mono/Mono.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/DelayTime.h"
#include "dsp4-math/TargetClones.h"
#include "dsp4-utility/VelmarLogger.h"

Mono::Mono(float initialDelaySec, float readGain, float maxDelaySec, float cutoffHz, float smoothingTimeSec,
           int blockSize, float sampleRate)
    : lpfA(cutoffHz, sampleRate), lpfB(cutoffHz, sampleRate),
      delay(0.0f, 1.0f / (50.0f * smoothingTimeSec), sampleRate),
      wetGain(0.0f, 1.0f / smoothingTimeSec, delaylevel::blockRate(blockSize, sampleRate)),
      dryGain(0.0f, 1.0f / smoothingTimeSec, delaylevel::blockRate(blockSize, sampleRate)),
      feedback(0.0f, 1.0f / (5.0f * smoothingTimeSec), delaylevel::blockRate(blockSize, sampleRate)),
      inputGain(1.0f, 1.0f / (5.0f * smoothingTimeSec), delaylevel::blockRate(blockSize, sampleRate)), readGain(readGain),
      sampleRate(sampleRate), blockSize(blockSize),
      line(static_cast<std::size_t>(static_cast<int>(maxDelaySec * sampleRate) + 3)),
      writePosition(static_cast<int>(line.size()) - 1), maxDelaySamples(maxDelaySec * sampleRate),
      fadeLength(sampleRate * fadeTime), fadeIncrement(1.0f / std::floor(sampleRate * fadeTime)),
      bufferLength(line.size()) {
    bool exceeded = false;
    const float initial = delaytime::toSamplesAboveZero(initialDelaySec, sampleRate, maxDelaySamples, &exceeded);
    if (exceeded) {
        VLX_LOG_ERROR("dlyTime<=maxDlyTime");
    }
    delay.setTarget(initial);
    updateReadPosition(initial);
}

void Mono::updateReadPosition(float delaySamples) {
    const float c = std::ceil(delaySamples);
    const int integer = static_cast<int>(c);
    if (delaySamples > static_cast<float>(writePosition)) {
        readPosition = writePosition + static_cast<int>(static_cast<float>(line.size()) - c);
    } else {
        readPosition = writePosition - integer;
    }
    if (readPosition >= static_cast<int>(line.size())) {
        readPosition -= static_cast<int>(line.size());
    }
    fraction = c - delaySamples;
}

void Mono::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    processSamples(inLeft, inRight, outLeft, outRight, blockSize);
}

void Mono::process(const float* inLeftFirst, const float* inLeftLast, const float* inRight, float* outLeft,
                   float* outRight) {
    processSamples(inLeftFirst, inRight, outLeft, outRight, static_cast<int>(inLeftLast - inLeftFirst));
}

// The read position moves only when the integer delay changes; between, the read runs on beside
// the write, with the fraction set at the move.
DSP4_ALWAYS_INLINE inline float Mono::readEcho(int length) {
    const float d = delay.process();
    const int integer = static_cast<int>(d);
    if (integer != lastIntegerDelay) {
        updateReadPosition(d);
    }
    lastIntegerDelay = integer;

    const int next = readPosition + 1 == length ? 0 : readPosition + 1;
    const float y = (1.0f - fraction) * line[static_cast<std::size_t>(readPosition)] +
                    fraction * line[static_cast<std::size_t>(next)];
    readPosition = next;
    lastRead = y;
    return y * readGain;
}

void Mono::processSamples(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    const int length = static_cast<int>(line.size());
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        const float m = (left + right) * 0.5f;
        const float g = readEcho(length);
        const float v = lpfA.process(lpfB.process(g));

        float written = 0.0f;
        if (transitionState == 0) {
            outLeft[i] = dry * left + wet * v;
            outRight[i] = dry * right + wet * v;
            written = m * in + g * fb;
        } else if (transitionState == 1) {
            const float k = 1.0f - fadePosition;
            outLeft[i] = dry * left + k * wet * v;
            outRight[i] = dry * right + k * wet * v;
            written = m * in * k + g * fb;
            fadePosition += fadeIncrement;
            if (fadePosition >= 1.0f) {
                transitionState = 2;
                fadePosition = 0.0f;
                lpfA.reset();
                lpfB.reset();
                lastRead = 0.0f;
                setDelayTime(pendingDelay, true);
            }
        } else if (transitionState == 2) {
            const std::size_t end = std::min(bufferLength, clearPosition + clearChunk);
            std::fill(line.begin() + static_cast<std::ptrdiff_t>(clearPosition),
                      line.begin() + static_cast<std::ptrdiff_t>(end), 0.0f);
            clearPosition = end;
            outLeft[i] = dry * left;
            outRight[i] = dry * right;
            if (clearPosition >= bufferLength) {
                transitionState = 3;
                clearPosition = 0;
            }
            // The write position stands still while the read position runs on, so until the integer
            // delay next changes the echoes come back earlier than the new time by the clearing time.
            continue;
        } else {
            const float squared = fadePosition * fadePosition;
            const float h = squared * squared;
            outLeft[i] = dry * left + h * wet * v;
            outRight[i] = dry * right + h * wet * v;
            written = m * in * h + g * fb;
            fadePosition += fadeIncrement;
            if (fadePosition >= 1.0f) {
                fadePosition = 0.0f;
                transitionState = 0;
            }
        }
        line[static_cast<std::size_t>(writePosition)] = written;
        writePosition = writePosition + 1 == length ? 0 : writePosition + 1;
    }
    clearIfOverflowed();
}

// An input gain far past any the knob gives overflows the line (delaylevel::lineOverflowed), and so
// does a feedback above 1 given to the core itself, which takes it as it comes: its loop then grows
// without bound, and this clear is the mend for that too (the wrappers hold the feedback to 1).
// Checked once per block on the newest sample and on the wet low-passes, whose state every echo
// read passes through (and keeps, once it is no number); the unit's output guard has already
// made the block's samples that are no number 0.
void Mono::clearIfOverflowed() {
    const int newest = writePosition == 0 ? static_cast<int>(line.size()) - 1 : writePosition - 1;
    if (!delaylevel::lineOverflowed(std::fabs(line[static_cast<std::size_t>(newest)]) + std::fabs(lpfA.getState()) +
                                    std::fabs(lpfB.getState()))) {
        return;
    }
    std::fill(line.begin(), line.end(), 0.0f);
    lpfA.reset();
    lpfB.reset();
    lastRead = 0.0f;
}

void Mono::setDelayTime(float seconds, bool immediate) {
    bool exceeded = false;
    const float samples = delaytime::toSamplesAboveZero(seconds, sampleRate, maxDelaySamples, &exceeded);
    if (exceeded) {
        VLX_LOG_ERROR("newDelayTime<=maxDlyTime");
    }
    delay.setTarget(samples, immediate);
}

float Mono::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

float Mono::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

// Taken as it comes, past 1 too; a NaN or an infinity is ignored: in the feedback's smoother it
// would stay for good, and the line, cleared of it every block, would play no echo (or no number)
// whatever feedback came after.
void Mono::setFeedback(float factor, bool immediate) {
    if (std::isfinite(factor)) {
        feedback.setTarget(factor, immediate);
    }
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain): in the gain's
// smoother it would stay for good, and every later block would play no number whatever gain came
// after.
void Mono::setInputGain(float factor, bool immediate) {
    if (delaylevel::isLineInputGain(factor)) {
        inputGain.setTarget(factor, immediate);
    }
}

void Mono::setCutoff(float hz) {
    lpfA.setFreqFast(hz);
    lpfB.setFreqFast(hz);
}

void Mono::setDelayTimeSeamless(float seconds) {
    // Clamped (and logged) by setDelayTime when the fade-out ends and it is applied.
    pendingDelay = seconds;
    fadePosition = 0.0f;
    clearPosition = 0;
    transitionState = 1;
}

void Mono::reset() {
    lpfA.reset();
    lpfB.reset();
    for (SmoothedValue* s : {&delay, &wetGain, &dryGain, &feedback, &inputGain}) {
        s->setImmediate(s->getTarget());
    }
    std::fill(line.begin(), line.end(), 0.0f);
    lastRead = 0.0f;
}

float Mono::getDelayTime() const {
    return delay.getCurrent() / sampleRate;
}

float Mono::getDryLevel() const {
    return delaylevel::db(dryGain);
}

float Mono::getWetLevel() const {
    return delaylevel::db(wetGain);
}

bool Mono::isLineSilent() const {
    return std::all_of(line.begin(), line.end(), [](float x) { return x == 0.0f; });
}
