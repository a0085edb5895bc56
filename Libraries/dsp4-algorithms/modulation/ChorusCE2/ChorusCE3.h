#pragma once

#include <vector>

#include "modulation/ChorusCE2/ChorusCECore.h"

// The bucket-brigade chorus with two outputs (ChorusCECore tells the circuit): in the mono
// routing left = dry + wet and right = dry - wet; in the stereo routing left = the effect alone
// lifted by 1.9952 (+6 dB) and right = the dry path alone; each de-emphasised and decimated by
// its own resampler.
class ChorusCE3 : public ChorusCECore {
public:
    ChorusCE3(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    // The routing, written by the unit (the pedal has no setter for it) on the thread that owns
    // it; read at the start of every block, with no smoothing.
    bool stereoMode = false;

private:
    // After the line: the shelf, the post-delay band limit, the routing's mix and both
    // de-emphases in one pass beside the two down filters.
    template <bool Stereo> void outputs(float* second);

    std::vector<float> auxiliary;
    UpDownSampler secondResampler;
    ChorusCEPostDelayFilter postDelayFilter;
    ChorusCEDeEmphasis firstDeEmphasis;
    ChorusCEDeEmphasis secondDeEmphasis;
};
