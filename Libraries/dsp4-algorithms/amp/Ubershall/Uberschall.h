#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/PowerSupplyConstants.h"

// The Uberschall preamp: input filters, four curve stages at three times the rate with the gain
// EQ and interstage filters between them, decimation, the three-knob tone stack (its gains always
// glide) and two output filters, in place on one block.
class UberschallPreamp {
public:
    UberschallPreamp(int blockSize, float sampleRate);
    // [first, last) of the block size into out; out may be first.
    void process(const float* first, const float* last, float* out);

    // Position 0..1 (outside, NaN included: logged and clamped by the EQ).
    void setGain(float position, bool immediate);
    ThreeDli& tonestack() { return tonestack_; }
    const OneDli& gainTone() const { return gainEq_; }

    static constexpr int kOversampling = 3;

private:
    // A triode stage owns its curve and a work buffer of three blocks and runs a span through them by
    // processWithEnds, the copy-then-curve kernel the chain names for a stage over its curve: each
    // stage keeps its own curve and buffer, which is what an owning stage is, and the kernel's
    // arithmetic is the same whichever object keeps the curve.
    using Stage = CurveStage<PiecewiseCubic>;

    int blockSize_;
    float sampleRate_;
    float oversampledRate_;
    // The stages in the order the block runs them.
    SVHpf inputHighPass_;
    SVLpf inputLowPass_;
    SVHighShelf inputShelf_;
    UpDownSampler::UpSampleFilter36 antiImaging_;
    Stage stage1_;
    OnePoleLag dcBlocker1_;
    OneDli gainEq_;
    OnePoleLag highPass614_;
    SVLowShelf lowShelf220_;
    OnePoleLag highPass20_;
    OnePoleLpf lowPass6000_;
    Stage stage2_;
    OnePoleLag dcBlocker2_;
    SVLowShelf lowShelf30_;
    OnePoleLpf lowPass2100_;
    Stage stage3_;
    OnePoleLag dcBlocker3_;
    OnePoleLpf lowPass2900_;
    Stage stage4_;
    UpDownSampler::UpSampleFilter36 antiAliasing_;
    OnePoleLag dcBlockerBase_;
    ThreeDli tonestack_;
    SVBell outputBell_;
    SVLowShelf outputShelf_;
    // The base-rate block and the oversampled one.
    std::vector<float> block_;
    std::vector<float> oversampled_;
};

// The Uberschall power amp, sample by sample: the presence bell and voicing, then three passes at
// three times the rate through the two mirrored halves, each a curve and a grid-bias shaper, with
// negative feedback of the previous pass's sum, and a 10 Hz DC blocker.
class UberschallPowerAmp {
public:
    // Built at presence 0.6: the bell at its setting there, the voicing's gains at their position
    // 0.5 blend and gliding to their 0.6 targets.
    UberschallPowerAmp(int blockSize, float sampleRate);
    float processSample(float x);
    // processSample() on each sample of [first, last) in turn (up to the block size) into out; out
    // may be first.
    void process(const float* first, const float* last, float* out);
    // The grid-bias shift of each half (0 until its curve's output passes the shaper's threshold).
    float biasShiftA() const { return biasA_.offset(); }
    float biasShiftB() const { return biasB_.offset(); }
    // Output stage 0 (A) or 1 (B), read-only.
    const BiasShiftShaper& outputStage(int stage) const { return stage == 0 ? biasA_ : biasB_; }
    // The presence bands' per-sample gain glide coefficient.
    float glideCoefficient() const { return glide_; }
    // p held within 0..1 (NaN ignored). Returns the bell's gain in dB.
    float setPresence(float p);

private:
    using Stage = CurveStage<PiecewiseCubic>;

    float sampleRate_;
    OnePoleLag dcBlocker_;
    SVBell bell_;
    // The presence bands: ten rows of band gains and crossovers picked by the presence position
    // (position x 8.9999 selects two neighbouring rows), stepped here once per sample with the
    // band-gain glide below (a 10 Hz one-pole step, 1 - exp(-2 pi 10 / fs)).
    OneDliN presence_;
    float glide_;
    // The drive curves, each read one sample at a time (evaluate), and the two output stages: bias-shift
    // shapers over their own curves, stepped once per sub-sample (processSample). A drive curve is a
    // stage that owns its curve, as every curve stage of this amp does; its evaluate is the curve at
    // the sample, the value the one-sample lookup of a stage over a borrowed curve gives.
    Stage pathA_;
    Stage pathB_;
    BiasShiftShaper biasA_;
    BiasShiftShaper biasB_;
    UpDownSampler::UpSampleFilter36 antiImaging_;
    UpDownSampler::UpSampleFilter36 antiAliasing_;
    float feedback_ = 0.0f;
    float feedbackFactor_ = 0.0044444f;
    // The held input of a block at three times the rate, for the block form of process.
    std::vector<float> over_;
};

// The supplies of the two amps: second-generation sag from the middle row of their shared table.
class UberschallPowerSupply : public PowerSupply2 {
public:
    explicit UberschallPowerSupply(float sampleRate);
};
class UberschallKVPowerSupply : public PowerSupply2 {
public:
    explicit UberschallKVPowerSupply(float sampleRate);
};

// The Uberschall's output voicing: six state-variable sections at the base rate, in this order, a
// +6 dB bell at 700 Hz (Q 0.8), +2 dB at 933 Hz (Q 0.2), -1.5 dB at 83 Hz (Q 1), -6 dB at 160 Hz
// (Q 2), -3 dB at 1885 Hz (Q 0.8) and a +3 dB high shelf at 1 kHz (Q 2).
class UberschallVoicingEq {
public:
    UberschallVoicingEq(int blockSize, float sampleRate);
    // Its sample count of samples from first through the six sections into out; out may be first.
    void process(const float* first, const float* last, float* out);

private:
    int count_;
    SVBell bell700_;
    SVBell bell933_;
    SVBell bell83_;
    SVBell bell160_;
    SVBell bell1885_;
    SVHighShelf shelf_;
};

// The high-gain Uberschall amps, mono: input x fullScale, the preamp, the master (a linear gain
// smoothed per sample, starting at 0), x 0.05, the power amp, the second-generation sag supply
// (setting 1 at construction); then Uberschall runs its six-section output EQ, and each amp its own
// final scale. Gain, bass, mid, treble, sag, master and presence come through the amp interface;
// the other setters log "<setter> not implemented". The unit fills getInputBuffer() with (L + R) / 2.
// The members and steps the two amps share live here, up to the power amp. Each amp (`Amp`) then
// declares the rest of its members itself, in the order of its signal path: the Uberschall its
// voicing and then the master volume (a linear gain smoothed per sample at the sample rate from 0),
// the work buffer, the input buffer the unit writes its mono mix into and the input level; the KV
// amp, which has no voicing, the same four alone. The steps here reach those four through `Amp`.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
template <typename Supply, typename Amp> class UberschallAmp : public StandardAmpAlgorithmInterface {
public:
    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    // The flag is not used: the tone stack's gains always glide.
    void setBass(float value, bool immediate) override;
    void setMid(float value, bool immediate) override;
    void setTreb(float value, bool immediate) override;
    void setSag(int value, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    void setPresence(float value, bool immediate) override;

    float* getInputBuffer() { return amp().input_.data(); }
    const PowerSupply2& powerSupply() const { return powerSupply_; }

protected:
    UberschallAmp(int blockSize, float sampleRate, const char* logTag);

    // The shared steps of a block over the work buffer, from the input scaling to the supply sag;
    // returns the work buffer, which holds the block's blockSize() samples.
    float* runThroughSupply(const float* first);
    int blockSize() const { return blockSize_; }

private:
    Amp& amp() { return static_cast<Amp&>(*this); }

    const char* logTag_;
    [[maybe_unused]] float sampleRate_;
    int blockSize_;
    UberschallPreamp preamp_;
    Supply powerSupply_;
    UberschallPowerAmp powerAmp_;
};

class Uberschall : public UberschallAmp<UberschallPowerSupply, Uberschall> {
public:
    Uberschall(int blockSize, float sampleRate, float fullScale);
    // [first, last) of the block size into out; out may be first.
    void process(const float* first, const float* last, float* out);
    // One block of blockSize samples from input into output: the units' block call.
    void process(const float* input, float* output) { process(input, input + blockSize(), output); }

    static constexpr float kOutputScale = 0.08446215f;

private:
    friend class UberschallAmp<UberschallPowerSupply, Uberschall>;

    UberschallVoicingEq voicing_;
    SmoothedValue master_;
    std::vector<float> work_;
    std::vector<float> input_;
    float inputGain_;
};
