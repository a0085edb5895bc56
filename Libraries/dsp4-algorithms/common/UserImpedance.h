#pragma once

#include "common/SICBVSBase.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SmoothedValue.h"

// The speaker-impedance model whose shape the user sets: a low resonance (frequency, gain, Q), a
// cabinet resonance (gain only, two narrow bells at 250 Hz and 350 Hz, the second at half the
// gain) and a high resonance (frequency, gain, Q), each a state-variable bell.
//
// Every value glides toward its target with a 0.01 s time constant, stepped once per block
// before the samples; the cabinet resonance is stepped twice per block (once per cabinet bell),
// so it glides twice as fast. The setters clamp silently into their ranges; with `init` the value
// jumps and the next block uses it in full.
//
// Life: construct with the block size and sample rate, then set and process blocks; the filters
// keep their states across blocks and across periods in which the model is not run. One thread
// sets and processes; `process` allocates, locks, logs and throws nothing.
class UserImpedance final : public SICBVSBase {
public:
    UserImpedance(int blockSize, float sampleRate);

    void setLowFreq(float hz, bool init);           // 20..500 Hz
    void setLowFreqResonance(float db, bool init);  // 0..12 dB
    void setLowFreqQ(float q, bool init);           // 0.1..10
    void setCabinetResonance(float db, bool init);  // 0..12 dB
    void setHighFreq(float hz, bool init);          // 1000..20,000 Hz
    void setHighFreqResonance(float db, bool init); // 0..12 dB
    void setHighFreqQ(float q, bool init);          // 0.1..10

    // The targets.
    float getLowFreq() const { return lowFreq.getTarget(); }
    float getLowFreqResonance() const { return lowFreqResonance.getTarget(); }
    float getLowFreqQ() const { return lowFreqQ.getTarget(); }
    float getCabinetResonance() const { return cabinetResonance.getTarget(); }
    float getHighFreq() const { return highFreq.getTarget(); }
    float getHighFreqResonance() const { return highFreqResonance.getTarget(); }
    float getHighFreqQ() const { return highFreqQ.getTarget(); }

    // One block; `out` may equal `in`.
    void process(const float* in, float* out) override;

private:
    int blockSize;
    SmoothedValue lowFreq;
    SmoothedValue lowFreqResonance;
    SmoothedValue lowFreqQ;
    SmoothedValue cabinetResonance;
    SmoothedValue highFreq;
    SmoothedValue highFreqResonance;
    SmoothedValue highFreqQ;
    SVBell lowBell;
    SVBell cabinetBell1;
    SVBell cabinetBell2;
    SVBell highBell;
};
