#pragma once

#include <vector>

#include "amp/common/PowerSupply2.h"
#include "amp/common/PushbuttonFilter.h"
#include "amp/common/PushbuttonFilters.h"
#include "common/PalomarGraphicEqChannel.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/fitted/FittedCurve.h"

// The stages of the two MarkIIC amp algorithms. Each is built with (block size, sample rate), runs
// exactly one block of that size per call and allocates nothing after construction; all of them
// belong to the owning amp's audio thread. Knob values are 0..1 (NaN reads as 0).

// A switch that fades one fixed filter in and out of a block (the dry block when off).
template <typename Shape> class MarkIICSwitchedFilter : public PushbuttonFilter {
public:
    MarkIICSwitchedFilter(int blockSize, float sampleRate, float gainDb, float freqHz, float q)
        : PushbuttonFilter(&filter_, blockSize, sampleRate), filter_(blockSize, sampleRate, gainDb, freqHz, q) {}
    MarkIICSwitchedFilter(const MarkIICSwitchedFilter&) = delete;
    MarkIICSwitchedFilter& operator=(const MarkIICSwitchedFilter&) = delete;

    // The filter faded in (its design read back; its state is the block's).
    const Shape& getShape() const { return filter_.shape; }

private:
    struct Filter : IFilter {
        Filter(int blockSize, float sampleRate, float gainDb, float freqHz, float q)
            : size(blockSize), shape(gainDb, freqHz, q, sampleRate) {}
        void process(float* block) override { shape.processInPlace(block, size); }
        int size;
        Shape shape;
    };
    Filter filter_;
};

// The bass-shift switch: a -6 dB shelf below 800 Hz (faded in while the control is off).
using MarkIICBassShiftPushbuttonFilter = MarkIICSwitchedFilter<SVLowShelf>;
// The deep switch: a -5 dB bell at 150 Hz (faded in while the control is off), at four times the rate.
using MarkIICDeepPushButtonFilter = MarkIICSwitchedFilter<SVBell>;

// One voicing of the tone stack: a table-driven three-band tone filter over a block in place, its
// three controls at 0.5 when built.
class MarkIICTonestackVoicing : public PushbuttonFilters::IFilter {
public:
    float* process(float* block) override;
    ThreeDli& tone() { return tone_; }

protected:
    MarkIICTonestackVoicing(const float* table, int blockSize, float sampleRate)
        : size_(blockSize), tone_(table, blockSize, sampleRate) {}

private:
    int size_;
    ThreeDli tone_;
};

// The voicing with the treble shift on.
class MarkIICTonestackTrebleShiftOn : public MarkIICTonestackVoicing {
public:
    MarkIICTonestackTrebleShiftOn(int blockSize, float sampleRate);
};

// The voicing with the treble shift off.
class MarkIICTonestackTrebleShiftOff : public MarkIICTonestackVoicing {
public:
    MarkIICTonestackTrebleShiftOff(int blockSize, float sampleRate);
};

// The tone stack: two table-driven three-band tone filters, treble shift on and off, cross-faded by
// the treble-shift switch (0.01 s); with the shift off the output is 1.5 times louder, from the next
// block on. Controls are clamped to 0..1; immediate makes the band gains jump.
class MarkIICTonestack {
public:
    MarkIICTonestack(int blockSize, float sampleRate);
    MarkIICTonestack(const MarkIICTonestack&) = delete;
    MarkIICTonestack& operator=(const MarkIICTonestack&) = delete;

    // in and out of blockSize samples; out may be in.
    void process(const float* in, float* out);
    void setBass(float value, bool immediate);
    void setMid(float value, bool immediate);
    void setTreb(float value, bool immediate);
    void setTrebShift(bool on);

private:
    void set(int control, float value, bool immediate);

    int blockSize_;
    MarkIICTonestackTrebleShiftOn shiftOn_;
    MarkIICTonestackTrebleShiftOff shiftOff_;
    PushbuttonFilters switch_;
    bool trebleShift_ = false;
    std::vector<float> work_;
};

// A gain that follows a smoothed value sample by sample: out[i] = one smoothing step x in[i]. Its
// target never goes below the floor (10^-5).
class SmoothedGainStage {
public:
    SmoothedGainStage(int blockSize, float rate, float floor);
    // blockSize samples from first into out (out may equal first).
    void process(const float* first, const float* last, float* out);
    // A linear gain as it comes (NaN as 0), held at the floor from below; immediate jumps to it.
    void setTarget(float value, bool immediate);

private:
    [[maybe_unused]] int blockSize_;
    [[maybe_unused]] float rate_;
    SmoothedValue value_;
    float floor_;
};

// The bright switch, cross-faded once a block. On: a three-band voicing whose gains and corners
// follow volume 1 through its table. Off: volume 1 as a smoothed gain (floor 10^-5) times -9 dB.
class MarkIICBrightPushbuttonFilter : public PushbuttonFilters {
public:
    MarkIICBrightPushbuttonFilter(int blockSize, float sampleRate);
    MarkIICBrightPushbuttonFilter(const MarkIICBrightPushbuttonFilter&) = delete;
    MarkIICBrightPushbuttonFilter& operator=(const MarkIICBrightPushbuttonFilter&) = delete;

    // Volume 1, which both filters follow.
    void setVolume1(float value);

    struct FilterEnabled : IFilter {
        FilterEnabled(int blockSize, float sampleRate);
        float* process(float* block) override;
        int size;
        float rate;
        OneDli voicing;
    };
    struct FilterNotEnabled : IFilter {
        FilterNotEnabled(int blockSize, float sampleRate) : size(blockSize), rate(sampleRate), volume(sampleRate) {}
        float* process(float* block) override;
        int size;
        float rate;
        SmoothedValue volume;
    };

private:
    FilterEnabled enabled_;
    FilterNotEnabled notEnabled_;
};

// The lead-bright switch, cross-faded once a block. On: a +12 dB shelf above 1000 Hz (Q 0.3).
// Off: the block unchanged.
class MarkIICLeadBrightPushbuttonFilter : public PushbuttonFilters {
public:
    MarkIICLeadBrightPushbuttonFilter(int blockSize, float sampleRate);
    MarkIICLeadBrightPushbuttonFilter(const MarkIICLeadBrightPushbuttonFilter&) = delete;
    MarkIICLeadBrightPushbuttonFilter& operator=(const MarkIICLeadBrightPushbuttonFilter&) = delete;

    // The shelf faded in (its design read back; its state is the block's).
    const SVHighShelf& getShelf() const { return enabled_.shelf; }

    struct FilterEnabled : IFilter {
        FilterEnabled(int blockSize, float sampleRate) : size(blockSize), shelf(12.0f, 1000.0f, 0.3f, sampleRate) {}
        float* process(float* block) override {
            shelf.processInPlace(block, size);
            return block;
        }
        int size;
        SVHighShelf shelf;
    };
    struct FilterNotEnabled : IFilter {
        explicit FilterNotEnabled(int blockSize) : size(blockSize) {}
        float* process(float* block) override { return block; }
        int size;
    };

private:
    FilterEnabled enabled_;
    FilterNotEnabled notEnabled_;
};

// The preamp. Channel 1: the bass-shift switch, triode V1 at three times the rate, a 15 Hz high-pass,
// the tone stack, the bright switch (on: a voicing that follows volume 1; off: volume 1 times -9 dB),
// then at four times the rate triode V2 and a 20 Hz high-pass. The lead path branches off there: the
// lead drive, a 4668 Hz low-pass, triode V3, the lead-bright switch (+12 dB above 1000 Hz), a 2700 Hz
// low-pass, triode V4, each triode behind a 15 Hz high-pass; it is added to channel 1 (-19.625 dB
// and a +8 dB shelf above 2 kHz) by the lead-enable fade. Then triode V5, the lead master, the deep
// switch, triode V6, the anti-aliasing cascade, decimation and the master volume. Smoothed gains
// glide at 3.2 ms per sample of their section and never go below 10^-5. The gain setters log their
// values under "RUVO_MarkIICClassAB", whichever algorithm owns the preamp.
class MarkIICPreamp {
public:
    MarkIICPreamp(int blockSize, float sampleRate);
    MarkIICPreamp(const MarkIICPreamp&) = delete;
    MarkIICPreamp& operator=(const MarkIICPreamp&) = delete;

    // blockSize samples from first into out (out may equal first).
    void process(const float* first, const float* last, float* out);

    // Linear gains, knob positions 0..1 as they come (NaN as 0, never below 10^-5; above 1 is a boost).
    void setVolume1(float value);
    void setLeadDrive(float value, bool immediate);
    void setLeadMaster(float value, bool immediate);
    void setMasterVolume(float value, bool immediate);
    void setLeadEnable(bool on);
    void setBass(float value, bool immediate);
    void setMid(float value, bool immediate);
    void setTreb(float value, bool immediate);
    void setTrebShift(bool on) { tonestack_.setTrebShift(on); }
    void setBright(bool on) { bright_.setEnabled(on); }
    void setLeadBright(bool on) { leadBright_.setEnabled(on); }
    // On removes the filter (more bass, less cut), off fades it in.
    void setBassShift(bool on);
    void setDeep(bool on);

    static constexpr float kMinimumGain = 1e-5f;
    // The rhythm path's level ahead of its shelf, 10^-0.98125 (-19.625 dB), and the bright switch's
    // level with the switch off, 10^-0.45 (-9 dB) times volume 1.
    static constexpr float kRhythmLevel = 0.10441190f;
    static constexpr float kBrightOffLevel = 0.35481339f;

    // Read-backs of the fixed stages (their designs; their states are the block's): high-pass n,
    // 1 to 6, and low-pass n, 1 and 2, in the order of the chain; the rhythm shelf, the bass-shift
    // shelf, the lead-bright shelf and the deep bell.
    const OnePoleLag& getHighPass(int n) const;
    const OnePoleLpf& getLowPass(int n) const { return n == 1 ? lp1_ : lp2_; }
    const SVHighShelf& getRhythmShelf() const { return channel1Shelf_; }
    const SVLowShelf& getBassShiftShelf() const { return bassShift_.getShape(); }
    const SVHighShelf& getLeadBrightShelf() const { return leadBright_.getShelf(); }
    const SVBell& getDeepBell() const { return deep_.getShape(); }
    // The anti-aliasing cascades of the 3x and the 4x sections (a gain, then three sections).
    const UpDownSampler::UpSampleFilter36& getAntiAlias3() const { return antiAlias3_; }
    const UpDownSampler::UpSampleFilter46& getAntiAlias4() const { return antiAlias4_; }

private:
    // The fields in the preamp class's own layout order. The signal chain's block uses the same
    // members in another order (buffer A, the bass-shift switch, buffer C, V1, ...); that is only
    // the order it reads them in, and the layout follows the class.
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    OnePoleLag hp1_;
    OnePoleLag hp2_;
    OnePoleLag hp3_;
    OnePoleLpf lp1_;
    OnePoleLag hp4_;
    OnePoleLpf lp2_;
    OnePoleLag hp5_;
    OnePoleLag hp6_;
    MarkIICBassShiftPushbuttonFilter bassShift_;
    MarkIICTonestack tonestack_;
    MarkIICBrightPushbuttonFilter bright_;
    MarkIICLeadBrightPushbuttonFilter leadBright_;
    SVHighShelf channel1Shelf_;
    MarkIICDeepPushButtonFilter deep_;
    SmoothedGainStage leadDrive_;
    SmoothedValue leadMaster_;
    SmoothedGainStage masterVolume_;
    SmoothedValue leadEnable_;
    // The six tube stages, each with its own curve and work buffer (3 x N for V1 at three times the
    // rate, 4 x N for the others), stored V1, V2, V5, V6, V3, V4. The chain names their block
    // operation CurveStageRef::process; a stage that keeps its own curve, as each of these does,
    // is a CurveStage here (CurveStageRef borrows its owner's curve), and its block
    // operation is the same copy into the buffer and curve over it.
    CurveStage<PiecewiseCubic> v1_;
    CurveStage<PiecewiseCubic> v2_;
    CurveStage<PiecewiseCubic> v5_;
    CurveStage<PiecewiseCubic> v6_;
    CurveStage<PiecewiseCubic> v3_;
    CurveStage<PiecewiseCubic> v4_;
    UpDownSampler::UpSampleFilter36 antiAlias3_;
    UpDownSampler::UpSampleFilter46 antiAlias4_;
    std::vector<float> a_;
    std::vector<float> b_;
    std::vector<float> c_;
    std::vector<float> d_;
    std::vector<float> e_;
};

// The five-band graphic equaliser (80, 371.74, 723.43, 1575.87 and 4822.88 Hz, each held within
// +-12 dB) behind its switch; the equaliser runs whether or not it is heard, so band settings made
// while it is off apply at once. It glides in from silence over its first blocks.
class MarkIICGraphicEQPushbuttonFilter : public PushbuttonFilter {
public:
    MarkIICGraphicEQPushbuttonFilter(int blockSize, float sampleRate);
    MarkIICGraphicEQPushbuttonFilter(const MarkIICGraphicEQPushbuttonFilter&) = delete;
    MarkIICGraphicEQPushbuttonFilter& operator=(const MarkIICGraphicEQPushbuttonFilter&) = delete;

    // Band 0..4 in dB.
    void setBand(int band, float gainDb);
    // Clears the equaliser's band states (its gains jump to their targets); the switch's fade is
    // left as it is.
    void clearEqualiser() { filter_.eq.reset(); }

private:
    struct Filter : IFilter {
        Filter(int blockSize, float sampleRate);
        void process(float* block) override { eq.process(block, block + size, block); }
        int size;
        PalomarFiveBandEq eq;
    };
    Filter filter_;
};

// The push-pull power amp with its global feedback loop, at three times the rate, sample by sample:
// each held input through the anti-imaging cascade, less the presence network's view of the loop's
// last output; the phase splitter's two halves (stages A and B, curves over -6..6); the output tubes
// C and D with their grid-bias shift (threshold 54.64362 until set between 52 and 56, attack 3.2 ms,
// release 12.6 ms, relaxing towards 0); their sum is the loop output, which goes through the
// anti-aliasing cascade; every third sample is kept and a 15 Hz DC blocker follows. Class A and
// class AB differ in the output tubes' curves (class AB's evaluated in double), the drive into them
// (class AB's times 0.76) and the class-A offset 0.21962811 on the sum.
//
// The output tubes' bias-shifting curves (a bias-shift shaper for class A, a symmetric one for
// class AB) are owned by the power amp class, which holds all four halves as curve stages with C
// and D's bias shift as their settings record (recovery level and threshold 54.64362, levels 52
// and 56 for setBiasShiftThreshold). Both classes step the bias alike: above the threshold by
// (x - t - 2o) x attack, otherwise by -o x release, the curve read at x - o.
template <bool ClassAB> class MarkIICPushPullPowerAmp {
public:
    MarkIICPushPullPowerAmp(int blockSize, float sampleRate);

    // blockSize samples; out may equal first.
    void process(const float* first, const float* last, float* out);
    // Knob 0..1 onto the presence control 0.3 .. 1 (0.7 x value + 0.3, held to 0..1 by the presence
    // network, a NaN control at 0); immediate makes the gains jump.
    void setPresence(float value, bool immediate);
    // 0..1 onto a threshold of 52 .. 56 (NaN as 0, held within 0..1).
    void setBiasShiftThreshold(float x);
    float biasShiftThreshold() const { return stageC_.settings().threshold; }
    // Output tube C's (0) or D's (1) bias-shift settings.
    const CurveStageSettings& outputSettings(int tube) const { return (tube == 0 ? stageC_ : stageD_).settings(); }

    static constexpr int kOversampling = 3;

private:
    using Stage = CurveStage<PiecewiseCubic>;

    float sampleRate_;
    OnePoleLag dcBlocker_;
    // The phase splitter's halves; only their curves are read, one sample at a time.
    Stage stageA_;
    Stage stageB_;
    // The output tubes, each with its bias shift in its settings record.
    Stage stageC_;
    Stage stageD_;
    UpDownSampler::UpSampleFilter36 upFilter_;
    UpDownSampler::UpSampleFilter36 downFilter_;
    OneDli presence_;
    // The loop's input, its output (the feedback the presence network reads next) and the two
    // halves' outputs, as the last sample of the last block left them.
    float loopInput_ = 0.0f;
    float loop_ = 0.0f;
    float halfC_ = 0.0f;
    float halfD_ = 0.0f;
    int blockSize_;
    // The held inputs of one block at three times the rate: both cascades run over it around the
    // loop (see process).
    std::vector<float> over_;
};

extern template class MarkIICPushPullPowerAmp<false>;
extern template class MarkIICPushPullPowerAmp<true>;

class MarkIICClassAPowerAmp : public MarkIICPushPullPowerAmp<false> {
public:
    using MarkIICPushPullPowerAmp::MarkIICPushPullPowerAmp;
};

class MarkIICClassABPowerAmp : public MarkIICPushPullPowerAmp<true> {
public:
    using MarkIICPushPullPowerAmp::MarkIICPushPullPowerAmp;
};

// The power amps under the names the amp's signal chain gives them (power amp first, then the
// class). The classes keep the power stage's own names above, under which the stage declares its
// fields and operations; these aliases carry the chain's.
using MarkIICPowerAmpClassA = MarkIICClassAPowerAmp;
using MarkIICPowerAmpClassAB = MarkIICClassABPowerAmp;

// The second-generation sag supply: attack 4.64 ms, release 73 ms, ratio 2, threshold 35, 28.8 or
// 13.4 (settings 0, 1, 2; built at 1).
class MarkIICPowerSupply : public PowerSupply2 {
public:
    explicit MarkIICPowerSupply(float sampleRate);
    // Clamped to 0..2.
    void setSag(int setting);
};
