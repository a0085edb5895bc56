#pragma once

#include <algorithm>
#include <vector>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "modulation/Phaser4Stage/Phaser4StageCore.h"

// Four-stage phaser with one control, the rate (0.1..10 Hz): the sweep depth follows it, from
// 0.2 at the slow end to 0.1 at the fastest rate, through the "t30" taper of the rate's
// position. Four modelled phase-shift stages resting at 375, 350, 342 and 335 Hz, the fourth
// stage's output fed back into the second with 0.35, the chain added to the dry input.
//
// The rate glides once per block (5 Hz) unless set immediately; it is taken as it comes (a
// non-finite rate keeps the last, as it would stay in its smoother for good), and one outside the
// range logs "invalid knob value" each block and sweeps at the fastest rate's depth. Mono; built
// for one block size and sample rate; one owner thread; process allocates and locks nothing, and
// logs only that record.
class PhaserP90 : public Phaser4StageCore {
public:
    PhaserP90(int blockSize, float sampleRate);

    // One block of the construction block size into out (in place allowed).
    void process(const float* input, float* out);
    void setRate(float hz, bool immediate);
    void setRateFromPeriod(float periodMs);
    // 0..1 (a value outside is logged and taken as 0): depth 0.18 x value + 0.1.
    void setDepthKnob(float value);
    // The per-block head of process: the rate step and the depth it gives.
    void updateModulation();
    void reset();

    float* getInputBuffer() { return input.data(); }
    // The block size it was built for: the samples of the input buffer the owner fills.
    int getBlockSize() const { return blockSize; }
    float getRate() const { return rate; }
    float getMinRate() const { return minRate; }
    float getRateRange() const { return rateRange; }
    float getMinDepth() const { return minDepth; }
    float getDepthRange() const { return depthRange; }
    const SmoothedValue& getRateSmoother() const { return rateSmoother; }

private:
    int blockSize;
    std::vector<float> input;
    // Copied from the settings record at construction: 9.9, 0.1, 0.18 and 0.1.
    float rateRange;
    float minRate;
    float depthRange;
    float minDepth;
    float rate = 0.33f;
    SmoothedValue rateSmoother;
    StandardTaper taper;
};
