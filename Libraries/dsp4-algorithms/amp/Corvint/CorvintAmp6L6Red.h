#pragma once

#include <vector>

#include "amp/common/CorvintChannel.h"

// The Red channel of a three-channel 6L6 combo: the Red preamp, the shared power amp, times 0.0186.
// A plain class over its own members; the work it shares with the other channels is in
// CorvintChannel.h.
class CorvintAmp6L6Red {
public:
    CorvintAmp6L6Red(int blockSize, float sampleRate);

    // One block of blockSize samples per buffer; both outputs carry the same samples.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setGain(float value, bool immediate);
    void setLow(float value, bool immediate);
    void setMid(float value, bool immediate);
    void setHigh(float value, bool immediate);
    void setVolume(float value, bool immediate);
    void setPresence(float value, bool immediate);
    void setResonance(float value, bool immediate);
    // The preamp and the power amp; the Volume pot starts again from 0, every knob keeps its target.
    void reset();

    static constexpr float kOutputGain = 0.0186f;
    static constexpr const char* kTag = "CorvintAmp6L6Red";

private:
    int blockSize_;
    float sampleRate_;
    std::vector<float> buffer_;
    CorvintRedPreamp preamp_;
    CorvintPowerAmp powerAmp_;
};
