/*
 * Adapts the inherited pitch shifter to cents and stereo blocks, running its per-sample process
 * once for each frame.
 */
#include "pitch/ChromaticPitch/ChromaticPitchShifter.h"

ChromaticPitchShifter::ChromaticPitchShifter(int blockSize, float sampleRate, float maxDelaySeconds)
    : DiatonicPitchShifter(blockSize, sampleRate, maxDelaySeconds) {
    setMode(1);
}

// Dividing by 100 keeps fractions of a semitone: 150 cents gives 1.5.
void ChromaticPitchShifter::setPitch(float cents, bool /*immediate*/) {
    // The ratio always glides through the shifter's 5 Hz smoother.
    setChromaticPitchInterval(cents / 100.0f);
}

void ChromaticPitchShifter::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int blockSize = getBlockSize();
    for (int i = 0; i < blockSize; ++i) {
        // Both inputs are read before either output is written, so in-place buffers work.
        const float a = (inL[i] + inR[i]) * 0.5f;
        const float s = process(a, a);
        float dry = 0.0f;
        float wet = 0.0f;
        // Stepped once per sample, so mix changes spread across the block.
        mixGains(stepMixSmoother(), dry, wet);
        const float y = s * wet + a * dry;
        outL[i] = y;
        outR[i] = y;
    }
}
