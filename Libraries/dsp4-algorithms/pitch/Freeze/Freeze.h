#pragma once

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/SmoothedValue.h"

// Sound freeze: the filter-bank engine tracks the level and frequency of every band of the
// input (bands on the ERB scale up to 5 kHz); a freeze makes every band hold what it has at that
// moment, with each band within 3 % of a stronger one taking that one's frequency, and the
// output is the sum of the held bands, so the captured sound sustains. "Freeze" 0 or 1 captures
// whenever it changes; 2 clears (silence). Before the first capture the held sum is silent.
//
// The unit mixes itself per sample (dry and wet smoothers, 3.2 ms, not limited). The engine is
// allocated by the constructor (a control thread); one owner thread afterwards, and process and
// the smoother steps allocate, lock and log nothing.
class Freeze {
public:
    Freeze(int blockSize, float sampleRate, int bandsPerStep);

    void setFreeze(int value);
    void setDry(float level, bool immediate);
    void setWet(float level, bool immediate);

    // The held sum for one input sample. The engine's own names: processFreeze is its held sum,
    // clearHeld clears every held level and update(true) captures with frequency locking.
    float process(float x) { return bank.processFreeze(x); }
    float stepDrySmoother() { return dry.process(); }
    float stepWetSmoother() { return wet.process(); }

    const ComplexFilterBank& getBank() const { return bank; }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    int blockSize;
    float sampleRate;
    SmoothedValue dry;
    SmoothedValue wet;
    float bandsPerStep;
    ComplexFilterBank bank;
    int lastFreeze = 0;
};
