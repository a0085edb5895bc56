#pragma once

#include <cstdint>

#include "dsp4-math/SmoothedValue.h"
#include "filter/HighPass/HighPass.h"
#include "filter/LowPass/LowPass.h"

// The stereo low-cut plus high-cut effect ("Low/High Cut Filter"): per channel a HighPass then a
// LowPass on their mono chains (6 to 48 dB/octave each, by order 0 to 4), each with its own bypass.
// The two cutoffs glide with 10 ms time constants in block steps; a changed order or bypass takes
// effect at the next sample. A NaN cutoff acts as 0 (the chains hold 20 Hz at least); an infinite
// one is refused. One owner thread; process allocates, locks and logs nothing.
class HighLowPass {
public:
    HighLowPass(std::int32_t blockSize, float sampleRate);

    void setHpfFc(float hz, bool immediate);
    void setLpfFc(float hz, bool immediate);
    // setOrder(order, not immediate) on both filters of that kind.
    void setHpfOrder(std::int32_t order);
    void setLpfOrder(std::int32_t order);
    void setHpfBypass(bool bypass) { hpfBypass = bypass; }
    void setLpfBypass(bool bypass) { lpfBypass = bypass; }

    // blockSize samples a channel; an output may equal its input.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight);

    float getHpfFcTarget() const { return hpfCutoffSmoother.getTarget(); }
    float getLpfFcTarget() const { return lpfCutoffSmoother.getTarget(); }
    bool getHpfBypass() const { return hpfBypass; }
    bool getLpfBypass() const { return lpfBypass; }
    float getSampleRate() const { return sampleRate; }
    const HighPass& getHighPass(int channel) const { return channel == 0 ? highPassLeft : highPassRight; }
    const LowPass& getLowPass(int channel) const { return channel == 0 ? lowPassLeft : lowPassRight; }

private:
    std::int32_t blockSize;
    float sampleRate;
    SmoothedValue hpfCutoffSmoother;
    SmoothedValue lpfCutoffSmoother;
    HighPass highPassLeft;
    HighPass highPassRight;
    LowPass lowPassLeft;
    LowPass lowPassRight;
    bool hpfBypass = false;
    bool lpfBypass = false;
};
