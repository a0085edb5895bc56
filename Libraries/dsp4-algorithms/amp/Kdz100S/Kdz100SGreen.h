#pragma once

#include <array>
#include <vector>

#include "amp/common/Kdz100SPowerSection.h"
#include "amp/common/Kdz100SToneNetwork.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The Green tone stack: the channel's own three-knob passive network (Kdz100SGreenToneNetwork: third
// order, both legs of the mid pot in it; per-sample 3.2 ms smoothers of the tapered positions held to
// 0.0001..0.999, all starting at 0.5), then the volume taper through a per-sample smoother from 0, so
// the channel is silent until its volume is set.
class Kdz100SGreenTonestack {
public:
    Kdz100SGreenTonestack(int blockSize, float sampleRate);
    void process(float* block);
    void setBass(float knob, bool immediate);
    void setMid(float knob, bool immediate);
    void setTreb(float knob, bool immediate);
    void setVolume(float knob, bool immediate);

private:
    int blockSize_;
    TaperPiecewiseLinear tapers_[4];
    SmoothedValue volume_;
    Kdz100SGreenToneNetwork network_;
};

// The Green preamp: input voicing at the base rate, then at five times the rate four triodes with the
// gain control (its taper, a block-rate smoother from 0.2, behind a +8 dB 2650 Hz shelf and a -21 dB
// trim) after the first, and fixed shelves, bells, couplings and low-passes between the others; a 5 Hz
// output coupling.
class Kdz100SGreenPreamp {
public:
    Kdz100SGreenPreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // Held to 0..1 (anything not above 0, NaN included, as 0).
    void setGain(float value, bool immediate);
    // The stage gain the last block used.
    float stageGain() const { return stageGain_; }

    static constexpr int kFactor = 5;
    // 10^(-21/20) as its nearest float (0.08912509 is the same trim cut to eight decimals).
    static constexpr float kTrim = 0.0891251f;

private:
    int blockSize_;
    float oversampledRate_;
    TaperPiecewiseLinear gainTaper_;
    SVHighShelf voicingShelf_;
    float stageGain_ = 0.0f;
    SmoothedValue gain_;
    OnePoleLag coupling360_;
    SVHighShelf inputShelf_;
    SVLowShelf inputLowShelf_;
    OnePoleLpf inputLowPass_;
    OnePoleLag coupling80_;
    SVHighShelf flatTopShelf_;
    SVLowShelf lowShelf500_;
    SVBell bell75_;
    SVBell bell1250_;
    OnePoleLag coupling90_;
    SVHighShelf topShelf11k_;
    OnePoleLpf lowPass5400_;
    SVBell bell720_;
    OnePoleLag outputCoupling_;
    SVHighShelf shelf3000_;
    OnePoleLpf lowPass7900_;
    SVBell bell950_;
    SVLowShelf lowShelf80_;
    CubicSpline<64, float> curve1_;
    CubicSpline<64, float> curve2_;
    CubicSpline<64, float> curve3_;
    CubicSpline<72, float> curve4_;
    UpDownSampler::UpSampleFilter510 antiImaging_;
    UpDownSampler::UpSampleFilter510 antiAliasing_;
    std::vector<float> over_;
};

// The Green channel's speaker-impedance equaliser: +9.7 dB at 119 Hz (Q 1.2), +5 dB above 2 kHz,
// -1 dB at 400 Hz and +3.9 dB at 635 Hz (Q 4).
class Kdz100SGreenImpedanceEq : public Kdz100SImpedanceEq {
public:
    Kdz100SGreenImpedanceEq(int blockSize, float sampleRate);
};

// The Green channel of the German three-channel head, in mono: the 5x four-triode preamp, the Green tone
// stack, the Green driver, the shared 5x power amp with Presence and Resonance, the sag, -44.8 dB, an
// optional speaker-impedance equaliser and an inverted polarity, written to both outputs.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class Kdz100SGreen {
public:
    Kdz100SGreen(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR);
    // One mono block of blockSize samples, in to out (they may be one buffer): the whole chain,
    // inverted. process() runs it on the averaged inputs and writes the result to both outputs.
    void processBlock(const float* in, float* out);

    void setGain(float value, bool immediate) { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) { tonestack_.setBass(value, immediate); }
    void setMid(float value, bool immediate) { tonestack_.setMid(value, immediate); }
    void setTreb(float value, bool immediate) { tonestack_.setTreb(value, immediate); }
    void setVolume(float value, bool immediate) { tonestack_.setVolume(value, immediate); }
    void setPresence(float value, bool immediate) { powerAmp_.setPresence(value, immediate); }
    void setResonance(float value, bool immediate) { powerAmp_.setResonance(value, immediate); }
    void setSpeakerImpedanceEnable(bool on) { speakerImpedanceEnable_ = on; }

    const Kdz100SGreenPreamp& preamp() const { return preamp_; }

    static constexpr float kOutputLevel = 0.0057765665f;

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    bool speakerImpedanceEnable_ = false;
    Kdz100SGreenPreamp preamp_;
    Kdz100SGreenTonestack tonestack_;
    Kdz100SGreenDriver driver_;
    Kdz100SPowerAmp powerAmp_;
    Kdz100SPowerSupply supply_;
    Kdz100SGreenImpedanceEq impedanceEq_;
    std::vector<float> work_;
    std::vector<float> mono_;
};
