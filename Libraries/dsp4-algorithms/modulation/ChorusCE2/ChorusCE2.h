#pragma once

#include <vector>

#include "modulation/ChorusCE2/ChorusCECore.h"

// The plain bucket-brigade chorus: the delayed path after its band limit added at equal weight
// to the dry path, then de-emphasised (ChorusCECore tells the circuit). Mono, in place on the
// unit's buffer.
class ChorusCE2 : public ChorusCECore<ChorusCE2> {
public:
    ChorusCE2(int blockSize, float sampleRate);

    // The blockSize samples of the work buffer (getMonoBuffer), in place.
    void process() { process(workBuffer.data()); }
    // blockSize samples in place: the form the units' in-place mono adapter calls, with the work
    // buffer it filled.
    void process(float* samples);
    float* getMonoBuffer() { return workBuffer.data(); }

private:
    friend class ChorusCECore<ChorusCE2>;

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
    BbdLine line;
    SVHighShelf shelf;
    ChorusCEPreEmphasis preEmphasis;
    ChorusCEPreDelayFilter preDelayFilter;
    ChorusCEPostDelayFilter postDelayFilter;
    ChorusCEDeEmphasis deEmphasis;
};
