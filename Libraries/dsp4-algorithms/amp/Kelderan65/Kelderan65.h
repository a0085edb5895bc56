#pragma once

#include <array>
#include <vector>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/Morvel65Tonestack.h"
#include "amp/common/PushPull3x.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/TubeStage.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/UpDownSampler.h"

// The Kelderan65 preamp at three times the base rate: repetition upsampling, triode 1, a 20 Hz
// high-pass, the gain control (a gain-dependent three-band EQ), triode 2, the anti-aliasing
// cascade, a second 20 Hz high-pass and decimation by 3. Silence in settles to silence out.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class Kelderan65Preamp {
public:
    Kelderan65Preamp(int blockSize, float sampleRate);

    // blockSize samples from first into out (out may equal first).
    void process(const float* first, const float* last, float* out);
    // Knob 0..1, as it comes to the control, which clamps it to the nearer end with an error log
    // (NaN as 0).
    void setGain(float knob, bool immediate);
    float getGain() const { return gain_; }
    void reset();

    static constexpr int kOversampling = 3;

private:
    int blockSize_;
    OnePoleLag dcBlocker1_;
    OnePoleLag dcBlocker2_;
    OneDli gainControl_;
    TubeStage stage1_;
    TubeStage stage2_;
    UpDownSampler::UpSampleFilter36 antiAlias_;
    std::vector<float> work_;
    float oversampledRate_;
    float gain_ = 0.5f;
};

// The Kelderan65 power amp at three times the base rate: a driver and a phase-inverter stage, the
// split into two push-pull power tubes fed +x and -x, their difference halved, decimation by 3
// and a 20 Hz high-pass. Every stage shifts its grid bias under grid conduction (once per block);
// the bias knob moves the power tubes' grid from -9 V through -15.4794 V (0.5) to -25 V.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class Kelderan65PowerAmp {
public:
    Kelderan65PowerAmp(int blockSize, float sampleRate);

    // blockSize samples from first into out (out may equal first).
    void process(const float* first, const float* /*last*/, float* out) { core_.process(first, out); }
    // Knob 0..1, not clamped (it extrapolates); NaN and infinities are ignored.
    void setBias(float knob);
    void reset() { core_.resetFilters(); }

private:
    using Core = PushPull3x<TubeStageBiasShift, TubeStageBiasShift>;
    Core core_;
};

// A single-channel amp: the stereo input's mean, input scale level / 4.2426, the preamp, a 10 Hz
// DC blocker, the Morvel65 three-knob tone stack, the push-pull power amp, the first-generation
// sag acting on the power amp's own output (-10 dB), four voicing filters (-0.01 dB at 2150 Hz, a
// 30 Hz high-pass, -0.01 dB above 3690 Hz, +2.18 dB at 92 Hz) and +8.43 dB, the same block on both
// outputs. Gain, bass, mid, treble, bias and sag come through the amp interface; the rest of it
// logs "<setter> not implemented".
//
// Setters on the unit's control path; process() on its audio thread, on exactly blockSize
// samples. Nothing is allocated after construction.
class Kelderan65 : public StandardAmpAlgorithmInterface {
public:
    Kelderan65(int blockSize, float sampleRate, float level);

    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    // Knobs 0..1, clamped (NaN to 0); immediate applies the new band gains from the next sample.
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setBias(float value, bool /*immediate*/) override { powerAmp_.setBias(value); }
    // 0, 1 or 2 (clamped); the envelope carries on.
    void setSag(int value, bool /*immediate*/) override { powerSupply_.setSag(value); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The same chain from one mono block; out may be in.
    void processMono(const float* in, float* out);
    // Clears the filters, the tone stack (its gains land on their targets) and the supply's
    // envelope. The tube stages keep their coupling states, envelopes and shifts, so the amp does
    // not come back as a fresh one; that is all it keeps.
    void reset();

    // The stages of the block, in the order it runs them.
    const Kelderan65Preamp& preamp() const { return preamp_; }
    const Morvel65Tonestack& toneStack() const { return toneStack_; }
    const Kelderan65PowerSupply& supply() const { return powerSupply_; }
    // The four-section output equaliser the block ends with.
    const FourBiquadCascade& outputEq() const { return outputEq_; }
    // The 10 Hz DC blocker behind the preamp.
    const OnePoleLag& dcBlocker() const { return dcBlocker_; }
    // The mono input's scale: the built level over kLevelForUnitScale.
    float getInputScale() const { return inputScale_; }

    static constexpr float kLevelForUnitScale = 4.2426f;
    static constexpr float kOutputGain = 2.6400995f; // +8.43 dB

private:
    void snapIf(bool immediate);

    int blockSize_;
    // The input's gain: the construction level over 4.2426.
    float inputScale_;
    Kelderan65Preamp preamp_;
    OnePoleLag dcBlocker_;
    Morvel65Tonestack toneStack_;
    Kelderan65PowerSupply powerSupply_;
    Kelderan65PowerAmp powerAmp_;
    FourBiquadCascade outputEq_;
    std::vector<float> powerOut_;
    std::vector<float> sagGains_;
    std::vector<float> main_;
    std::vector<float> mono_;
};
