#pragma once

#include <vector>

#include "dsp4-math/StandardTaper.h"
#include "modulation/ChorusCE2/ChorusCECore.h"

// The bucket-brigade chorus with an effect level: the delayed path's band limit follows the
// level ("t15r" of the knob 0..1, limited, NaN taken as 0), about 16 dB lower in mid band at 0
// (ChorusCECore tells the circuit). Mono, in place on the unit's buffer.
class ChorusCE2B : public ChorusCECore<ChorusCE2B> {
public:
    ChorusCE2B(int blockSize, float sampleRate);

    // The blockSize samples of the work buffer (getMonoBuffer), in place.
    void process() { process(workBuffer.data()); }
    // blockSize samples in place: the form the units' in-place mono adapter calls, with the work
    // buffer it filled.
    void process(float* samples);
    void setEffectLevel(float knob, bool immediate);
    float* getMonoBuffer() { return workBuffer.data(); }
    // The level the band limit follows now (0.5 as built, then the taper's value as it glides).
    float getEffectLevel() const { return levelFilter.getLevel(); }

private:
    friend class ChorusCECore<ChorusCE2B>;

    int blockSize;
    [[maybe_unused]] float sampleRate; // fs; the chorus runs at twice it
    std::vector<float> workBuffer; // the unit's mono input, N samples; the chorus leaves its output there
    int oversamplingFactor = 2;
    int oversamplingFilter = 12; // the resampler's filter choice
    int oversampledSize;
    UpDownSampler resampler;
    std::vector<float> wet;
    std::vector<float> dry;
    LfoTriangle lfo;
    std::vector<float> clockBuffer;
    SmoothedValue rate;
    SmoothedValue depth;
    StandardTaper levelTaper; // "t15r", for the effect level
    BbdLine line;
    SVHighShelf shelf;
    ChorusCEPreEmphasis preEmphasis;
    ChorusCEPreDelayFilter preDelayFilter;
    ChorusCE2BLevelFilter levelFilter; // the post-delay band limit, following the effect level
    ChorusCEDeEmphasis deEmphasis;
};
