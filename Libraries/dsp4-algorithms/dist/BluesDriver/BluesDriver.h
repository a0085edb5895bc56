#pragma once

#include <array>
#include <vector>

#include "dist/common/ThirdOrderSection.h"
#include "dsp4-math/WideSpline.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/kernels/CurveNetworkChain.h"
#include "tables/fitted/FittedCurve.h"

// Sets a filter's gain, corner and Q, in that order, from three five-point tapers of one control.
template <typename Filter>
void tuneBluesDriverFilter(Filter& filter, const TaperPiecewiseLinear& gainDb, const TaperPiecewiseLinear& frequencyHz,
                           const TaperPiecewiseLinear& q, float position) {
    filter.setGain(gainDb.calc(position));
    filter.setFreq(frequencyHz.calc(position));
    filter.setQ(q.calc(position));
}

// The input shelving stage: two high shelves whose gain, corner and Q follow the gain knob (smoothed,
// one step per block), then a fixed trim.
class BluesDriverPreEq {
public:
    BluesDriverPreEq(int blockSize, float sampleRate);
    void setGain(float knob, bool immediate);
    // One block in place.
    void process(float* block);
    // out[i] = process of (highPass(in[i]) * inputTrim) over the block, the same bits, in one pass:
    // the high-pass and the two shelves each a sample behind the stage before, so their feedback
    // chains overlap. out may be in.
    void processAfter(SVHpf& highPass, float inputTrim, const float* in, float* out);
    // The two shelves in the order the signal takes them.
    struct Shelves {
        BiQuadDouble* of[2];
    };
    Shelves shelves() { return {{&shelf1, &shelf2}}; }

private:
    // The gain's step and the shelves' tuning for the block.
    void beginBlock();
    template <typename Put> void processAfterInto(SVHpf& highPass, float inputTrim, const float* in, Put&& put);

    int blockSize;
    float sampleRate;
    BqHighShelfDouble shelf1;
    BqHighShelfDouble shelf2;
    TaperPiecewiseLinear shelf1GainDb;
    TaperPiecewiseLinear shelf1FrequencyHz;
    TaperPiecewiseLinear shelf1Q;
    TaperPiecewiseLinear shelf2GainDb;
    TaperPiecewiseLinear shelf2FrequencyHz;
    TaperPiecewiseLinear shelf2Q;
    SmoothedValue gain;
    float trim;
};

// A saturator of N points over the oversampled block, continuing on its end lines beyond its range.
template <int N> class BluesDriverSpline {
public:
    BluesDriverSpline(const tables::FittedSpline<N>& curve, int count);
    // count samples; out may be in.
    void process(const float* in, float* out);
    double calc(double x) { return spline.calc(x); }
    // The curve's rows and constants, for a kernel that runs it beside other stages.
    curvenetworkchain::Curve curve() const { return constantsOf(spline); }
    BluesDriverSpline(const BluesDriverSpline&) = delete;
    BluesDriverSpline& operator=(const BluesDriverSpline&) = delete;

private:
    // The fitted table's rows widened to double once (the curve's terms cancel near its steep
    // middle, so it is evaluated in double), kept here because the spline reads rows it does not own.
    std::array<double[4], N + 1> rows;
    CubicSpline<N, double> spline;
    int count;
};

using BluesDriverSpline256 = BluesDriverSpline<256>;
using BluesDriverSpline50 = BluesDriverSpline<50>;
using BluesDriverSpline100 = BluesDriverSpline<100>;

class BluesDriverVoicingEq;

// The fixed third-order coupling network between the first two saturators.
class BluesDriverCouplingFilter {
public:
    BluesDriverCouplingFilter(int count, float rate);
    void process(float* block);
    void processSpan(float* span, int samples);
    // before's curve, processSpan, after's curve, voicing.processSpan and last's curve over a span
    // in place, the same bits as the five in turn
    // (voicing's beginBlock comes before, once a block), as one chain (curvenetworkchain::run): where
    // the machine has four-lane double vectors and the span holds whole fours, in one pass, the
    // curves' and the voicing's work beside the network's feedback chain.
    void processSpanThrough(BluesDriverSpline256& before, BluesDriverSpline50& after, BluesDriverVoicingEq& voicing,
                            BluesDriverSpline100& last, float* span, int samples);

private:
    // The oversampled block's length, held as the length process(block) runs over (the block form
    // takes no count, and the section keeps none).
    int count;
    // The third-order section at the oversampled rate: the rate, K = 2 rate and its powers, then the
    // digital coefficients with the past inputs and outputs (designed once at construction, stepped
    // numerator first over a0), and the current input, kept as the span's last (not read: the step
    // reads the past ones).
    [[maybe_unused]] float rate;
    double k;
    double k2;
    double k3;
    curvenetworkchain::Network network;
    [[maybe_unused]] double currentInput = 0.0;
};

// The inter-stage equaliser: three filters following the gain knob, two the level knob (smoothed,
// one step per block), then a fixed trim. The stage is its five filters and their fifteen lists: the
// drive's filter-table set also holds a high-pass corner and gain list over the level knob, which
// this stage does not read (no high-pass section lies in its signal path, and one held beside it
// would only serve its own getter).
class BluesDriverVoicingEq {
public:
    BluesDriverVoicingEq(int count, float rate);
    void setGain(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    // One block of count samples: beginBlock (the knobs' step and the filters' tuning for the
    // block), then processSpan over the block, in one span or several in order.
    void process(float* block);
    void beginBlock();
    void processSpan(float* span, int samples);
    // The five sections in the order the signal takes them.
    struct Sections {
        BiQuadDouble* of[5];
    };
    Sections sections() { return {{&highShelf1, &peak1, &highShelf2, &peak2, &lowShelf}}; }
    // The gain after the five sections.
    float outputTrim() const { return trim; }

private:
    int count;
    float sampleRate;
    BqHighShelfDouble highShelf1;
    BqPeakDouble peak1;
    BqHighShelfDouble highShelf2;
    BqPeakDouble peak2;
    BqLowShelfDouble lowShelf;
    SmoothedValue gain;
    SmoothedValue level;
    TaperPiecewiseLinear highShelf1GainDb;
    TaperPiecewiseLinear highShelf1FrequencyHz;
    TaperPiecewiseLinear highShelf1Q;
    TaperPiecewiseLinear peak1GainDb;
    TaperPiecewiseLinear peak1FrequencyHz;
    TaperPiecewiseLinear peak1Q;
    TaperPiecewiseLinear highShelf2GainDb;
    TaperPiecewiseLinear highShelf2FrequencyHz;
    TaperPiecewiseLinear highShelf2Q;
    TaperPiecewiseLinear peak2GainDb;
    TaperPiecewiseLinear peak2FrequencyHz;
    TaperPiecewiseLinear peak2Q;
    TaperPiecewiseLinear lowShelfGainDb;
    TaperPiecewiseLinear lowShelfFrequencyHz;
    TaperPiecewiseLinear lowShelfQ;
    float trim;
};

// The tone and level network's analog prototype at tone t and tapered level l (no constant numerator
// term: no gain at DC).
struct BluesDriverToneLevelPrototype {
    third_order_section::Polynomial numerator;
    third_order_section::Polynomial denominator;
};
BluesDriverToneLevelPrototype bluesDriverToneLevelPrototype(double t, double l);

// The tone and level network: a third-order circuit section of the two smoothed positions.
class BluesDriverToneLevel {
public:
    BluesDriverToneLevel(int blockSize, float sampleRate);
    // Tone 0..1 as it comes; the level knob 0..1 through the level taper. Immediate also clears the
    // history.
    void setTone(float tone, bool immediate);
    void setLevel(float knob, bool immediate);
    void process(float* block);
    // The controls' step and the network's design for the block; then the network's step, sample by
    // sample (steps(), each output rounded to float, the history stored back by store), is the
    // block's process.
    void beginBlock();
    third_order_section::Steps steps() const { return {b, a, history}; }
    void store(const third_order_section::Steps& steps) {
        history = steps.history();
        currentInput = history.x1;
    }

private:
    int blockSize;
    float sampleRate;
    // The third-order section: K = 2 fs and its powers, the digital coefficients and the history
    // (the current input, then the three past inputs and outputs; the step reads the past ones, so
    // the current input is kept as the block's last, not read).
    double k;
    double k2;
    double k3;
    third_order_section::Polynomial b{};
    third_order_section::Polynomial a{1.0, 0.0, 0.0, 0.0};
    [[maybe_unused]] double currentInput = 0.0;
    third_order_section::History history;
    SmoothedValue tone;
    SmoothedValue level;
    TaperPiecewiseLinear levelTaper;
};

// The fixed output voicing: two peaks and a low shelf.
class BluesDriverPostEq {
public:
    BluesDriverPostEq(int blockSize, float sampleRate);
    void process(float* block);
    // toneLevel.process, process, highPass and the output trim over the block from in into out, the
    // same bits, in one pass: each stage a sample behind the stage before, so the network's, the
    // three sections' and the high-pass's feedback chains overlap. in and out must not overlap.
    void processAround(BluesDriverToneLevel& toneLevel, SVHpf& highPass, float outputTrim, const float* in, float* out);

private:
    // Held beside the three sections as the length process(block) runs over: the block form takes
    // no count, and the sections keep none.
    int blockSize;
    BqPeakDouble peak1;
    BqPeakDouble peak2;
    BqLowShelfDouble lowShelf;
};

// Blues driver overdrive: a 3.8 Hz high-pass, the gain-tracking input shelves, at 8x three saturators
// with the coupling network and the voicing equaliser between them, back down, the tone and level
// network, the output voicing and an 8 Hz high-pass. The stereo input is summed to mono and the
// result written to both outputs. All buffers are sized at construction; process allocates nothing.
// One owner thread.
class BluesDriver {
public:
    BluesDriver(int blockSize, float sampleRate);
    BluesDriver(const BluesDriver&) = delete;
    BluesDriver& operator=(const BluesDriver&) = delete;

    // Knobs 0..1, clamped; a NaN is ignored.
    void setGain(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setLevel(float knob, bool immediate);

    void process(float* inL, float* inR, float* outL, float* outR);
    void mixInput(const float* left, const float* right);
    // One mono block; out may be in.
    void processBlock(const float* in, float* out);

private:
    float sampleRate;
    int blockSize;
    int oversampling;
    // The order the anti-imaging and anti-aliasing pair is designed for (their table fixes it).
    [[maybe_unused]] int filterOrder;
    int oversampledSize;
    // The 8x tenth-order pair: five sections each over the oversampler's factor-8, order-10 table.
    UpDownSampler::UpSampleFilter810 antiImaging;
    UpDownSampler::UpSampleFilter810 antiAliasing;
    Upsampler upsampler;
    Downsampler downsampler;
    // The mono input and the shelved block at the base rate; the oversampled block (repeated and
    // anti-imaging filtered); the second oversampled buffer (the first saturator's output, then the
    // stages after it in place, the anti-aliasing filter last); the kept samples at the base rate.
    std::vector<float> mono;
    std::vector<float> work;
    std::vector<float> oversampled;
    std::vector<float> saturated;
    std::vector<float> outputWork;
    SVHpf inputHighPass;
    float inputTrim;
    BluesDriverPreEq preEq;
    BluesDriverSpline256 spline256;
    BluesDriverCouplingFilter coupling;
    BluesDriverSpline50 spline50;
    BluesDriverVoicingEq voicing;
    BluesDriverSpline100 spline100;
    BluesDriverToneLevel toneLevel;
    BluesDriverPostEq postEq;
    SVHpf outputHighPass;
    float outputTrim;
};
