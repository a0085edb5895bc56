#include "delay/MultiplyDelay/MultiplyDelay.h"
#include "delay/MultiplyDelay/MultiplyDelayMono.h"

#include <algorithm>
#include <cstddef>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

MultiplyDelay::MultiplyDelay(int blockSize, float sampleRate)
    : Core<2>(blockSize, sampleRate), aLeft(multiply::blockRate(sampleRate, blockSize)),
      aRight(multiply::blockRate(sampleRate, blockSize)), bLeft(multiply::blockRate(sampleRate, blockSize)),
      bRight(multiply::blockRate(sampleRate, blockSize)) {}

void MultiplyDelay::process(float* inL, float* inR, float* outL, float* outR) {
    const Gains gains = advance();
    multiply::Channel& a = channels[0];
    multiply::Channel& b = channels[1];
    XFadeDelay& lineA = lines[0];
    XFadeDelay& lineB = lines[1];
    takeResamplerStates();
    multiply::Channel::begin(a, inL, &b, inR, path);
    const float g = gains.feedback;
    // "Prime" feeds both lines the sum of both: past 0.5 either way the loop gain would pass 1 and
    // the echoes grow without end, so the shared feedback is held at +-0.5, a mend of the routing's
    // own law (x + g (fA + fB) with g up to 1). 0.5 is where the fault begins: the sum goes round
    // at 2g, and on the base-rate path ("X8", no converters in the loop) at exactly that, so there
    // the held repeats keep one level for good; the converters of the faster paths lose a little
    // each pass.
    const float shared = std::clamp(g, -0.5f, 0.5f);
    const int steps = blockSize * multiply::factorOf(path);
    for (int i = 0; i < steps; ++i) {
        const float xL = a.inputAt(i);
        const float xR = b.inputAt(i);
        const float fA = a.feedbackAt(i);
        const float fB = b.feedbackAt(i);
        switch (stereoMode[0]) {
        case 1:
            a.step(lineA, xL + shared * (fA + fB), i);
            b.step(lineB, xR + shared * (fA + fB), i);
            break;
        case 2:
            a.step(lineA, xL + g * fB, i);
            b.step(lineB, xR + g * fA, i);
            break;
        case 3: {
            const float yA = a.step(lineA, multiply::meanPlusFeedback(xL, xR, g, fA), i);
            b.step(lineB, yA + g * fB, i);
            break;
        }
        case 4:
            a.step(lineA, multiply::meanPlusFeedback(xL, xR, g, fB), i);
            b.step(lineB, g * fA, i);
            break;
        default:
            a.step(lineA, xL + g * fA, i);
            b.step(lineB, xR + g * fB, i);
            break;
        }
    }
    multiply::Channel::end(a, &b);
    returnResamplerStates();
    const float al = aLeft.process();
    const float ar = aRight.process();
    const float bl = bLeft.process();
    const float br = bRight.process();
    const float* wa = a.filteredWet(outputFilters[0]);
    const float* wb = b.filteredWet(outputFilters[1]);
    for (int j = 0; j < blockSize; ++j) {
        const float dryL = inL[j];
        const float dryR = inR[j];
        outL[j] = (bl * wb[j] + al * wa[j]) * gains.wet + gains.dry * dryL;
        outR[j] = (br * wb[j] + ar * wa[j]) * gains.wet + gains.dry * dryR;
    }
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
    : Core<1>(blockSize, sampleRate), input(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f) {}

void MultiplyDelayMono::process(const float* in, float* out) {
    if (in != input.data()) {
        std::copy(in, in + blockSize, input.begin());
    }
    const Gains gains = advance();
    multiply::Channel& channel = channels[0];
    takeResamplerStates();
    multiply::Channel::begin(channel, input.data(), nullptr, nullptr, path);
    const float g = gains.feedback;
    const int steps = blockSize * multiply::factorOf(path);
    for (int i = 0; i < steps; ++i) {
        channel.step(lines[0], channel.inputAt(i) + g * channel.feedbackAt(i), i);
    }
    multiply::Channel::end(channel, nullptr);
    returnResamplerStates();
    const float* w = channel.filteredWet(outputFilters[0]);
    for (int j = 0; j < blockSize; ++j) {
        out[j] = gains.dry * input[static_cast<std::size_t>(j)] + gains.wet * w[j];
    }
}
