#pragma once

#include <vector>

#include "amp/common/PushbuttonBiquad.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "amp/common/SuperDorrickChain.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeakProportionalQ.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The bright switches of the SuperDorrick amps.
using PushbuttonBqHighShelf = PushbuttonBiquad<BqHighShelf>;

// The overdrive channel's preamp at three times the rate: triode A, a 23 Hz coupling and a 10 kHz
// low-pass, the clean tap, the gain network (a three-band interpolator), triode B, a 10 Hz
// coupling, a 3 kHz low-pass, triode C and a 20 Hz coupling; then the clean path (-26.5 dB, a
// high-pass) blended with the driven one (-52.24 dB, +18 dB below 100 Hz, a 3 kHz low-pass) by the
// blend knob, which starts at 0.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class SuperDorrickPreamp {
public:
    SuperDorrickPreamp(int blockSize, float sampleRate);
    void process(float* block);
    // 0..1 (clamped by the network, NaN as 0); immediate snaps the band weights.
    void setGain(float knob, bool immediate);
    // Clamped to 0..1 (NaN as 0).
    void setBlend(float knob, bool immediate);
    void reset();

    float blendTarget() const { return blend_.getTarget(); }

private:
    int blockSize_;
    float oversampledRate_;
    BqLowShelf drivenShelf_;
    BqLpf drivenLowPass_;
    OnePoleLag couplingA_;
    OnePoleLag couplingB_;
    OnePoleLag cleanHighPass_;
    OnePoleLag couplingC_;
    OnePoleLpf lowPass3k_;
    OneDli gainNetwork_;
    SmoothedValue blend_;
    PiecewiseCubic stageA_;
    PiecewiseCubic stageB_;
    PiecewiseCubic stageC_;
    UpDownSampler::UpSampleFilter36 antiImaging_;
    UpDownSampler::UpSampleFilter36 afterStageA_;
    UpDownSampler::UpSampleFilter36 antiAliasing_;
    OnePoleLpf lowPass10k_;
    std::vector<float> oversampled_;
    std::vector<float> driven_;
    std::vector<float> clean_;
};

// The overdrive channel's tone section: bass (84.4 Hz, -14.1 .. +14.1 dB), a sweepable middle
// (220 .. 3330 Hz, -15 .. +15 dB) and treble (above 1300 Hz, -15 .. +15 dB), glided per sample; the
// bright switch (+11.5 dB above 3300 Hz); the deep blend between a -17.5 dB cut at 670 Hz and a
// -3.8 dB one at 630 Hz.
class SuperDorrickTonestack {
public:
    SuperDorrickTonestack(int blockSize, float sampleRate);
    void process(float* block);

    // Knobs unclamped (the dB lines extend); NaN and infinite knobs are ignored. They always glide.
    void setBass(float knob);
    void setMid(float knob);
    void setMidFreq(float hz);
    void setTreb(float knob);
    void setBright(bool on, bool immediate);
    void setDeep(bool on, bool immediate);
    void reset();

    float midFreqTarget() const { return midFreq_.getTarget(); }

private:
    int blockSize_;
    BqPeakProportionalQ bass_;
    BqPeakProportionalQ mid_;
    BqHighShelf treble_;
    SmoothedValue bassAmplitude_;
    SmoothedValue midAmplitude_;
    SmoothedValue midFreq_;
    SmoothedValue trebleAmplitude_;
    float last_[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    BqPeak deep_;
    BqPeak notDeep_;
    PushbuttonBqHighShelf bright_;
    SmoothedValue deepBlend_;
    std::vector<float> deepOut_;
    std::vector<float> notDeepOut_;
};

// The SuperDorrick bass amp's overdrive channel, in mono: the input scale, the preamp with gain and
// blend, the tone section, then the master volume (48 dB of travel from -21 dB), the 40 Hz
// high-pass, the push-pull power amp, the sag and the output scaling, inverted, to both outputs.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class SuperDorrick : public StandardAmpAlgorithmInterface {
public:
    SuperDorrick(int blockSize, float sampleRate, float inputScale);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool /*immediate*/) override { tonestack_.setBass(value); }
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setMidFreq(float hz, bool immediate);
    void setMasterVolume(float value, bool immediate) override;
    void setBlend(float value, bool immediate) override { preamp_.setBlend(value, immediate); }
    void setBrightSw(bool on, bool immediate) override { tonestack_.setBright(on, immediate); }
    void setDeep(bool on, bool immediate) { tonestack_.setDeep(on, immediate); }
    void setSupplySetting(int setting) { chain_.supply().selectSetting(setting); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    const SuperDorrickPreamp& preamp() const { return preamp_; }
    const SuperDorrickTonestack& tonestack() const { return tonestack_; }
    const SuperDorrickOutputChain& chain() const { return chain_; }

    static constexpr float kFinalGain = 3.52311635f; // +10.94 dB

private:
    int blockSize_;
    float inputScale_;
    SuperDorrickPreamp preamp_;
    SuperDorrickTonestack tonestack_;
    SuperDorrickOutputChain chain_;
    std::vector<float> work_;
};
