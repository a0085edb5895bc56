#pragma once

#include <vector>

#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"

// The clean reference amp: the stereo input's mean, an input scale of level / 4.2426, a linear
// gain glided per sample (10 ms time constant, starting at 1), +18 dB, a 10 Hz DC blocker, the
// library's standard three-knob tone stack and +25.70 dB, the same block on both outputs. No
// tube curves, oversampling or sag: with the tone controls centred the stack is flat and a sine
// of amplitude a leaves at about 8.52 a. Gain, bass, mid and treble come through the amp
// interface; the rest of it logs "<setter> not implemented".
//
// Setters on the unit's control path; process() on its audio thread, on exactly blockSize
// samples. Nothing is allocated after construction.
class LinearGain : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op (a negative size is taken as 0: its buffers could
    // not be allocated, and there is no sample to run).
    LinearGain(int blockSize, float sampleRate, float level);

    // At most 1; below 0 it inverts and scales, without a lower limit. NaN and minus infinity
    // count as 0. immediate is ignored: the gain always glides.
    void setGain(float value, bool immediate) override;
    // Tone controls 0..1, clamped there (NaN to 0); the band gains glide.
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;

    float getGain() const { return gain_; }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kBoost = 7.943282f;       // +18 dB
    static constexpr float kOutputGain = 19.272728f; // +25.70 dB

private:
    float inputScale_;
    OnePoleLag dcBlocker_;
    ThreeDli toneStack_;
    SmoothedValue gainSmoother_;
    float gain_ = 1.0f;
    std::vector<float> work_;
    // Kept with the amp as it was built; the filters hold their own coefficients for it.
    [[maybe_unused]] float sampleRate_;
    int blockSize_;
    std::vector<float> input_;
};
