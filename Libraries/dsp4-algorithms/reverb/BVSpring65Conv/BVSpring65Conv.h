#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/AmpReverbTank.h"
#include "dsp4-math/OnePoleLpf.h"

class BVReverbConvolver;

// The combo amps' spring reverb as an effect of its own, with one knob (Reverb):
//
//   dry   (left + right) / 2
//   wet   the amp spring tank (AmpReverbTank) over the dry sum, x 39.81 (+32 dB), one-pole
//         low-pass at 5 kHz
//   out   dry + wet, the same signal on both outputs
//
// Reverb is the tank's return level (0..1 through the "t20" taper, gliding unless set with the
// flag). The dry sum passes at unity whatever the knob. Without an engine the tank gives silence
// and the output is the dry sum. One owner thread; the constructor allocates, process allocates,
// locks and logs nothing.
class BVSpring65Conv {
public:
    BVSpring65Conv(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver);

    // blockSize samples per buffer; an output may be its side's input.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setReverb(float knob, bool immediate) { tank_.setLevel(knob, immediate); }

    static const char* impulseResponseName() { return AmpReverbTank::impulseResponseName(); }

private:
    std::int32_t blockSize_;
    [[maybe_unused]] float sampleRate_;
    std::vector<float> dry_;
    std::vector<float> wet_;
    OnePoleLpf outputLowPass_;
    AmpReverbTank tank_;
};
