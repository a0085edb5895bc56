#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/PushbuttonFilters.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "tables/fitted/FittedCurve.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The Grindel15 gain pot as a gain-dependent three-band network (OneDli), without and with the bright
// capacitor: one block of the preamp's oversampled length in place; a new gain glides at 10 Hz.
class Grindel15Gain : public PushbuttonFilters::IFilter {
public:
    Grindel15Gain(const float (*table)[5], int blockSize, float sampleRate);
    float* process(float* block) override {
        network_.processBlock(block, block + blockSize_, block);
        return block;
    }
    void setGain(float gain) { network_.calc(gain, sampleRate_); }
    // The band splitters are filters of the preamp and start again; the gains land on their targets.
    void reset() {
        network_.reset();
        network_.snapGains();
    }

private:
    int blockSize_;
    float sampleRate_;
    OneDli network_;
};

// The gain pot with the bright capacitor: the same network on its own table (the highs kept at low gain).
class Grindel15GainBright : public Grindel15Gain {
public:
    using Grindel15Gain::Grindel15Gain;
};

// The Grindel15 sag: a PowerSupply2 from the middle row of the amp's sag table, input gain 1.
class Grindel15PowerSupply : public PowerSupply2 {
public:
    explicit Grindel15PowerSupply(float sampleRate);
    // The row of the setting (held within 0 .. 2): its attack, release, threshold and ratio.
    void setSag(int setting);
};

// The Grindel15 preamp at four times the base rate: repetition upsampling and anti-imaging, the
// triode chain of the gain structure, anti-aliasing and decimation. Structures: 0 low (stage 1, the
// gain pot with its bright switch, stage 4), 1 medium (adds stage 3 behind a 910 Hz -7 dB shelf), 2
// high (adds stage 2 behind a 250 Hz high-pass as well). Every stage is followed by a high-pass.
class Grindel15Preamp {
public:
    Grindel15Preamp(int blockSize, float sampleRate, int structure);

    // blockSize samples in place, through the chain of the structure the preamp was built with.
    void process(float* block);
    // One block from first into out (out may equal first) through the low, medium or high chain.
    void processLow(const float* first, const float* last, float* out);
    void processMed(const float* first, const float* last, float* out);
    void processHigh(const float* first, const float* last, float* out);
    void setGain(float gain);
    void setBright(bool on) { bright_.setEnabled(on); }
    // Stored (held within 0 .. 2) for the log; the path is the one built.
    void setGainStructure(int index) { storedStructure_ = index < 0 ? 0 : (index > 2 ? 2 : index); }
    int gainStructure() const { return storedStructure_; }
    void reset();

    static constexpr int kOversampling = 4;
    // The corners of the chains' filters (Hz, at the oversampled rate) and the mid shelf.
    static constexpr float kStage1HighPassHz = 200.0f;
    static constexpr float kStage2HighPassHz = 250.0f; // ahead of stage 2
    static constexpr float kCouplingHz = 20.0f;        // after stages 2, 3 and 4
    static constexpr float kLowPass1Hz = 5599.027f;
    static constexpr float kLowPass2Hz = 9000.0f;
    static constexpr float kLowPass3Hz = 8127.49f;
    static constexpr float kMidShelfDb = -7.0f;
    static constexpr float kMidShelfHz = 910.0f;
    static constexpr float kMidShelfQ = 0.58f;

private:
    template <int Structure> void runFrame(const float* first, float* out);

    int blockSize_;
    int structure_;
    int storedStructure_;
    // The four triode stages: each owns its curve (input range, output scale) and a work buffer of four
    // blocks, and runs a span through that buffer and the curve's block form (processWithEnds), the
    // copy-then-curve kernel the chains name for a stage over its curve. The stage kind holds: each
    // stage keeps its own curve and buffer, which is what an owning stage is, and the kernel is the
    // same arithmetic whichever object keeps the curve.
    CurveStage<PiecewiseCubic> stage1_;
    CurveStage<PiecewiseCubic> stage2_;
    CurveStage<PiecewiseCubic> stage3_;
    CurveStage<PiecewiseCubic> stage4_;
    OnePoleLag highPass200_;
    OnePoleLpf lowPass5599_;
    OnePoleLag highPass250_;
    OnePoleLag coupling2_;
    OnePoleLpf lowPass9000_;
    SVLowShelf midShelf_;
    OnePoleLag coupling3_;
    OnePoleLpf lowPass8127_;
    OnePoleLag coupling4_;
    // The five resampling records of the preamp: the first is the chain's anti-imaging and the
    // fifth its anti-aliasing cascade; no chain runs the three between them.
    static constexpr int kAntiImaging = 0;
    static constexpr int kAntiAliasing = 4;
    UpDownSampler::UpSampleFilter46 resampling_[5];
    std::vector<float> oversampled_;
    Grindel15Gain gainNetwork_;
    Grindel15GainBright gainNetworkBright_;
    PushbuttonFilters bright_;
};

// The Grindel15 push-pull power amp at three times the base rate: an input shelf (-3.7 dB above
// 430 Hz), the two halves driven in opposite phase, each a bias-shift shaper (threshold 10.181563,
// 1.15 ms attack, 5.8 ms release, the offset relaxing towards 0), their sum and decimation. At rest
// the halves cancel.
class Grindel15PowerAmp {
public:
    Grindel15PowerAmp(int blockSize, float sampleRate);
    // One block: [first, last) (blockSize samples) into out; out may equal first.
    void process(const float* first, const float* last, float* out);
    // Each half's bias shift to its level at bias 0 plus v times the way to its level at bias 1 (a
    // non-finite v is ignored); both levels are 0 here.
    void setBias(float v);
    // The two resampling records and the input shelf; the halves' bias shifts carry on.
    void reset();

    // The running bias shift of half A (0) or B (1).
    float biasShift(int half) const { return (half == 0 ? halfA_ : halfB_).offset(); }
    // Half A (0) or B (1) as built.
    const BiasShiftShaper& shaper(int half) const { return half == 0 ? halfA_ : halfB_; }

    static constexpr int kOversampling = 3;
    // The pad before the input shelf, 10^-0.0071785846 (about 60/61), and the drive of each half.
    static constexpr float kInputPad = 0.9836066f;
    static constexpr float kPushPullDrive = 2.5592766f;
    // Each half's bias shift: its threshold and its attack and release times in seconds. The times
    // are doubles: each coefficient 1 - exp(-1/(fs t)) is the formula's value rounded once, where a
    // time rounded to float first would put the attack one float step off at 44100 Hz and the
    // release at 48000 and 96000 Hz.
    static constexpr float kShiftThreshold = 10.181563f;
    static constexpr double kShiftAttackSec = 0.0011507;
    static constexpr double kShiftReleaseSec = 0.0058168;
    // The input shelf.
    static constexpr float kShelfDb = -3.7f;
    static constexpr float kShelfHz = 430.0f;
    static constexpr float kShelfQ = 0.52f;

private:
    static BiasShiftShaper half(const tables::FittedPiecewiseCubic<8>& curve, float sampleRate, int blockSize);

    SVHighShelf inputShelf_;
    BiasShiftShaper halfA_; // its curve the output tube's negated: the lower half
    BiasShiftShaper halfB_;
    UpDownSampler::UpSampleFilter36 inFilter_;
    UpDownSampler::UpSampleFilter36 outFilter_;
    std::vector<float> a_; // three blocks each
    std::vector<float> b_;
    std::vector<float> input_; // one block
    int blockSize_;
};

// The Grindel15 amp at one of its three gain structures (the classes Grindel15, Grindel15Med and
// Grindel15High): input level, the preamp, the tone stack and a 150 Hz -6 dB shelf, the master
// volume, the power amp, the power-supply sag, the structure's output trim and, for the medium
// structure, an inversion. Mono.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN knob is ignored (master) or taken as 0 (tone and gain networks).
class Grindel15Core : public StandardAmpAlgorithmInterface {
public:
    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    // Only the low byte of on is read (non-zero: on); the switch always fades. The units hand it their
    // bool; the setter belongs to the algorithm and takes an int read by its low byte, and a bool
    // arrives as 0 or 1, which it reads alike, so the int form is kept.
    void setBright(int on);
    void setGainStructure(int index);
    // The power amp's bias (no unit control reaches it); the interface's slot keeps its default body.
    using StandardAmpAlgorithmInterface::setBias;
    void setBias(float value) { powerAmp_.setBias(value); }

    // The unit writes the mono input of one block here before process.
    float* getInputBuffer() { return input_.data(); }
    // One block: [first, last) (blockSize samples) into out; out may equal first.
    void process(const float* first, const float* last, float* out);
    void reset();

    const Grindel15PowerAmp& powerAmp() const { return powerAmp_; }
    const SmoothedValue& masterGain() const { return masterGain_; }

    // Around the master volume: x 10^-0.325 before it, x 10^0.3 after it (each its nearest float).
    static constexpr float kPreMaster = 0.47315127f;
    static constexpr float kPostMaster = 1.9952623f;
    // The shelf behind the tone stack.
    static constexpr float kLowShelfDb = -6.0f;
    static constexpr float kLowShelfHz = 150.0f;
    static constexpr float kLowShelfQ = 0.5f;

protected:
    // The three trims are given at full precision (0.31940707, 0.070794575 = 10^(-23/20) and
    // 0.048735633); 0.319407, 0.0707946 and 0.0487356 are the same gains rounded to six digits, so
    // the full values read as those figures too, while the rounded literals would sit 3, 3 and 9
    // float steps away from them.
    // inverted: the output changes sign after the trim (the medium structure).
    Grindel15Core(int blockSize, float sampleRate, float inputLevel, int structure, float trim, bool inverted);

private:
    // A negative block size builds an amp of no samples.
    static int validBlock(int blockSize) { return blockSize > 0 ? blockSize : 0; }

    Grindel15Preamp preamp_;
    Grindel15PowerAmp powerAmp_;
    Grindel15PowerSupply powerSupply_;
    ThreeDli toneStack_;
    SmoothedValue masterGain_;
    SVLowShelf lowShelf_;
    std::vector<float> work_;
    std::vector<float> input_;
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    float inputLevel_;
    // The structure's output trim and polarity, kept beside the amp's other members: the three
    // structures share this class, and these two are what set their outputs apart.
    float trim_;
    bool inverted_;
};
