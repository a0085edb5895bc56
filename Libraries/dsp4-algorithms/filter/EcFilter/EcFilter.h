#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// Envelope filter: a level detector on a copy of the input emphasised around 800 Hz (+30 dB peak,
// then 30 dB down, so 800 Hz is at unity) drives the frequency coefficient of a Chamberlin
// state-variable filter across one of four sweeps (up 40 to 800 Hz, down 800 to 40 Hz, up 200 to
// 2000 Hz, down 1500 to 200 Hz) as the playing level rises, reaching 90 % of the sweep when the
// envelope reaches the threshold. The filter runs on the emphasised signal; the level blends its
// low-pass, band-pass or high-pass output with the dry input.
//
// Out-of-range knobs, modes and types are reported and corrected; a NaN knob acts as 0. Until the
// level is set the output is the dry input. One owner thread; processSample and process allocate,
// lock and log nothing.
class EcFilter {
public:
    EcFilter(std::int32_t blockSize, float sampleRate);

    // 0..3 as above; another mode is reported and acts as 0.
    void setMode(std::int32_t mode);
    // 0 low-pass, 1 band-pass, 2 high-pass; another type is reported and acts as 0.
    void setType(std::int32_t type);
    // Knobs 0..1, clamped with a warning; immediate sets the smoother's state too.
    void setThreshold(float knob, bool immediate);
    void setDampingCoef(float knob, bool immediate);
    void setLevel(float knob, bool immediate);

    float processSample(float x);
    // processSample over [first, last) into out; out may be first. The unit's block call: the
    // unit mixes its inputs into the block buffer and runs this over it.
    void process(const float* first, const float* last, float* out);
    // Clears every filter and follower; the smoothers jump to their targets.
    void reset();

    // The unit writes one block of its mono mix here.
    float* getInputBuffer() { return blockBuffer.data(); }
    std::int32_t getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    float getEnvelope() const { return envelope; }
    float getSweepSpan() const { return sweepSpan; }
    float getSweepOffset() const { return sweepOffset; }
    std::int32_t getType() const { return filterType; }
    // The filter's frequency coefficient and damping of the last sample.
    float getFrequencyCoefficient() const { return filter.getFreqCoefficient(); }
    float getDamping() const { return filter.getDamping(); }

private:
    std::int32_t blockSize;
    float sampleRate;
    BqPeak emphasis;
    OnePoleLpf rectifierLowPass;
    OnePoleLpf riseFollower;
    OnePoleLpf fallFollower;
    ChamberlinSvf filter;
    SmoothedValue levelSmoother;
    SmoothedValue dampingSmoother;
    SmoothedValue thresholdSmoother;
    float envelope = 0.0f;
    float sweepSpan = 0.14906f;
    float sweepOffset = 0.007854f;
    std::int32_t filterType = 0;
    std::vector<float> blockBuffer;
};
