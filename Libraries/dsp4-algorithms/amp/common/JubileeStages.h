#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDliBiquad.h"
#include "dsp4-math/UpDownSampler.h"

// The stages of the three Jubilee channels. Every stage belongs to its channel's audio thread; all
// buffers are sized at construction and nothing allocates while processing.

// A curve stage of a preamp chain: its curve (clamped to its range for the first triode, with end
// segments beyond it for the later ones) times its scale, run through its 3N work buffer. The chain's
// members are curve stages that hold their settings, curve and buffer, so the stage owns its curve;
// the kernels the steps name for a stage over its curve (the block form, the one-sample lookup, the
// bias-shift lookup) are this stage's processWithEnds, evaluate and evaluateBiasShift, the same
// arithmetic whichever object keeps the curve.
using JubileeStage = CurveStage<PiecewiseCubic>;

// The steps every channel's preamp shares, at three times the rate: repetition upsampling and the
// anti-imaging cascade, the input shelf, the input low-pass, the first triode (clamped to [-6, 6]),
// a 10 Hz coupling and the gain control's three-band interpolator; at the end the anti-aliasing
// cascade, decimation into buffer O and the output coupling at the base rate. They run on the
// members each preamp class declares itself, in its own order (P is that class).
template <typename P> class JubileePreampSteps {
public:
    // Clamped to 0..1 by the interpolator (NaN as 0); immediate snaps, otherwise a 10 Hz glide.
    void setGain(float value, bool immediate);

    static constexpr int kFactor = 3;

protected:
    // The whole chain from in into out: each input held three times, the anti-imaging cascade over
    // the whole oversampled block, the front stages, chain(first, last) (the channel's own stages),
    // the anti-aliasing cascade over the whole block, the first of every three into buffer O and the
    // output coupling from O into out.
    template <typename Chain> void around(const float* in, float* out, Chain&& chain);
    void resetShared();

private:
    P& self() { return static_cast<P&>(*this); }
    void hold(const float* in);
    void front(float* first, float* last);
    void back(float* out);
};

// The normal channel: two shelves, a triode, a further 3x pass, a triode behind a 1400 Hz shelf and
// the last triode.
class JubileePreamp : public JubileePreampSteps<JubileePreamp> {
public:
    JubileePreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // N samples of [first, last) into out (the range's end is not read).
    void process(const float* first, const float* /*last*/, float* out) { process(first, out); }
    void reset();

    // The gain after the second stage's coupling: 10^-1.02555 as its nearest float.
    static constexpr float kAfterStage2 = 0.094286605f;

private:
    friend class JubileePreampSteps<JubileePreamp>;

    int blockSize_;
    float oversampledRate_;
    std::vector<float> work_;   // buffer W, 3N
    std::vector<float> output_; // buffer O, N
    SosCascade5Record antiImaging_ = SosCascade5Record::of(upsamplefilters::kSections310);
    SosCascade5Record midFilter_ = SosCascade5Record::of(upsamplefilters::kSections310);
    SosCascade5Record antiAliasing_ = SosCascade5Record::of(upsamplefilters::kSections310);
    SVLowShelf inputShelf_;
    OnePoleLpf inputLowPass_;
    JubileeStage stage1_;
    OnePoleLag coupling_;
    OneDli gain_;
    SVLowShelf lowShelf_;
    SVHighShelf highShelf1_;
    JubileeStage stage2_;
    OnePoleLag coupling2_;
    SVHighShelf highShelf2_;
    JubileeStage stage3_;
    OnePoleLag coupling3_;
    JubileeStage stage4_;
    OnePoleLag outputCoupling_;
};

// The rhythm channel: two clipping triodes and a 12 kHz low-pass before the normal channel's last
// two. Its rhythm-clip pair is set by the switch; no stage of the chain reads it.
class JubileeClipPreamp : public JubileePreampSteps<JubileeClipPreamp> {
public:
    JubileeClipPreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // N samples of [first, last) into out (the range's end is not read).
    void process(const float* first, const float* /*last*/, float* out) { process(first, out); }
    void reset();
    // The gain after the input shelves: 10^-0.76 as its nearest float.
    static constexpr float kAfterShelves = 0.17378008f;
    void setRhythmClip(bool on) { rhythmClip_.setImmediate(on ? 0.0f : 1.0f, on ? 1.0f : 0.0f); }
    const SmoothedPair& rhythmClip() const { return rhythmClip_; }

private:
    friend class JubileePreampSteps<JubileeClipPreamp>;

    int blockSize_;
    float oversampledRate_;
    // The members it shares with the normal channel's preamp, then its own.
    std::vector<float> work_;   // buffer W, 3N
    std::vector<float> output_; // buffer O, N
    SosCascade5Record antiImaging_ = SosCascade5Record::of(upsamplefilters::kSections310);
    SosCascade5Record antiAliasing_ = SosCascade5Record::of(upsamplefilters::kSections310);
    OnePoleLpf inputLowPass_;
    JubileeStage stage1_;
    OnePoleLag coupling_;
    OneDli gain_;
    SVHighShelf highShelf2_;
    JubileeStage stage3_;
    OnePoleLag coupling3_;
    JubileeStage stage4_;
    OnePoleLag outputCoupling_;
    SVLowShelf inputShelf_;
    std::vector<float> clip_; // buffer B, 3N: the clip section's oversampled block
    SVLowShelf clipLowShelf_;
    SVHighShelf clipHighShelf_;
    JubileeStage clipStageA_;
    OnePoleLag clipCoupling_;
    JubileeStage clipStageB_;
    OnePoleLpf clipLowPass_;
    SmoothedPair rhythmClip_;
};

// The lead channel: a 28 Hz high-pass and a -10 dB top shelf, two triodes, a 6 kHz low-pass, the lead
// master (3.2 ms per oversampled sample, from 0) and the last two triodes.
class JubileeLeadPreamp : public JubileePreampSteps<JubileeLeadPreamp> {
public:
    JubileeLeadPreamp(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // N samples of [first, last) into out (the range's end is not read).
    void process(const float* first, const float* /*last*/, float* out) { process(first, out); }
    void reset();
    // b + (c - b) min(max(v, b), c) with b = 10^-3.1, c = 10^-0.085; NaN as b.
    void setMasterVolumeLead(float value, bool immediate);
    // The level the lead master moves to.
    float masterVolumeLeadTarget() const { return leadMaster_.getTarget(); }

private:
    friend class JubileePreampSteps<JubileeLeadPreamp>;

    int blockSize_;
    float oversampledRate_;
    std::vector<float> work_;   // buffer W, 3N
    std::vector<float> output_; // buffer O, N
    SosCascade5Record antiImaging_ = SosCascade5Record::of(upsamplefilters::kSections310);
    SosCascade5Record antiAliasing_ = SosCascade5Record::of(upsamplefilters::kSections310);
    SVLowShelf inputShelf_;
    OnePoleLpf inputLowPass_;
    JubileeStage stage1_;
    OnePoleLag coupling_;
    OneDli gain_;
    SVHpf leadHighPass_;
    SVHighShelf leadShelf_;
    JubileeStage stage2_;
    OnePoleLag coupling2_;
    JubileeStage stage3_;
    OnePoleLpf leadLowPass_;
    OnePoleLag coupling3_;
    SmoothedValue leadMaster_;
    JubileeStage stage4_;
    OnePoleLag coupling4_;
    JubileeStage stage5_;
    OnePoleLag outputCoupling_;
};

// The power amp shared by the channels, one input sample at a time: the presence interpolator
// (always gliding, times 0.93123), then three passes with that value held: the anti-imaging
// cascade's one-sample step, each half's phase-splitter curve and power tube with its grid-bias
// shift (threshold 43.9), the sum less its rest value 3.03525 and the anti-aliasing cascade's step;
// only the third pass's result goes on, through a 10 Hz DC blocker. The four curve stages are
// evaluated sample by sample; their work buffers stay unused.
class JubileePowerAmp {
public:
    JubileePowerAmp(int blockSize, float sampleRate);
    void process(float* block);
    // N samples of [first, last) into out; out may equal first (the range's end is not read).
    void process(const float* first, const float* last, float* out);
    void setPresence(float value);
    // Both thresholds from 61.46 (0) through 43.9 (0.5) to 26.34 (1); the release target stays.
    void setPowerAmpBias(float value);
    void reset();
    // Power tube A's (0) or B's (1) grid-bias settings.
    const CurveStageSettings& tubeGridSettings(int tube) const { return (tube == 0 ? biasA_ : biasB_).settings(); }

    static constexpr float kRestLevel = 3.03525f;

private:
    int blockSize_;
    float sampleRate_;
    OneDli presence_;
    UpDownSampler::UpSampleFilter310SBS up_;
    UpDownSampler::UpSampleFilter310SBS down_;
    CurveStage<PiecewiseCubic> curveA_;
    CurveStage<PiecewiseCubic> curveB_;
    CurveStage<PiecewiseCubic> biasA_;
    CurveStage<PiecewiseCubic> biasB_;
    OnePoleLag dcBlocker_;
};

// The Jubilee tone stack: the interpolated three-band stack over the Jubilee tone table.
class JubileeTonestack : public ThreeDliBiquad {
public:
    JubileeTonestack(int blockSize, float sampleRate);
};

// The Jubilee sag: a PowerSupply2 from the middle row of the amp's sag table, input gain 1.
class JubileePowerSupply : public PowerSupply2 {
public:
    explicit JubileePowerSupply(float sampleRate);
};

// The channel's fixed output EQ: three state-variable bells in series (+12.44 dB at 9274.9 Hz,
// +2.51 dB at 243.84 Hz, -1.19 dB at 80.7 Hz), designed at the base rate.
class JubileeOutputEq {
public:
    JubileeOutputEq(int blockSize, float sampleRate);
    // blockSize samples from first into out (out may equal first); last is not read.
    void process(const float* first, const float* last, float* out);
    void reset();

private:
    int blockSize_;
    SVBell bell1_;
    SVBell bell2_;
    SVBell bell3_;
};

// A Jubilee channel: input level, its preamp, the tone stack, the master volume (per sample, 3.2 ms,
// from 0: silent until set, never below 0.001 once set), the power amp, the sag, the channel's output
// gain and three fixed bells. The units mix their inputs into getInputBuffer() and call process.
template <typename Preamp> class JubileeChannel : public StandardAmpAlgorithmInterface {
public:
    void setGain(float value, bool immediate) override { preamp_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override { tone_.setControl1(unit(value), immediate); }
    void setTreb(float value, bool immediate) override { tone_.setControl2(unit(value), immediate); }
    void setMid(float value, bool immediate) override { tone_.setControl3(unit(value), immediate); }
    void setSag(int value, bool immediate) override;
    void setMasterVolume(float value, bool immediate) override;
    // Always glides.
    void setPresence(float value, bool /*immediate*/) override { powerAmp_.setPresence(value); }
    void setPowerAmpBias(float value) { powerAmp_.setPowerAmpBias(value); }
    void reset();

    // blockSize samples, zeroed when built.
    float* getInputBuffer() { return input_.data(); }
    // One block: [first, last) (at most blockSize samples) into out; a shorter range runs the
    // chain on it padded with silence.
    void process(const float* first, const float* last, float* out);
    // One block of blockSize samples from in into out: the units' block, its mono mix in
    // getInputBuffer().
    void process(const float* in, float* out) { process(in, in + blockSize_, out); }

    const JubileePowerSupply& supply() const { return supply_; }
    float masterTarget() const { return master_.getTarget(); }

protected:
    JubileeChannel(int blockSize, float sampleRate, float level, float outputGain, float masterFloor);
    static float unit(float v) { return v >= 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_; // kept as built; the stages hold what they need of it
    float level_;

protected:
    Preamp preamp_;

private:
    JubileePowerSupply supply_;
    JubileePowerAmp powerAmp_;
    JubileeOutputEq outputEq_;
    JubileeTonestack tone_;
    SmoothedValue master_;
    std::vector<float> work_;
    std::vector<float> input_;
    // The channel's own constants, which each of the three classes hands to this shared base: its
    // output scale (the class's kOutputScale) and the floor of its master-volume position. They are
    // fields here, set once by the class's constructor and never changed, because the three classes
    // run one shared process.
    float outputGain_;
    float masterFloor_;
};

extern template class JubileeChannel<JubileePreamp>;
extern template class JubileeChannel<JubileeClipPreamp>;
extern template class JubileeChannel<JubileeLeadPreamp>;
