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

// The Red tone stack: the passive network (fourth order, per-sample 3.2 ms smoothers of the tapered
// positions held to 0.0001..0.999, starting at 0.5), then the volume taper (up to 1.1873) through a
// per-sample smoother from 0, so the channel is silent until its volume is set.
class Kdz100SRedTonestack {
public:
    Kdz100SRedTonestack(int blockSize, float sampleRate);
    void process(float* block);
    void setBass(float knob, bool immediate) { network_.setBass(tapers_[0].calc(knob), immediate); }
    void setMid(float knob, bool immediate) { network_.setMid(tapers_[1].calc(knob), immediate); }
    void setTreb(float knob, bool immediate) { network_.setTreble(tapers_[2].calc(knob), immediate); }
    void setVolume(float knob, bool immediate);

    float volumeTarget() const { return volume_.getTarget(); }

private:
    int blockSize_;
    TaperPiecewiseLinear tapers_[4];
    SmoothedValue volume_;
    Kdz100SRedToneNetwork network_;
};

// The Red output equaliser: fixed cuts at 305 and 113 Hz and a +2.8 dB 17 kHz shelf, then the Presence
// shelf and top bell and the Resonance bell (112.5 Hz), each following per-sample smoothers of its
// tapers (all starting at knob 0); positions held to 0..1 (NaN as 0).
class Kdz100SRedOutputEq {
public:
    Kdz100SRedOutputEq(int blockSize, float sampleRate);
    void process(float* block);
    void setPresence(float value, bool immediate);
    void setResonance(float value, bool immediate);

    // The targets: resonance bell gain, presence shelf gain, frequency, Q, top bell gain.
    float target(int smoother) const { return smoothers_[static_cast<std::size_t>(smoother)].getTarget(); }

private:
    int blockSize_;
    TaperPiecewiseLinear tapers_[5];
    std::vector<SmoothedValue> smoothers_;
    SVBell cut305_;
    SVBell cut113_;
    SVHighShelf air_;
    SVBell resonanceBell_;
    SVHighShelf presenceShelf_;
    SVBell topBell_;
    std::array<float, 5> applied_{};
    bool designed_ = false;
};

// The gain control's voicing after the Red preamp's first triode, at three times the rate: a high shelf,
// a 0 dB low shelf and a one-pole high-pass (as a coupling) whose settings, with a stage gain, follow
// the gain position through five schedules. Designed once per block, then run over the block's chunks.
class Kdz100SRedGainVoicing {
public:
    // samples: the oversampled block length; rate: the oversampled rate.
    Kdz100SRedGainVoicing(int samples, float rate);
    // Designs the shelf, the high-pass corner and the stage gain for position g (0..1).
    void setGain(float g);
    // The shelf, the low shelf and the high-pass over block[0, count), in place, each result times the
    // stage gain and trim (taken as one product, once per block).
    void process(float* block, int count, float trim);

    float stageGain() const { return stageGain_; }

private:
    TaperPiecewiseLinear tapers_[5];
    SVHighShelf shelf_;
    OnePoleLag highPass_;
    SVLowShelf lowShelf_;
    float stageGain_ = 0.0008f;
    // Block-sized scratch; the in-place pass over the preamp's own block does not need it.
    std::vector<float> buffer_;
};

// The Red channel's speaker-impedance equaliser: +12.05 dB at 118 Hz (Q 1.35), +7 dB above 2 kHz,
// -2.75 dB at 400 Hz, +1.9 dB at 635 Hz (Q 10) and +1.5 dB above 14 kHz.
class Kdz100SRedImpedanceEq : public Kdz100SImpedanceEq {
public:
    Kdz100SRedImpedanceEq(int blockSize, float sampleRate);
};

// The Red preamp at three times the rate: six stages (curve P1 of the Blue preamp, then R2 to R6) with
// the gain control's voicing (a shelf, a 0 dB low shelf, a high-pass and a stage gain; its smoother runs
// at the 3x rate though it is stepped once per block, so a glide takes seconds) after the first, and
// fixed shelves, couplings and low-passes between them.
class Kdz100SRedPreamp {
public:
    Kdz100SRedPreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // Held to 0..1 (anything not above 0, NaN included, as 0).
    void setGain(float value, bool immediate);

    static constexpr int kFactor = 3;

private:
    int blockSize_;
    float oversampledRate_;
    Kdz100SRedGainVoicing voicing_;
    SmoothedValue gain_;
    OnePoleLag coupling1_;
    SVHighShelf inputShelf_;
    OnePoleLag coupling180_;
    OnePoleLpf lowPass2800_;
    SVBell bell330_;
    OnePoleLag coupling3_;
    SVHighShelf shelf8000_;
    OnePoleLpf lowPass2200_;
    SVLowShelf lowShelf800_;
    OnePoleLag coupling4_;
    SVHighShelf shelf17000_;
    SVLowShelf lowShelf607_;
    SVLowShelf lowShelf107_;
    OnePoleLpf lowPass3300_;
    OnePoleLag coupling5_;
    SVHighShelf shelf17800_;
    CubicSpline<64, float> curve1_;
    CubicSpline<64, float> curve2_;
    CubicSpline<12, float> curve3_;
    CubicSpline<18, float> curve4_;
    CubicSpline<18, float> curve5_;
    CubicSpline<18, float> curve6_;
    UpDownSampler::UpSampleFilter310 antiImaging_;
    UpDownSampler::UpSampleFilter310 antiAliasing_;
    std::vector<float> over_;
};

// The Red channel of the German three-channel head, in mono: the 3x six-stage preamp, the Red tone
// stack, the Red driver, the Red power amp, the sag, the output equaliser that follows Presence and
// Resonance as well, -44.5 dB, an optional speaker-impedance equaliser and an inverted polarity, written
// to both outputs.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class Kdz100SRed {
public:
    Kdz100SRed(int blockSize, float sampleRate);

    void process(float* inL, float* inR, float* outL, float* outR);
    // One mono block of blockSize samples, in to out (they may be one buffer): the whole chain,
    // inverted. process() runs it on the averaged inputs and writes the result to both outputs.
    void processBlock(const float* in, float* out);

    void setGain(float value, bool immediate) { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) { tonestack_.setBass(value, immediate); }
    void setMid(float value, bool immediate) { tonestack_.setMid(value, immediate); }
    void setTreb(float value, bool immediate) { tonestack_.setTreb(value, immediate); }
    void setVolume(float value, bool immediate) { tonestack_.setVolume(value, immediate); }
    void setPresence(float value, bool immediate);
    void setResonance(float value, bool immediate);
    void setSpeakerImpedanceEnable(bool on) { speakerImpedanceEnable_ = on; }

    const Kdz100SRedOutputEq& outputEq() const { return outputEq_; }
    const Kdz100SRedTonestack& tonestack() const { return tonestack_; }

    static constexpr float kOutputLevel = 0.0059550563f;

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    bool speakerImpedanceEnable_ = false;
    Kdz100SRedPreamp preamp_;
    Kdz100SRedTonestack tonestack_;
    Kdz100SRedDriver driver_;
    Kdz100SRedPowerAmp powerAmp_;
    Kdz100SPowerSupply supply_;
    Kdz100SRedOutputEq outputEq_;
    Kdz100SRedImpedanceEq impedanceEq_;
    std::vector<float> work_;
    std::vector<float> mono_;
};
