#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/PushbuttonFilter.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"

// The C45 switch of the BE100 preamp: -6.5 dB at 280 Hz (Q 0.25), -2 dB at 40 Hz (Q 0.7), then x 2.0654.
class BE100C45Switch : public PushbuttonFilter {
public:
    BE100C45Switch(int blockSize, float sampleRate);

private:
    class Filters : public IFilter {
    public:
        Filters(int blockSize, float sampleRate);
        void process(float* block) override;

    private:
        int blockSize_;
        SVBell mid_;
        SVBell low_;
    };
    Filters filters_;
};

// The Voice switch of the BE100 preamp: a -3.6 dB low shelf at 390 Hz, Q 0.4.
class BE100VoiceSwitch : public PushbuttonFilter {
public:
    BE100VoiceSwitch(int blockSize, float sampleRate);

private:
    class Filter : public IFilter {
    public:
        Filter(int blockSize, float sampleRate);
        void process(float* block) override { shelf_.processInPlace(block, blockSize_); }

    private:
        int blockSize_;
        SVLowShelf shelf_;
    };
    Filter filter_;
};

// The BE100 preamp at three times the base rate: five triode stages with the HBE (an extra first-stage
// path), Fat (the bass the 480 Hz high-pass removes), C45, Sat (the harder fifth stage, +5 dB) and Voice
// switches, each blend gliding over 20 ms, and the gain knob (20 ms) before the last stages.
class BE100Preamp {
public:
    BE100Preamp(int blockSize, float sampleRate);
    // One block: [first, last) (blockSize samples) into out; out may equal first.
    void process(const float* first, const float* last, float* out);
    void setGain(float value, bool immediate);
    void setHBE(bool on) { on ? hbe_.setTargets(0.0f, 1.0f) : hbe_.setTargets(1.0f, 0.0f); }
    void setFat(bool on) { on ? fat_.setTargets(0.0f, 1.0f) : fat_.setTargets(1.0f, 0.0f); }
    void setSat(bool on) { on ? sat_.setTargets(kSatBoost, 0.0f) : sat_.setTargets(0.0f, 1.0f); }
    void setC45(bool on) { c45_.setEnabled(on); }
    void setVoice(bool on) { voice_.setEnabled(on); }
    void reset();

    static constexpr int kOversampling = 3;
    // The Sat switch's gain on the fifth stage's output (about +5 dB) while it is on.
    static constexpr float kSatBoost = 1.7783f;
    // The fixed filters of the chain (all at three times the rate): the 40 Hz high-pass of the HBE
    // branch, the Fat pair's 480 Hz one-pole high-pass and -10 dB bell at 10 Hz, the -3 dB shelf at
    // 9 kHz, the two 20 Hz coupling high-passes, the 57 Hz high-pass before the gain and the -6 dB
    // low shelf at 1 kHz after it.
    static constexpr float kBranchHighPassHz = 40.0f;
    static constexpr float kFatHighPassHz = 480.0f;
    static constexpr float kFatBellDb = -10.0f;
    static constexpr float kFatBellHz = 10.0f;
    static constexpr float kHighShelfDb = -3.0f;
    static constexpr float kHighShelfHz = 9000.0f;
    static constexpr float kCouplingHz = 20.0f;
    static constexpr float kStageHighPassHz = 57.0f;
    static constexpr float kLowShelfDb = -6.0f;
    static constexpr float kLowShelfHz = 1000.0f;

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_; // the base rate; every filter here runs at three times it
    SVHpf inputHighPass_;
    OnePoleLag fatHighPass_;
    SVHighShelf highShelf_;
    SVBell fatBell_;
    BE100C45Switch c45_;
    OnePoleLag coupling1_;
    SVHpf stageHighPass_;
    SmoothedValue gain_;
    SVLowShelf lowShelf_;
    OnePoleLag coupling2_;
    BE100VoiceSwitch voice_;
    SmoothedPair hbe_;
    SmoothedPair fat_;
    SmoothedPair sat_;
    // The five triode stages: each owns its curve and a work buffer of three blocks, and runs a block
    // through that buffer and the curve's block form (processWithEnds; these curves have no end rows,
    // so every input is clamped to the curve's range). The chain's steps name this block kernel as
    // the stage-over-a-curve form; the stage's member kind (a curve stage on a PiecewiseCubic curve)
    // holds, and the kernel is the same copy-then-curve arithmetic over the stage's own buffer.
    CurveStage<PiecewiseCubic> stages_[5];
    UpDownSampler::UpSampleFilter36 antiAlias_[4];
    // One block at the base rate and two at three times it. The preamp runs in place on the block it
    // is given, so the base-rate buffer is held but never read: copying the block through it would
    // give the same samples.
    std::vector<float> block_;
    std::vector<float> a_;
    std::vector<float> b_;
};

// The BE100 power amp, per sample at three times the base rate: presence, the two phase-splitter halves
// into two bias-shifting output tubes (threshold 39.8), negative feedback of their sum into the
// splitter, and a 10 Hz DC blocker.
class BE100PowerAmp {
public:
    BE100PowerAmp(int blockSize, float sampleRate);
    // One block: [first, last) (blockSize samples) into out; the amp runs it in place (out equal
    // to first), and a separate out works alike.
    void process(const float* first, const float* last, float* out);
    void setPresence(float value);
    void reset();

    // Output tube 1 (0) or 2 (1) as built.
    const BiasShiftShaper& tube(int which) const { return which == 0 ? output1_ : output2_; }

    static constexpr int kOversampling = 3;
    // The share of the two tubes' summed output fed back into the phase splitter, each sub-sample.
    static constexpr float kFeedback = 0.01f;

private:
    float sampleRate_;
    OnePoleLag dcBlocker_;
    // The two phase-splitter halves are static curve stages read one sample at a time (evaluate), and
    // the two output tubes curve stages whose operating point shifts, each stepped once per sub-sample
    // by the bias-shift shaper's processSample (attack and release coefficients, offset, threshold and
    // curve: all such a stage holds). Each of the four keeps a work buffer of three blocks, as the
    // amp's other curve stages do, though this per-sample loop never reads them.
    CurveStage<PiecewiseCubic> drive1_;
    CurveStage<PiecewiseCubic> drive2_;
    BiasShiftShaper output1_;
    BiasShiftShaper output2_;
    UpDownSampler::UpSampleFilter36 inFilter_;
    UpDownSampler::UpSampleFilter36 outFilter_;
    OneDli presence_;
    float feedback_ = 0.0f;
    // The per-sample chain runs a block at a time, the same samples in the same order: the block
    // length and a buffer of three blocks for the held samples carry it.
    int blockSize_;
    std::vector<float> over_;
};

// The BE100 sag: a PowerSupply2 from the middle row of the amp's sag table, input gain 1.
class BE100PowerSupply : public PowerSupply2 {
public:
    explicit BE100PowerSupply(float sampleRate);
};

// The BE100 amp: the switchable preamp, the bass/treble/mid tone stack, the master volume, the power
// amp, the power-supply sag, the output trim, negated. Its output polarity (+1, or -1 while HBE is on)
// is for the owning unit, which multiplies the block by it. Mono.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN gain or master is ignored; the tone and presence controls take NaN as 0.
class BE100 : public StandardAmpAlgorithmInterface {
public:
    // A block size below 1 makes process a no-op.
    BE100(int blockSize, float sampleRate, float inputLevel);

    void setGain(float value, bool immediate) override;
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setPresence(float value, bool immediate) override;
    void setSag(int index, bool immediate) override;
    void setC45(bool on);
    void setFat(bool on);
    void setHBE(bool on);
    void setSat(bool on);
    // Only the low byte of on is read (non-zero: on). The amp takes the switch as the int its host
    // hands over; the unit's bool arrives as 0 or 1, which reads the same.
    void setVoice(int on);

    float getOutputPolarity() const { return outputPolarity_; }
    // The supply as the sag row left it (its threshold tells the row).
    const BE100PowerSupply& powerSupply() const { return powerSupply_; }
    // The unit writes the mono input of one block here before process.
    float* getInputBuffer() { return input_.data(); }
    // One block: [first, last) (blockSize samples) into out; out may equal first.
    void process(const float* first, const float* last, float* out);
    void reset();

    // The three fixed gains at full precision: the two powers of ten as their nearest floats and the output
    // trim as 0.026566416. The figures 0.0801401, 0.0426306 and 0.0265664 are the same gains rounded to
    // seven decimal places, so the full values read as those figures too, while the rounded literals
    // would sit 3, 12 and 9 ulps away from the gains the BE100 units are voiced with.
    static constexpr float kHbePathGain = 0.08014012f;   // 10^-1.09615
    static constexpr float kPowerAmpInput = 0.042630557f; // 10^-1.370279
    static constexpr float kOutputTrim = 0.026566416f;

private:
    // In the amp's order: the four stages, five buffers of one block (three that the chain never needs,
    // since each of its steps runs in place on the processing buffer, then the processing buffer and
    // the input buffer), the master, the sample rate, the input gain, the block size and the output
    // polarity. The input buffer is declared last of the five so that the destructor releases it
    // first, then the processing buffer, then the three others.
    BE100Preamp preamp_;
    ThreeDli toneStack_;
    BE100PowerSupply powerSupply_;
    BE100PowerAmp powerAmp_;
    std::vector<float> spare_[3];
    std::vector<float> work_;
    std::vector<float> input_;
    SmoothedValue masterGain_;
    [[maybe_unused]] float sampleRate_;
    float inputLevel_;
    int blockSize_;
    float outputPolarity_ = 1.0f;
};
