#pragma once

#include <array>
#include <vector>

#include "amp/common/DualRectifierPowerAmp.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The gain potentiometer between the first two triodes as a closed form: a coupling high-pass
// (15 Hz), the pot's divider p with a bright cap whose lift fades as p reaches either end, and the
// grid's low-pass, H(s) = (B1 s + B2 s^2 + B3 s^3) / (A0 + .. + A4 s^4) with B1 ~ p and
// B3 ~ p(1 - p); p = 0 mutes. Bilinear at c = 2 fs of the base rate, though it runs at twice that
// rate, so its response sits an octave above the prototype's. Direct form I in double.
class DualRectifierGainNetwork {
public:
    explicit DualRectifierGainNetwork(float sampleRate);

    void updateCoefficients(double position);
    float tick(float x);

private:
    double c_;
    std::array<double, 5> b_{};
    std::array<double, 5> a_{};
    std::array<double, 4> x_{};
    std::array<double, 4> y_{};
};

// The input voicing and the first two triodes: the gain control's schedules (gain shelf, two low
// shelves, input level at the sample rate, 3.2 ms per-sample smoothers from 0; the network position
// stepped once per block), a 4150 Hz low-pass, the first triode at four times the rate and the gain
// network at twice the rate behind a 1.25 Hz DC blocker.
class DualRectifierInputStage {
public:
    DualRectifierInputStage(int blockSize, float sampleRate);

    // In place on blockSize samples; a 4x and a 2x work buffer of the owner's.
    void process(float* block, float* work4x, float* work2x);
    // The schedules clamp the position to 0..1 (NaN to 0).
    void setGain(float value, bool immediate);

    // The smoothed schedules, in the order the gain setter feeds them.
    enum Schedule {
        kInputLevel,
        kGainShelfGain,
        kGainShelfFreq,
        kGainShelfQ,
        kLowShelf1Gain,
        kLowShelf2Gain,
        kNetworkPosition,
        kScheduleCount,
    };
    float target(Schedule s) const { return smoothers_[static_cast<std::size_t>(s)].getTarget(); }

private:
    int blockSize_;
    std::array<TaperPiecewiseLinear, kScheduleCount> schedules_;
    std::vector<SmoothedValue> smoothers_;
    std::array<float, kScheduleCount> applied_{};
    bool designed_ = false;
    SVHighShelf gainShelf_;
    SVLowShelf lowShelf1_;
    SVLowShelf lowShelf2_;
    SVLpf lowPass_;
    UpDownSampler first4x_;
    UpDownSampler network2x_;
    CubicSpline<42, float> firstCurve_;
    DualRectifierGainNetwork gainNetwork_;
    OnePoleLag networkDcBlocker_;
};

// The preamp's three fixed triodes at four times the base rate, each its filters, its curve (plus its
// offset) and a 5 Hz DC blocker; the preamp runs them chunk by chunk between its resampling filters.
// Stage A: a -1.35 dB low shelf at 97 Hz.
class DualRectifierStageA {
public:
    DualRectifierStageA(int blockSize, float sampleRate);
    // count samples of one chunk in place.
    void process(float* chunk, int count);

private:
    float rate_;
    SVLowShelf shelf_;
    CubicSpline<54, float> curve_;
    OnePoleLag dcBlocker_;
};

// Stages B and C run their two filters side by side in vector lanes a sample apart (SVChainLanes):
// the preamp takes the lanes at the start of a block (lanes()), passes them to each chunk and stores
// them back at its end (store()).
// Stage B: a 16.5 Hz high-pass and a wide top cut at 20.1 kHz.
class DualRectifierStageB {
public:
    DualRectifierStageB(int blockSize, float sampleRate);
    SVChainLanes<2> lanes() const { return SVChainLanes<2>(highPass_, topCut_); }
    void store(const SVChainLanes<2>& lanes) { lanes.store(highPass_, topCut_); }
    void process(float* chunk, int count, SVChainLanes<2>& lanes);

private:
    float rate_;
    SVHpf highPass_;
    SVBell topCut_;
    CubicSpline<511, float> curve_;
    OnePoleLag dcBlocker_;
};

// Stage C: a slight low shelf at 90 Hz and a slight top cut at 20.1 kHz.
class DualRectifierStageC {
public:
    DualRectifierStageC(int blockSize, float sampleRate);
    SVChainLanes<2> lanes() const { return SVChainLanes<2>(shelf_, topCut_); }
    void store(const SVChainLanes<2>& lanes) { lanes.store(shelf_, topCut_); }
    void process(float* chunk, int count, SVChainLanes<2>& lanes);

private:
    float rate_;
    SVLowShelf shelf_;
    SVBell topCut_;
    CubicSpline<511, float> curve_;
    OnePoleLag dcBlocker_;
};

// The preamp: the input stage, then at four times the rate stage A (a -1.35 dB 97 Hz low shelf),
// stage B (a 16.5 Hz high-pass and a wide top cut) and stage C (a slight low shelf and top cut).
// In place on blockSize samples; every buffer sized at construction.
class DualRectifierPreamp {
public:
    DualRectifierPreamp(int blockSize, float sampleRate);

    void process(float* block);
    void setGain(float value, bool immediate) { inputStage_.setGain(value, immediate); }
    const DualRectifierInputStage& inputStage() const { return inputStage_; }

private:
    int blockSize_;
    DualRectifierInputStage inputStage_;
    UpDownSampler last4x_;
    std::vector<float> work4x_;
    std::vector<float> work2x_;
    DualRectifierStageA stageA_;
    DualRectifierStageB stageB_;
    DualRectifierStageC stageC_;
};

// An American high-gain head's modern channel, in mono: the two inputs averaged, the preamp (the
// gain control, five triodes at two and four times the rate), the tone stack with master and
// presence, the push-pull power amp at four times the rate, the output equaliser and -36.6 dB,
// written to both outputs. No sag model and no bias shift.
//
// Every control is a position 0..1; immediate true jumps its smoothers, false glides them. The
// unit serialises the setters with process() on its audio thread; nothing is allocated after
// construction.
class DualRectifier {
public:
    DualRectifier(int blockSize, float sampleRate);

    // blockSize samples per buffer; both outputs carry the same samples.
    void process(float* inL, float* inR, float* outL, float* outR);

    void setGain(float value, bool immediate) { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) { tonestack_.setBass(value, immediate); }
    void setMid(float value, bool immediate) { tonestack_.setMid(value, immediate); }
    void setTreb(float value, bool immediate) { tonestack_.setTreb(value, immediate); }
    void setMaster(float value, bool immediate) { tonestack_.setMaster(value, immediate); }
    void setPresence(float value, bool immediate) { tonestack_.setPresence(value, immediate); }

    static constexpr float kOutputLevel = 0.014763231f;

private:
    int blockSize_;
    DualRectifierPreamp preamp_;
    DualRectifierTonestack tonestack_;
    DualRectifierPowerAmp powerAmp_;
    DualRectifierOutputEq outputEq_;
};
