#include "delay/MultiplyDelay/MultiplyDelay.h"
#include "delay/MultiplyDelay/MultiplyDelayMono.h"

#include <algorithm>
#include <cstddef>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

namespace {

// Seconds to samples of the 8·fs line. The line is built for 2 s at 8·fs (and the modulation's
// excursion): a time is held to 0.005..2 s, the times the units' tempo objects pass on, so that no
// caller reads past the line's buffer nor makes a sample count of an infinity (a NaN gives 0.005 s).
float lineSamples(float seconds, float sampleRate) {
    return delaytime::clampTo(seconds, 0.005f, 2.0f) * sampleRate * static_cast<float>(multiply::kMaxFactor);
}

// Line A's input in "Series" and "PingPong": the input mean plus the feedback, summed in double
// precision and rounded once.
float meanPlusFeedback(float xL, float xR, float g, float f) {
    return static_cast<float>(0.5 * static_cast<double>(xL) + 0.5 * static_cast<double>(xR) +
                              static_cast<double>(g) * static_cast<double>(f));
}

} // namespace

MultiplyDelay::MultiplyDelay(int blockSize, float sampleRate)
    : blockSize(blockSize > 0 ? blockSize : 0), sampleRate(sampleRate), controls(blockSize, sampleRate),
      a(blockSize, sampleRate), b(blockSize, sampleRate),
      aLeft(1.0f, SmoothedValue::kDefaultCutoffHz, multiply::blockRate(sampleRate, blockSize)),
      aRight(multiply::blockRate(sampleRate, blockSize)), bLeft(multiply::blockRate(sampleRate, blockSize)),
      bRight(1.0f, SmoothedValue::kDefaultCutoffHz, multiply::blockRate(sampleRate, blockSize)) {
    aLeft.setTarget(1.0f);
    bRight.setTarget(1.0f);
}

void MultiplyDelay::process(float* inL, float* inR, float* outL, float* outR) {
    controls.advance();
    controls.apply(a);
    controls.apply(b);
    const int path = controls.getPath();
    multiply::Channel::begin(a, inL, &b, inR, path);
    const float g = controls.feedbackGain;
    // "Prime" feeds both lines the sum of both: past 0.5 either way the loop gain would pass 1 and
    // the echoes grow without end, so the shared feedback is held at +-0.5.
    const float shared = std::clamp(g, -0.5f, 0.5f);
    const int steps = blockSize * multiply::factorOf(path);
    for (int i = 0; i < steps; ++i) {
        const float xL = a.inputAt(i);
        const float xR = b.inputAt(i);
        const float fA = a.feedbackAt(i);
        const float fB = b.feedbackAt(i);
        switch (stereoMode) {
        case 1:
            a.step(xL + shared * (fA + fB), i);
            b.step(xR + shared * (fA + fB), i);
            break;
        case 2:
            a.step(xL + g * fB, i);
            b.step(xR + g * fA, i);
            break;
        case 3: {
            const float yA = a.step(meanPlusFeedback(xL, xR, g, fA), i);
            b.step(yA + g * fB, i);
            break;
        }
        case 4:
            a.step(meanPlusFeedback(xL, xR, g, fB), i);
            b.step(g * fA, i);
            break;
        default:
            a.step(xL + g * fA, i);
            b.step(xR + g * fB, i);
            break;
        }
    }
    multiply::Channel::end(a, &b);
    const float al = aLeft.process();
    const float ar = aRight.process();
    const float bl = bLeft.process();
    const float br = bRight.process();
    const float* wa = a.filteredWet();
    const float* wb = b.filteredWet();
    for (int j = 0; j < blockSize; ++j) {
        const float dryL = inL[j];
        const float dryR = inR[j];
        outL[j] = (bl * wb[j] + al * wa[j]) * controls.wet + controls.dry * dryL;
        outR[j] = (br * wb[j] + ar * wa[j]) * controls.wet + controls.dry * dryR;
    }
}

void MultiplyDelay::setDelayTimeLeft(float seconds, bool immediate) {
    a.line.setDelay(lineSamples(seconds, sampleRate), immediate);
}

void MultiplyDelay::setDelayTimeRight(float seconds, bool immediate) {
    b.line.setDelay(lineSamples(seconds, sampleRate), immediate);
}

void MultiplyDelay::setModType(int shape) {
    a.line.setModShape(shape);
    b.line.setModShape(shape);
}

void MultiplyDelay::setHold(int value) {
    hold = value;
    a.line.setHold(value);
    b.line.setHold(value);
}

void MultiplyDelay::setPanA(float pan, bool immediate) {
    const float x = delaytime::clampUnit(pan);
    aLeft.setTarget(1.0f - x, immediate);
    aRight.setTarget(x, immediate);
}

void MultiplyDelay::setPanB(float pan, bool immediate) {
    const float x = delaytime::clampUnit(pan);
    bLeft.setTarget(1.0f - x, immediate);
    bRight.setTarget(x, immediate);
}

MultiplyDelayMono::MultiplyDelayMono(int blockSize, float sampleRate)
    : blockSize(blockSize > 0 ? blockSize : 0), sampleRate(sampleRate),
      input(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f), controls(blockSize, sampleRate),
      line(blockSize, sampleRate) {}

void MultiplyDelayMono::process(const float* first, const float* last, float* out) {
    const std::ptrdiff_t count = std::min<std::ptrdiff_t>(last - first, blockSize);
    const std::ptrdiff_t n = count > 0 ? count : 0;
    if (first != input.data()) {
        std::copy(first, first + n, input.begin());
    }
    std::fill(input.begin() + n, input.end(), 0.0f);
    controls.advance();
    controls.apply(line);
    const int path = controls.getPath();
    multiply::Channel::begin(line, input.data(), nullptr, nullptr, path);
    const float g = controls.feedbackGain;
    const int steps = blockSize * multiply::factorOf(path);
    for (int i = 0; i < steps; ++i) {
        line.step(line.inputAt(i) + g * line.feedbackAt(i), i);
    }
    multiply::Channel::end(line, nullptr);
    const float* w = line.filteredWet();
    for (std::ptrdiff_t j = 0; j < n; ++j) {
        out[j] = controls.dry * input[static_cast<std::size_t>(j)] + controls.wet * w[j];
    }
}

void MultiplyDelayMono::setDelayTime(float seconds, bool immediate) {
    line.line.setDelay(lineSamples(seconds, sampleRate), immediate);
}

void MultiplyDelayMono::setHold(int value) {
    hold = value;
    line.line.setHold(value);
}
