#pragma once

#include <cmath>

#include "dsp4-math/SVLpf.h"
#include "dsp4-math/XFadeDelay.h"

// What each channel of the hold delays runs: what enters the line (input plus feedback of the last
// line output) passes a state-variable low-pass and, in quality mode, a 12-bit quantiser; the line
// is an XFadeDelay of up to 2 s with 0.5 s cross-fades, a 0.1 s glide and no modulation. The
// delays hold these parts as their own members; the functions here build and step them.
namespace holddelay {

// The line of one channel, its modulation set to none.
XFadeDelay makeLine(int blockSize, float sampleRate);
// The low-pass ahead of the line, open at 20 kHz.
SVLpf makeLowPass(float sampleRate);
// fastPow2(11.999971) = 4095.96875: 4096 steps a unit. The exact 2^11.999971 would be 4095.9177;
// the quantiser is the delay's, which forms its scale through fastPow2, so the fast power's
// 4095.96875 holds.
float quantScale();

// A feedback is taken as it comes, a NaN as 0 (it would stay in the feedback smoother for good).
inline float feedbackOf(float value) {
    return std::isnan(value) ? 0.0f : value;
}

// Whether a feedback is taken at all: an infinite one is refused and the last kept. In the
// feedback smoother it would stay for good (a one-pole step from an infinite state never comes
// back), so the line would run away and be cleared every block, its echoes gone whatever feedback
// came after. A finite feedback past 1 recovers once set back, and is taken.
inline bool isTakenFeedback(float value) {
    return !std::isinf(value);
}

// Once a block, after the block's samples: a feedback past 1 either way makes the echoes grow
// until they are no number. Where the last line output is no finite number, the channel's line,
// low-pass and last output are cleared, so that the channel sounds again from silence (the
// unit mutes the block's samples that are no number). This recovery is a mend of that runaway,
// which the feedback taken as it comes allows; the feedback itself is not held.
inline void recoverIfOverflowed(float& lastOutput, SVLpf& lowPass, XFadeDelay& line) {
    if (!std::isfinite(lastOutput)) {
        lastOutput = 0.0f;
        lowPass.reset();
        line.clearSamples();
    }
}

// One sample of one channel: returns the line's output, which is also kept in lastOutput.
inline float step(float x, float feedback, bool quality, float scale, float& lastOutput, SVLpf& lowPass,
                  XFadeDelay& line) {
    const float v = feedback * lastOutput + x;
    float u = 0.0f;
    lowPass.process(&v, &v + 1, &u);
    if (quality) {
        u = std::floor(scale * u) / scale;
    }
    line.setFeedback(feedback);
    lastOutput = line.process(u);
    return lastOutput;
}

} // namespace holddelay
