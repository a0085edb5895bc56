#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// Which build of its heaviest loops an EPBooster runs: the best this processor has (AVX-512, AVX2
// or the baseline; the default), at most AVX2, or the baseline. All give the same bits; tests reach
// each build through EPBooster::setBuild.
enum class EPBoosterBuild { best, avx2, baseline };

// The gain-following input equaliser: a boost shelf, a fixed shelf and a bell, then +2.85 dB.
class EPBoosterPreEq {
public:
    EPBoosterPreEq(int blockSize, float sampleRate);
    void setGain(float knob, bool immediate);
    void process(float* block);

private:
    // process, each result also written eight times in a row into held (the 8x upsampler's hold
    // of the block) inside the chain's loop: the booster's block step runs it (private to the two)
    // so that the upsampler is not called.
    friend class EPBooster;
    void processHeld(float* block, float* held);
    // The controls' step for a block: the shelf and bell set.
    void beginBlock();

    std::int32_t blockSize;
    float sampleRate;
    TaperPiecewiseLinear shelfGainDb;
    TaperPiecewiseLinear shelfFreq;
    TaperPiecewiseLinear bellQ;
    SmoothedValue gain;
    // The designs the three filters start from: the taper's first gain and frequency points, the
    // boost shelf's Q, the fixed shelf and the bell (with the first Q point).
    float shelfGainStartDb = 4.645f;
    float shelfFreqStartHz = 3.2f;
    float shelfQ = 2.0f;
    float fixedShelfGainDb = -3.0f;
    float fixedShelfFreqHz = 4100.0f;
    float fixedShelfQ = 1.3f;
    float bellGainDb = -0.48f;
    float bellFreqHz = 4800.0f;
    float bellStartQ = 0.53f;
    SVHighShelf shelfA;
    SVHighShelf shelfB;
    SVBell bell;
};

// The switchable treble shelf between the two shapers, at the oversampled rate.
class EPBoosterBrightStage {
public:
    EPBoosterBrightStage(int count, float rate);
    void setBright(int on, bool immediate);
    // One block of count samples: beginBlock (the controls' step for the block), then
    // processSpan over the block, in one span or several in order.
    void process(float* block);
    void beginBlock();
    void processSpan(float* span, int samples);

    // The stage taken apart for a caller that runs its two feedback chains one sample a step beside
    // other serial work and the rest as passes over spans: the fixed shelf's recursion (keeping its
    // band and low outputs), its output mix (widened to the bright shelf's double), the bright
    // shelf's recursion (keeping its intermediate values) and its output with the gain. On copies of
    // both shelves' coefficients and states (after beginBlock); copy-assignable; store() hands the
    // states back (the stage must not run in between). Each part is the plain form's arithmetic in
    // the same order, so a run of samples through the four in turn gives processSpan's bits.
    class Parts {
    public:
        explicit Parts(const EPBoosterBrightStage& stage);

        // The fixed shelf's step on x: its band and low outputs.
        void fixedRecursion(float x, float& band, float& low) { fixed_.recursion(x, band, low); }
        // The fixed shelf's output for input x and that step's band and low, as the bright shelf takes it.
        double fixedOutput(float x, float band, float low) const {
            return static_cast<double>(fixed_.output(x, band, low));
        }
        // The bright shelf's step on x: its new intermediate value.
        double brightRecursion(double x) {
            const double w = x - a1_ * w1_ - a2_ * w2_;
            w2_ = w1_;
            w1_ = w;
            return w;
        }
        // The stage's output at a step whose bright intermediate value is w, the two before it w1, w2.
        float brightOutput(double w2, double w1, double w) const {
            return static_cast<float>(b2_ * w2 + b1_ * w1 + b0_ * w) * gain_;
        }
        // The bright shelf's last two intermediate values, most recent first.
        double brightFirst() const { return w1_; }
        double brightSecond() const { return w2_; }

        void store(EPBoosterBrightStage& stage) const;

    private:
        SVSplitStep fixed_;
        double a1_, a2_, b2_, b1_, b0_;
        double w1_, w2_;
        float gain_;
    };

private:
    std::int32_t count;
    float rate;
    SmoothedValue outputGain;
    SmoothedValue shelfGainDb;
    // The fixed shelf, the bright shelf's off design and the stage's off output gain.
    float fixedGainDb = -15.5f;
    float fixedFreqHz = 3070.0f;
    float fixedQ = 0.45f;
    float brightGainDb = 0.0f;
    float brightFreqHz = 3500.0f;
    float brightQ = 2.0f;
    float offOutputGain = 0.847227395f;
    SVHighShelf fixedShelf;
    BqHighShelfDouble brightShelf;
};

// The switchable boost stage at the end: a high shelf and an output gain.
class EPBoosterBoostStage {
public:
    EPBoosterBoostStage(int blockSize, float sampleRate);
    void setBoost(int on, bool immediate);
    // One block from in into out.
    void process(const float* in, float* out);

    // The stage taken apart (after beginBlock) for a caller that runs the shelf's recursion inside
    // another stage's loop, keeping its band and low outputs, and then the output (the shelf's mix
    // and the gain) as a pass: on a copy of the shelf's states; store() hands them back (the stage
    // must not run in between). Recursion and then output over a run of samples give process's bits.
    class Parts {
    public:
        explicit Parts(const EPBoosterBoostStage& stage) : shelf_(stage.shelf), gain_(stage.outputGain.getCurrent()) {}
        void recursion(float x, float& band, float& low) { shelf_.recursion(x, band, low); }
        float output(float x, float band, float low) const { return shelf_.output(x, band, low) * gain_; }
        void store(EPBoosterBoostStage& stage) const { shelf_.store(stage.shelf); }

    private:
        SVSplitStep shelf_;
        float gain_;
    };

private:
    // The controls' step for a block, for the output equaliser's fused pass, which runs the stage
    // through Parts (private to the two).
    friend class EPBoosterOutputEq;
    void beginBlock();

    std::int32_t blockSize;
    float sampleRate;
    SmoothedValue outputGain;
    SmoothedValue shelfGainDb;
    // The shelf's off design and the stage's off output gain.
    float offShelfGainDb = -1.5f;
    float shelfFreqHz = 13500.0f;
    float shelfQ = 0.44f;
    float offOutputGain = 0.633869708f;
    SVHighShelf shelf;
};

// The gain-following output equaliser: a low shelf, two high shelves and two peaks, and a gain.
class EPBoosterOutputEq {
public:
    EPBoosterOutputEq(int blockSize, float sampleRate);
    void setGain(float knob, bool immediate);
    void process(float* block);

private:
    // process, then the boost stage over the block in place, the boost shelf's recursion inside the
    // equaliser's loop so that its feedback chain overlaps the sections', its output after it as a
    // pass (bit for bit the two in turn), the loop in the build given: the booster's block step
    // runs it (private to the two; the fused form keeps the unit within its instruction budget).
    friend class EPBooster;
    void processThen(float* block, EPBoosterBoostStage& boost, EPBoosterBuild build = EPBoosterBuild::best);
    // The controls' step for a block: the low shelf set, the output gain returned.
    float beginBlock();

    std::int32_t blockSize;
    float sampleRate;
    TaperPiecewiseLinear lowShelfGainDb;
    TaperPiecewiseLinear lowShelfFreq;
    TaperPiecewiseLinear outputGainDb;
    SmoothedValue gain;
    // The five sections' designs (the low shelf's at the first taper points), in each section's
    // own parameter type.
    double lowShelfStartDb = -2.5;
    double lowShelfStartHz = 10.0;
    double lowShelfQ = 3.0;
    float highShelf1GainDb = 2.5f;
    float highShelf1FreqHz = 1075.0f;
    float highShelf1Q = 2.35f;
    float highShelf2GainDb = -3.0f;
    float highShelf2FreqHz = 15000.0f;
    float highShelf2Q = 3.0f;
    double peak1GainDb = 4.4;
    double peak1FreqHz = 5450.0;
    double peak1Q = 0.9;
    double peak2GainDb = -1.7;
    double peak2FreqHz = 3320.0;
    double peak2Q = 1.0;
    BqLowShelfDouble lowShelf;
    BqHighShelfDouble highShelf1;
    BqHighShelfDouble highShelf2;
    BqPeakDouble peak1;
    BqPeakDouble peak2;
    // After the stage's own members: the boost shelf's band and low outputs over a block, between
    // processThen's loop and its pass; held so the block step allocates nothing (the fused form keeps
    // the unit within its instruction budget).
    std::vector<float> boostBand;
    std::vector<float> boostLow;
};

// The first waveshaper at the oversampled rate: near unity around 0, saturating near +1.5 and
// near -13, evaluated in double precision. The spline reads the table's double rows in place (they
// outlive it); process runs the same rows through the vector lanes of kernels/WideSplineLanes.h,
// which give the spline's calc bit for bit.
class EPBoosterShaperA {
public:
    EPBoosterShaperA(int count, float rate);
    double calc(double x) { return spline.calc(x); }
    // span[i] = float(calc(span[i])) over samples samples in place, in the build's encodings.
    void process(float* span, int samples, EPBoosterBuild build);

private:
    [[maybe_unused]] std::int32_t count;
    [[maybe_unused]] float rate;
    CubicSpline<250, double> spline;
};

// The second waveshaper at the oversampled rate, between its two float trims: slope about 1 from
// -6 upward and a soft limit near -7.25. Its spline and lanes as in EPBoosterShaperA.
class EPBoosterShaperB {
public:
    // The float trims before and after the curve.
    static constexpr float kInputTrim = 1.0964782f;   // 10^0.04
    static constexpr float kOutputTrim = 1.20920515f; // 10^0.0825

    EPBoosterShaperB(int count, float rate);
    // The curve alone, without the trims.
    double calc(double x) { return spline.calc(x); }
    // span[i] = float(calc(span[i] * kInputTrim)) * kOutputTrim in place, in the build's encodings.
    void process(float* span, int samples, EPBoosterBuild build);

private:
    [[maybe_unused]] std::int32_t count;
    [[maybe_unused]] float rate;
    CubicSpline<250, double> spline;
};

// Single-transistor clean boost: the input equaliser, at 8x two waveshapers around the bright stage,
// the output equaliser and the boost stage; the stereo input summed to mono, one result on both
// outputs. All buffers are sized at construction; process allocates nothing. One owner thread.
class EPBooster {
public:
    EPBooster(int blockSize, float sampleRate);
    EPBooster(const EPBooster&) = delete;
    EPBooster& operator=(const EPBooster&) = delete;

    // Knob 0..1, clamped. A NaN is ignored: it passes the clamp and would stay in both stages'
    // smoothed gain positions for good, and every filter setting looked up from them with it.
    void setGain(float knob, bool immediate);
    // 0 is off, any other value on.
    void setBoost(int on, bool immediate);
    void setBright(int on, bool immediate);

    void process(float* inL, float* inR, float* outL, float* outR);
    // The same chain on one channel, in place on in; out receives the result.
    void processMono(float* in, float* out);

    // The two shapers' curves alone (no trims), read back by value.
    double shaperACurve(double x) { return shaperA.calc(x); }
    double shaperBCurve(double x) { return shaperB.calc(x); }

    // Which build of the oversampled pipeline and the output equaliser's loop runs.
    using Build = EPBoosterBuild;
    void setBuild(Build b) { build = b; }

    // Shaper B's float trims before and after its curve.
    static constexpr float kShaperBInputTrim = EPBoosterShaperB::kInputTrim;
    static constexpr float kShaperBOutputTrim = EPBoosterShaperB::kOutputTrim;

private:
    // The 8x stages between the up and down filters over the oversampled block in place.
    void runOversampled(float* os);

    float sampleRate;
    std::int32_t blockSize;
    std::int32_t factor;
    // The order of the fixed up and down filter set.
    [[maybe_unused]] std::int32_t filterOrder;
    std::int32_t oversampledLength;
    // The 8x order-10 anti-imaging and anti-aliasing filters, the upsampler and the downsampler. The
    // pre-equaliser's loop writes each of its results eight times into the oversampled block itself
    // (processHeld: the upsampler's hold, fused into that loop), so the upsampler is not called.
    UpDownSampler::UpSampleFilter810 upFilter;
    UpDownSampler::UpSampleFilter810 downFilter;
    [[maybe_unused]] Upsampler upsampler;
    Downsampler downsampler;
    std::vector<float> input;
    std::vector<float> oversampled;
    std::vector<float> output;
    EPBoosterPreEq preEq;
    EPBoosterShaperA shaperA;
    EPBoosterBrightStage bright;
    EPBoosterShaperB shaperB;
    EPBoosterBoostStage boost;
    EPBoosterOutputEq outputEq;
    // After the booster's own members: the build its loops run (best by default; setBuild lets the
    // tests run every vector build on one machine against the others' bits), and one chunk of the
    // bright stage's parts between their passes (the fixed shelf's band and low outputs, its output
    // as the bright shelf's input, and the bright shelf's intermediate values after the two from
    // before the chunk), held so the block step allocates nothing.
    Build build = Build::best;
    std::vector<float> fixedBand;
    std::vector<float> fixedLow;
    std::vector<double> brightInput;
    std::vector<double> brightValues;
};
