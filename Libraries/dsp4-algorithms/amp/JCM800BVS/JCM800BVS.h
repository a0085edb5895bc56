#pragma once

#include <array>
#include <vector>

#include "amp/common/PowerSupply2.h"
#include "common/CircuitSection.h"
#include "dsp4-math/WideSpline.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The preamp's first triode at four times the rate: the input level 7.4989, a 20 kHz top cut and a
// 170 Hz cathode shelf, the triode's curve and a 5 Hz DC blocker. In place.
class JCM800BVSPreampStage1 {
public:
    JCM800BVSPreampStage1(int length, float rate);
    // The first count samples (at most length) of block.
    void process(float* block, int count);

private:
    int length_;
    SVBell topCut_;
    SVLowShelf shelf_;
    CubicSpline<255, float> curve_;
    OnePoleLag dcBlocker_;
};

// The second triode behind the Preamp control's gain network (second order, its position a
// block-rate smoothed taper, designed for position 0.5 until the first block), with a 5 Hz DC blocker.
class JCM800BVSPreampStage2 {
public:
    JCM800BVSPreampStage2(int length, float rate);
    // The block-rate step: the smoothed Preamp position sets the gain network.
    void stepControls();
    // The first count samples (at most length) of block, with the network as it stands.
    void process(float* block, int count);
    // A finite value as it comes (NaN and -infinity as 0, +infinity as 1); the taper takes it within
    // 0..1 when the next block starts.
    void setPreamp(float value, bool immediate);

private:
    void updateNetwork(double position);

    int length_;
    SmoothedValue preamp_;
    TaperPiecewiseLinear taper_;
    CircuitSection<2> network_;
    CubicSpline<255, float> curve_;
    OnePoleLag dcBlocker_;
};

// The third triode behind the fixed coupling network, with a 5 Hz DC blocker.
class JCM800BVSPreampStage3 {
public:
    JCM800BVSPreampStage3(int length, float rate);
    // The first count samples (at most length) of block.
    void process(float* block, int count);

private:
    int length_;
    BiQuad network_;
    CubicSpline<255, float> curve_;
    OnePoleLag dcBlocker_;
};

// The preamp at four times the rate: the three triode stages in series, in place on the oversampled
// block.
class JCM800BVSPreamp {
public:
    JCM800BVSPreamp(int length, float rate);

    // One block: stepControls(), then the first length samples.
    void process(float* block);
    // The block-rate step: the smoothed Preamp position sets the gain network.
    void stepControls() { stage2_.stepControls(); }
    // The stages over the first count samples (at most length), with the controls as they stand; a
    // block may run in parts one after another.
    void process(float* block, int count);
    // A finite value as it comes (NaN and -infinity as 0, +infinity as 1); the taper takes it within
    // 0..1 when the next block starts.
    void setPreamp(float value, bool immediate) { stage2_.setPreamp(value, immediate); }

private:
    int length_;
    JCM800BVSPreampStage1 stage1_;
    JCM800BVSPreampStage2 stage2_;
    JCM800BVSPreampStage3 stage3_;
};

// The three-knob passive tone stack loaded by the master potentiometer, third order, its
// coefficients following the smoothed positions sample by sample (3.2 ms smoothers from 0), then
// the fitted corrections: a 3 kHz high shelf on the master, a +3 dB 125 Hz peak, the treble and mid
// levels, and at low treble a notch (its depth and centre on the master) with a 20 kHz lift. In
// place on blockSize samples.
class JCM800BVSTonestack {
public:
    JCM800BVSTonestack(int blockSize, float sampleRate);

    void process(float* block);
    // Bass held within 1e-10..0.9999, the others within 0.0001..0.9999; NaN reads as the lower end.
    void setBass(float value, bool immediate);
    void setMid(float value, bool immediate);
    void setTreb(float value, bool immediate);
    void setMasterVolume(float value, bool immediate);

    // The fitted corrections as the last sample left them.
    const BqHighShelf& getMasterShelf() const { return masterShelf_; }
    const BqPeak& getLowPeak() const { return lowPeak_; }
    const BqPeak& getNotch() const { return notch_; }
    const BqPeak& getTopLift() const { return topLift_; }

private:
    // Designed, and every smoothed position settled at the one the filters were last set for.
    bool rests() const;

    int blockSize_;
    // One taper per list, in the order the stack reads them: the four potentiometer tapers, then the
    // master shelf's amplitude, the two output factors, the two correction weights and the notch's
    // depth and centre.
    TaperPiecewiseLinear bassTaper_;
    TaperPiecewiseLinear midTaper_;
    TaperPiecewiseLinear trebleTaper_;
    TaperPiecewiseLinear masterTaper_;
    TaperPiecewiseLinear masterShelfAmplitude_;
    TaperPiecewiseLinear trebleOutputFactor_;
    TaperPiecewiseLinear midOutputFactor_;
    TaperPiecewiseLinear weightFirstTenth_;
    TaperPiecewiseLinear weightSecondTenth_;
    TaperPiecewiseLinear notchDepthScale_;
    TaperPiecewiseLinear notchFreqHz_;
    SmoothedValue bass_;
    SmoothedValue mid_;
    SmoothedValue treble_;
    SmoothedValue master_;
    CircuitSection<3> network_;
    BqHighShelf masterShelf_;
    BqPeak lowPeak_;
    BqPeak notch_;
    BqPeak topLift_;
    std::array<float, 4> applied_{}; // the smoothed positions the filters were last set for
    bool designed_ = false;
    float level_ = 1.0f; // the treble and mid levels at those positions
};

// The push-pull power amp at four times the rate: the presence voicing (a drive multiplier, a
// 20 kHz bell, a low shelf and an 8 kHz high shelf, stepped once per block from block-rate
// smoothers that start at 0, so the amp is silent until setPresence runs), the phase splitter's two
// halves (double-precision splines), the power tubes with their grid-bias shift, the sum less its
// rest value 3.033304 and a 5 Hz DC blocker. In place on the oversampled block.
class JCM800BVSPowerAmp {
public:
    JCM800BVSPowerAmp(int length, float rate);
    // The phase splitter's two curves, as built.
    const CubicSpline<50, double>& getSplitterCurveA() const { return splitterA_.curve(); }
    const CubicSpline<50, double>& getSplitterCurveB() const { return splitterB_.curve(); }

    // One block: stepControls(), then the first length samples.
    void process(float* block);
    // The block-rate step of the presence voicing.
    void stepControls();
    // The stages over the first count samples (at most length), with the voicing as it stands; a
    // block may run in parts one after another.
    void process(float* block, int count);
    void setPresence(float value, bool immediate);

    // The presence voicing's filters as the last block step left them.
    const SVBell& getBell() const { return bell_; }
    const SVLowShelf& getLowShelf() const { return lowShelf_; }
    const SVHighShelf& getHighShelf() const { return highShelf_; }

    static constexpr float kRestLevel = 3.033304f;

private:
    int length_;
    float drive_ = 0.0f;
    SVBell bell_;
    SVLowShelf lowShelf_;
    SVHighShelf highShelf_;
    // The phase splitter's halves: only their curves are read (in double), the stages' settings and
    // work buffers are carried.
    CurveStage<CubicSpline<50, double>> splitterA_;
    CurveStage<CubicSpline<50, double>> splitterB_;
    // The halves' power tubes: their curves and the bias shifts in their settings, run inline.
    CurveStage<PiecewiseCubic> tubeA_;
    CurveStage<PiecewiseCubic> tubeB_;
    OnePoleLag dcBlocker_;
    // One taper per presence list: the drive factor, the bell's gain, the low shelf's gain and corner,
    // the high shelf's gain; each result has its own smoother, in the same order.
    TaperPiecewiseLinear driveFactor_;
    TaperPiecewiseLinear bellGainDb_;
    TaperPiecewiseLinear lowShelfGainDb_;
    TaperPiecewiseLinear lowShelfFreqHz_;
    TaperPiecewiseLinear highShelfGainDb_;
    std::vector<SmoothedValue> presenceSmoothers_;
};

// The fixed output equaliser: two low shelves (294 Hz and 3517 Hz) and three peaks (5107 Hz, 7403 Hz
// and 10204 Hz) in series, then the output gain 10^0. In place on blockSize samples.
class JCM800BVSOutputEq {
public:
    JCM800BVSOutputEq(int blockSize, float sampleRate);
    void process(float* block);

private:
    int blockSize_;
    BqLowShelf lowShelf_;
    BqLowShelf highLowShelf_;
    BqPeak notch_;
    BqPeak peak_;
    BqPeak topCut_;
    float outputGain_ = 1.0f;
};

// A British single-channel head derived from its circuit, in mono and in place on its own block
// buffer (the units write the inputs' mix into getBlockBuffer(), call process on it and copy it
// to both outputs): the preamp at four times the rate, the tone stack with the master inside it,
// the power amp at four times the rate, a power-supply sag gain, a fixed five-filter output
// equaliser and an inverted polarity.
//
// Every control is a position 0..1; immediate true jumps its smoothers. The unit serialises the
// setters with process() on its audio thread; every buffer is allocated at construction.
class JCM800BVS {
public:
    JCM800BVS(int blockSize, float sampleRate);

    // blockSize samples, zeroed when built.
    float* getBlockBuffer() { return mono_.data(); }
    // One block of blockSize samples, in place.
    void process(float* buffer);

    void setPreamp(float value, bool immediate) { preamp_.setPreamp(value, immediate); }
    void setBass(float value, bool immediate) { tonestack_.setBass(value, immediate); }
    void setMid(float value, bool immediate) { tonestack_.setMid(value, immediate); }
    void setTreb(float value, bool immediate) { tonestack_.setTreb(value, immediate); }
    void setMasterVolume(float value, bool immediate) { tonestack_.setMasterVolume(value, immediate); }
    void setPresence(float value, bool immediate) { powerAmp_.setPresence(value, immediate); }

    // The sag supply's constants; no control reaches them.
    void setSagAttack(float seconds) { supply_.setAttackTime(seconds); }
    void setSagRelease(float seconds) { supply_.setReleaseTime(seconds); }
    void setSagThreshold(float threshold) { supply_.setThreshold(threshold); }

    static constexpr float kSagLevel = 0.029444445f;

private:
    [[maybe_unused]] float sampleRate_;
    int blockSize_;
    std::vector<float> mono_;
    int oversampledLength_;
    UpDownSampler preampSampler_;
    std::vector<float> preampBuffer_;
    UpDownSampler powerSampler_;
    std::vector<float> powerBuffer_;
    JCM800BVSPreamp preamp_;
    JCM800BVSTonestack tonestack_;
    JCM800BVSPowerAmp powerAmp_;
    PowerSupply2 supply_;
    JCM800BVSOutputEq outputEq_;
};
