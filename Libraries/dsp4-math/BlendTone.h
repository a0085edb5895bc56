#pragma once

#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// One-knob tone blend of a low path (one-pole low-pass) and a high path (input minus a one-pole
// lag). With the knob k (smoothed, 20 ms):
//   out = (minA + (1 - k)·spanA)·low + (minB + k·spanB)·high, the low weight in double precision,
// so knob 0 weights the low path by maxA and the high path by minB, knob 1 by minA and maxB.
// Works on blocks of the size given at construction; the two path buffers are allocated there.
class BlendTone {
public:
    BlendTone(int blockSize, float sampleRate, float lpfHz, float hpfHz, float minA, float maxA, float minB,
              float maxB);

    // blockSize samples; out may equal in.
    void processBlock(const float* in, float* out) { processBlock(in, out, blockSize_); }
    // The first count samples of a block (at most blockSize), for an owner whose last block is short:
    // the path buffers hold one block, and the samples past count are neither read nor written.
    void processBlock(const float* in, float* out, int count);

    // Clears both filters; the knob jumps to its target.
    void reset();

    // k limited to [0, 1]; immediate jumps the smoother, otherwise it glides.
    void setKnob(float k, bool immediate);
    // A new corner at once, with the exact exponential coefficient; the filter state is kept.
    void setLpfFreq(float hz);
    void setHpfFreq(float hz);
    void setMinA(float v);
    void setMaxA(float v);
    void setMinB(float v);
    void setMaxB(float v);
    void recomputeSpanA() { spanA_ = maxA_ - minA_; }
    void recomputeSpanB() { spanB_ = maxB_ - minB_; }

    int getBlockSize() const { return blockSize_; }
    float getSampleRate() const { return sampleRate_; }
    const SmoothedValue& getKnobSmoother() const { return knob_; }

private:
    // A plain int, as the tone's own layout gives it; owners that spell their sizes std::int32_t
    // (GreenRussianBmp) hand over the same type.
    int blockSize_;
    float sampleRate_;
    OnePoleLpf lowPass_;
    OnePoleLag lag_;
    float lpfHz_;
    float hpfHz_;
    // Range A, the low path's gain at knob 1 and 0 and their span, then range B, the high path's
    // gain at knob 0 and 1 and their span.
    float minA_;
    float maxA_;
    float spanA_;
    float minB_;
    float maxB_;
    float spanB_;
    std::vector<float> low_;
    std::vector<float> high_;
    SmoothedValue knob_;
};
