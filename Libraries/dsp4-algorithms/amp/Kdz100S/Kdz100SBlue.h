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

// The Blue tone stack: the passive bass/middle/treble network (fourth order, its coefficients following
// per-sample 3.2 ms smoothers of the tapered positions, held to 0.0001..0.999), then the volume (its
// taper, a block-rate smoother) times 2.493128. Starts at bass knob 0.15, mid and treble 0.5, volume 0.1.
class Kdz100SBlueTonestack {
public:
    Kdz100SBlueTonestack(int blockSize, float sampleRate);
    void process(float* block);
    void setBass(float knob, bool immediate) { network_.setBass(tapers_[0].calc(knob), immediate); }
    void setMid(float knob, bool immediate) { network_.setMid(tapers_[1].calc(knob), immediate); }
    // The network's treble position, and the treble peak's target (its gain follows once per block).
    void setTreb(float knob, bool immediate);
    void setVolume(float knob, bool immediate);

    float volumeTarget() const { return volume_.getTarget(); }
    float bassTarget() const { return network_.bassTarget(); }
    // The treble peak's gain (dB) as the last block set it.
    float treblePeakGainDb() const { return treblePeakGainDb_; }

private:
    int blockSize_;
    TaperPiecewiseLinear tapers_[4];
    SmoothedValue volume_;
    Kdz100SBlueToneNetwork network_;
    // A +1.8 dB peak at 5100 Hz whose gain tracks the treble knob through its own taper and block-rate
    // smoother (starting at 0 towards the value for knob 0.5). The chain does not run it over the
    // signal: the treble is voiced by the network alone.
    TaperPiecewiseLinear treblePeakTaper_;
    SmoothedValue treblePeak_;
    SVBell treblePeakBell_;
    float treblePeakGainDb_ = 1.8f;
};

// The gain control's voicing after the Blue preamp's first triode, at three times the rate: a high
// shelf, a bell and a one-pole high-pass (as a coupling) whose settings, with a stage gain, follow the
// gain position through eight schedules. Designed once per block, then run over the block's chunks.
class Kdz100SBlueGainVoicing {
public:
    // samples: the oversampled block length; rate: the oversampled rate.
    Kdz100SBlueGainVoicing(int samples, float rate);
    // Designs the shelf, the bell, the high-pass corner and the stage gain for position g (0..1).
    void setGain(float g);
    // The shelf, then the bell, then the high-pass over block[0, count), in place, each result times
    // the stage gain.
    void process(float* block, int count);

    float stageGain() const { return stageGain_; }

private:
    TaperPiecewiseLinear tapers_[8];
    SVHighShelf shelf_;
    OnePoleLag highPass_;
    SVBell bell_;
    float stageGain_ = 0.0008f;
    // Block-sized scratch; the in-place pass over the preamp's own block does not need it.
    std::vector<float> buffer_;
};

// The Blue channel's speaker-impedance equaliser: +9.8 dB at 124 Hz (Q 1.5), +3.5 dB above 2 kHz,
// +0.45 dB at 400 Hz and +1.9 dB at 635 Hz (Q 10).
class Kdz100SBlueImpedanceEq : public Kdz100SImpedanceEq {
public:
    Kdz100SBlueImpedanceEq(int blockSize, float sampleRate);
};

// The Blue preamp: input voicing at the base rate, then at three times the rate four triodes with the
// gain control's voicing (a shelf, a bell, a high-pass and a stage gain from its schedules, stepped
// once per block) after the first, fixed shelves, couplings and a low-pass between the others.
class Kdz100SBluePreamp {
public:
    Kdz100SBluePreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // Held to 0..1 (anything not above 0, NaN included, as 0).
    void setGain(float value, bool immediate);

    static constexpr int kFactor = 3;
    // The fixed gains after the first and second triodes.
    static constexpr float kStage1Gain = 0.81411356f; // 10^-0.089315
    static constexpr float kStage2Gain = 1.4876474f;  // 10^0.1725

private:
    int blockSize_;
    float oversampledRate_;
    Kdz100SBlueGainVoicing voicing_;
    SmoothedValue gain_;
    SVHighShelf topCut_;
    SVLowShelf lowCut_;
    SVLowShelf inputLowShelf_;
    SVHighShelf inputHighShelf_;
    SVBell inputBell_;
    OnePoleLag coupling30_;
    SVLowShelf stage2Shelf_;
    OnePoleLag coupling80_;
    SVHighShelf stage2TopShelf_;
    OnePoleLpf lowPass_;
    CubicSpline<64, float> curve1_;
    CubicSpline<64, float> curve2_;
    CubicSpline<64, float> curve3_;
    CubicSpline<72, float> curve4_;
    UpDownSampler::UpSampleFilter310 antiImaging_;
    UpDownSampler::UpSampleFilter310 antiAliasing_;
    std::vector<float> over_;
};

// The Blue channel of a German three-channel head, in mono: the averaged inputs through the 3x
// four-triode preamp, the Blue tone stack, a fixed post-equaliser, the driver, the 5x push-pull power
// amp with Presence and Resonance, the sag, -45.1 dB, an optional speaker-impedance equaliser and an
// inverted polarity, written to both outputs.
//
// Setters on the unit's control path, serialised with process() on its audio thread; everything is
// allocated at construction.
class Kdz100SBlue {
public:
    Kdz100SBlue(int blockSize, float sampleRate);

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

    const Kdz100SBlueTonestack& tonestack() const { return tonestack_; }
    const Kdz100SPowerAmp& powerAmp() const { return powerAmp_; }

    static constexpr float kOutputLevel = 0.0055424836f;

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    bool speakerImpedanceEnable_ = false;
    Kdz100SBluePreamp preamp_;
    Kdz100SBlueTonestack tonestack_;
    Kdz100SBlueDriver driver_;
    Kdz100SPowerAmp powerAmp_;
    Kdz100SPowerSupply supply_;
    Kdz100SBlueImpedanceEq impedanceEq_;
    SVBell postBell210_;
    SVHighShelf postShelf1450_;
    SVHighShelf postShelf1350_;
    SVLowShelf postLowShelf1400_;
    OnePoleLag postHighPass_;
    SVBell postBell1200_;
    std::vector<float> work_;
    std::vector<float> mono_;
};
