#pragma once

#include <vector>

#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"

// The clean studio preamp: a linear gain glided per sample (3.2 ms time constant, starting at 0),
// +24 dB, a 10 Hz DC blocker, the library's standard three-knob tone stack and an output trim of
// 2.12 (+6.53 dB). No tube curves, oversampling, power amp or sag: the chain is linear for fixed
// settings and keeps the input's polarity. With the tone controls centred the stack is flat and a
// sine of amplitude a at gain 1 leaves at about 7.94 a. Until the first setGain the output is
// silent: a unit's stored default does not reach it, and the host initialises every control of a
// unit it builds (the preset's value, or the stored default where the preset has none). Gain, bass,
// mid and treble come through the amp interface; the rest of it logs "<setter> not implemented".
//
// Its units mix the stereo input to mono into getMixBuffer() and run processMono on it. Setters on
// the unit's control path; processMono() on its audio thread, on at most blockSize samples. Nothing
// is allocated after construction.
class StudioPreamp : public StandardAmpAlgorithmInterface {
public:
    // The units' form: the input level is 1.
    StudioPreamp(int blockSize, float sampleRate);
    // The input scaled by level / 4.2426, as the linear reference amp takes it.
    StudioPreamp(int blockSize, float sampleRate, float level);

    // At most 1; below 0 it inverts and scales, without a lower limit. NaN and minus infinity
    // count as 0. immediate is ignored: the gain always glides. The amp interface declares the
    // setter without a result, and every owner calls it through that interface, so the stored gain
    // is read back through getGain().
    void setGain(float value, bool immediate) override;
    // Tone controls 0..1, clamped there (NaN to 0); the band gains glide.
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;

    // The stored gain: 1 until the first setGain (the smoother still starts at 0, so the output is
    // silent until then).
    float getGain() const { return gain_; }

    // blockSize samples the unit writes before processMono.
    float* getMixBuffer() { return mix_.data(); }
    // One mono block [first, last) into out; out may be the input.
    void processMono(const float* first, const float* last, float* out);

    static constexpr float kLevelForUnitScale = 4.2426f;
    // The fixed boost is 10^1.2 (+24 dB), formed as powf(10, 1.2f) on each block: 15.848933, the
    // float the single-precision power gives (1.2f lies just above 1.2). The design holds that
    // figure, one step above the float nearest the exact 10^1.2.
    static constexpr float kBoostExponent = 1.2f;
    static constexpr float kOutputGain = 2.12f;
    // The DC blocker's corner: a one-pole lag at 10 Hz, its difference from the input the output.
    static constexpr float kDcBlockerHz = 10.0f;

private:
    float inputLevel_;
    OnePoleLag dcBlocker_;
    ThreeDli toneStack_;
    SmoothedValue gainSmoother_;
    float gain_;
    std::vector<float> work_;
    std::vector<float> mix_; // the input buffer
    [[maybe_unused]] float sampleRate_;
    int blockSize_;
};
