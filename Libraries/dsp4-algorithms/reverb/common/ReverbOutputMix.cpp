/*
 * Blends each side's dry and reverb signals with a smoothed gain pair whose state lasts between
 * mix calls, so a glide started by set carries on across blocks.
 */
#include "reverb/common/ReverbOutputMix.h"

ReverbOutputMix::ReverbOutputMix(float dryLeft, float wetLeft, float dryRight, float wetRight, float timeSec,
                                 float sampleRate) {
    left_.setImmediate(dryLeft, wetLeft);
    right_.setImmediate(dryRight, wetRight);
    left_.setTime(timeSec, sampleRate);
    right_.setTime(timeSec, sampleRate);
}

// Any left/right difference given at construction ends here, as both sides get the same pair.
void ReverbOutputMix::set(float dry, float wet, bool immediate) {
    if (immediate) {
        left_.setImmediate(dry, wet);
        right_.setImmediate(dry, wet);
    } else {
        left_.setTargets(dry, wet);
        right_.setTargets(dry, wet);
    }
}

void ReverbOutputMix::mix(const float* dryL, const float* dryR, const float* wetL, const float* wetR, float* outL,
                          float* outR, int count) {
    for (int i = 0; i < count; ++i) {
        left_.advance();
        right_.advance();
        // Both sums are taken before either store, so writing outL[i] cannot alter this step's
        // right input.
        const float l = left_.getA() * dryL[i] + left_.getB() * wetL[i];
        const float r = right_.getA() * dryR[i] + right_.getB() * wetR[i];
        outL[i] = l;
        outR[i] = r;
    }
}
