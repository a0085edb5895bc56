#include "delay/Reverse/Reverse.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/DelayTime.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr TimeConstantSec kSmoothing{0.02f};

// Every position starts at the line's last element.
int lastIndex(const std::vector<float>& line) {
    return static_cast<int>(line.size()) - 1;
}

} // namespace

// The levels, feedback and input gain are stepped once per block at delaylevel::blockRate, which
// takes a block size below 1 as 1.
Reverse::Reverse(float initialDelaySec, float maxDelaySec, int blockSize, float sampleRate)
    : delay(0.0f, TimeConstantSec{0.08f}, sampleRate),
      wetGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      dryGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)), envelope(0.0f, 200.0f, sampleRate),
      feedback(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      inputGain(1.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)), sampleRate(sampleRate),
      line(static_cast<std::size_t>(2 * static_cast<int>(maxDelaySec * sampleRate) +
                                    static_cast<int>(kFadeSec * sampleRate)),
           0.0f),
      writePosition(lastIndex(line)), reversePosition(lastIndex(line)), forwardPosition(lastIndex(line)),
      segmentStart(lastIndex(line)), previousSegmentStart(lastIndex(line)), fadeStart(lastIndex(line)),
      maxDelaySamples(maxDelaySec * sampleRate), fadeLength(static_cast<int>(kFadeSec * sampleRate)) {
    bool exceeded = false;
    const float initial = delaytime::toSamples(initialDelaySec, sampleRate, maxDelaySamples, &exceeded);
    if (exceeded) {
        VLX_LOG_ERROR("sampleTime<=maxDlyTime");
    }
    delay.setTarget(initial);
    segmentLength = static_cast<int>(initial);
    segmentStart = wrap(writePosition - segmentLength);
    fadeStart = wrap(segmentStart + fadeLength);
    forwardPosition = segmentStart;
    previousSegmentStart = segmentStart;
    envelope.setTarget(1.0f);
}

int Reverse::wrap(int position) const {
    const int length = lineLength();
    if (position < 0) {
        return position + length;
    }
    return position >= length ? position - length : position;
}

void Reverse::process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                      float* outRight) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    const auto count = static_cast<int>(inLeftEnd - inLeft);
    const int length = lineLength();
    for (int i = 0; i < count; ++i) {
        const float a = kInputScale * inLeft[i];
        const float b = kInputScale * inRight[i];
        segmentLength = static_cast<int>(delay.process());

        const float r = line[static_cast<std::size_t>(reversePosition)];
        const float f = line[static_cast<std::size_t>(forwardPosition)];
        reversePosition = reversePosition == 0 ? length - 1 : reversePosition - 1;
        forwardPosition = forwardPosition + 1 == length ? 0 : forwardPosition + 1;

        if (reversePosition == segmentStart) {
            previousSegmentStart = segmentStart;
            segmentStart = wrap(writePosition - segmentLength);
            fadeStart = wrap(segmentStart + fadeLength);
            // The forward tap restarts one delay behind the cell this sample is about to write, and
            // is first read on the next sample, which writes one cell further on: after a restart
            // the feedback repeats land one delay and one sample apart (exactly one delay only in
            // the first segment, whose tap the constructor places). The order of these steps is
            // the echo's known timing and is kept over an exact one-delay spacing.
            forwardPosition = segmentStart;
            reversePosition = writePosition;
            envelope.setCurrent(0.0f);
            envelope.setTarget(1.0f);
        }
        if (reversePosition == fadeStart) {
            envelope.setCurrent(1.0f);
            envelope.setTarget(0.0f);
        }
        const float v = envelope.process() * r * wet;
        outLeft[i] = a * dry * (1.0f - chaseLeft) + v * chaseLeft;
        outRight[i] = b * dry * (1.0f - chaseRight) + v * chaseRight;

        line[static_cast<std::size_t>(writePosition)] = (a + b) * in + f * fb;
        writePosition = writePosition + 1 == length ? 0 : writePosition + 1;
    }
    clearIfOverflowed();
}

// An input gain far past any the knob gives, or a feedback past 1 (the forward repeats grow without
// bound), overflows the line (delaylevel::lineOverflowed).
// Checked once per block on the newest sample and on the two the next block reads first, forward
// and reversed (a charged stretch of the line is read on, sample after sample). The unit's output
// guard has already made the block's samples that are no number 0.
void Reverse::clearIfOverflowed() {
    const int length = lineLength();
    const int newest = writePosition == 0 ? length - 1 : writePosition - 1;
    if (!delaylevel::lineOverflowed(std::fabs(line[static_cast<std::size_t>(newest)]) +
                                    std::fabs(line[static_cast<std::size_t>(forwardPosition)]) +
                                    std::fabs(line[static_cast<std::size_t>(reversePosition)]))) {
        return;
    }
    std::fill(line.begin(), line.end(), 0.0f);
}

void Reverse::setDelayTime(float seconds, bool immediate) {
    bool exceeded = false;
    const float samples = delaytime::toSamples(seconds, sampleRate, maxDelaySamples, &exceeded);
    if (exceeded) {
        VLX_LOG_ERROR("newDelayTime greater than max");
    }
    delay.setTarget(samples, immediate);
}

float Reverse::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

float Reverse::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

// Taken as it comes, past 1 too; a NaN or an infinity is ignored: in the feedback's smoother it
// would stay for good, and the line, cleared of it every block, would play no echo (or no number)
// whatever feedback came after.
void Reverse::setFeedback(float factor) {
    if (std::isfinite(factor)) {
        feedback.setTarget(factor);
    }
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain): in the gain's
// smoother it would stay for good, and every later block would play no number whatever gain came
// after.
void Reverse::setInputGain(float factor, bool immediate) {
    if (delaylevel::isLineInputGain(factor)) {
        inputGain.setTarget(factor, immediate);
    }
}

void Reverse::setChase(float x) {
    chaseRight = x;
    chaseLeft = 1.0f - x;
}

void Reverse::reset() {
    for (SmoothedValue* s : {&delay, &wetGain, &dryGain, &envelope, &feedback, &inputGain}) {
        s->setImmediate(s->getTarget());
    }
    std::fill(line.begin(), line.end(), 0.0f);
}

float Reverse::getDryLevel() const {
    return delaylevel::db(dryGain);
}

float Reverse::getWetLevel() const {
    return delaylevel::db(wetGain);
}
