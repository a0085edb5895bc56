#pragma once

#include "amp/Ubershall/Uberschall.h"

// The Uberschall without its output EQ (it has none), scaled by 4/33 (0.121212125, its nearest
// float) instead of 0.08446215.
class UberschallKV : public UberschallAmp<UberschallKVPowerSupply, UberschallKV> {
public:
    UberschallKV(int blockSize, float sampleRate, float fullScale);
    // [first, last) of the block size into out; out may be first.
    void process(const float* first, const float* last, float* out);
    // One block of blockSize samples from input into output: the units' block call.
    void process(const float* input, float* output) { process(input, input + blockSize(), output); }

    static constexpr float kOutputScale = 0.121212125f;

private:
    friend class UberschallAmp<UberschallKVPowerSupply, UberschallKV>;

    // As the Uberschall's, after the power amp: it has no voicing.
    SmoothedValue master_;
    std::vector<float> work_;
    std::vector<float> input_;
    float inputGain_;
};
