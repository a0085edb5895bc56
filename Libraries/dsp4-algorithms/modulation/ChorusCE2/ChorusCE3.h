#pragma once

#include <vector>

#include "modulation/ChorusCE2/ChorusCECore.h"

// The bucket-brigade chorus with two outputs (ChorusCECore tells the circuit): in the mono
// routing left = dry + wet and right = dry - wet; in the stereo routing left = the effect alone
// lifted by 1.9952 (+6 dB) and right = the dry path alone; each de-emphasised and decimated by
// its own resampler.
class ChorusCE3 : public ChorusCECore<ChorusCE3> {
public:
    ChorusCE3(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

private:
    friend class ChorusCECore<ChorusCE3>;

    // After the line: the shelf, the post-delay band limit, the routing's mix and both
    // de-emphases in one pass beside the two down filters.
    template <bool Stereo> void outputs(float* second);

    int blockSize;
    [[maybe_unused]] float sampleRate; // fs; the chorus runs at twice it
    std::vector<float> workBuffer; // the mono sum of the two inputs, N samples
    int oversamplingFactor = 2;
    int oversamplingFilter = 12; // the resampler's filter choice
    int oversampledSize;
    UpDownSampler resampler;       // the left output's
    UpDownSampler secondResampler; // the right output's
    std::vector<float> wet;
    std::vector<float> auxiliary;
    std::vector<float> dry;
    LfoTriangle lfo;
    std::vector<float> clockBuffer;

public:
    // The routing, written by the unit (the pedal has no setter for it) on the thread that owns
    // it; read at the start of every block, with no smoothing.
    bool stereoMode = false;

private:
    SmoothedValue rate;
    SmoothedValue depth;
    BbdLine line;
    SVHighShelf shelf;
    ChorusCEPreEmphasis preEmphasis;
    ChorusCEPreDelayFilter preDelayFilter;
    ChorusCEPostDelayFilter postDelayFilter;
    ChorusCEDeEmphasis firstDeEmphasis;
    ChorusCEDeEmphasis secondDeEmphasis;
};
