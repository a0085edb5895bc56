#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The analog prototype of one drive path as polynomials in its smoothed pot position p.
template <int Order> struct KlonCentaurPrototype {
    typename CircuitSection<Order>::Polynomial numerator;
    typename CircuitSection<Order>::Polynomial denominator;
};

// One of the five drive-path filters: a circuit section of its pot (smoothed over 10 ms, one step per
// call) retuned once per call. Filter B divides its coefficients by a0 once at the retuning and runs
// in transposed direct form II (its steps' scaling by the inverse of a0 = 1 rounds nothing); the
// others run in direct form I in double, y = ((b0 x + b1 x1 + ... + bm xm) - (a1 y1 + ... + am ym)) / a0.
template <int Order, KlonCentaurPrototype<Order> (*Prototype)(double), bool Transposed = false>
class KlonCentaurPathFilter {
public:
    KlonCentaurPathFilter(int count, float rate)
        : count(count), rate(rate), kPowers(CircuitSection<Order>::powersOf(2.0 * static_cast<double>(this->rate))),
          section(this->rate),
          pot(0.5f, TimeConstantSec{0.01f}, this->rate / static_cast<float>(count > 0 ? count : 1)) {}

    void setPot(float p, bool immediate) { pot.setTarget(p, immediate); }

    // count samples; output may be input.
    void process(const float* input, float* output) {
        retune();
        filter(input, output, count);
    }

    // The two halves of process: the pot's step and the retuning once a block, then the block's
    // samples in order, in as many runs as suit.
    void retune() {
        const KlonCentaurPrototype<Order> h = Prototype(pot.process());
        if constexpr (Transposed) {
            section.template setAnalogAtPowers<LeadingA0::DividedThrough>(h.numerator, h.denominator, kPowers);
        } else {
            section.setAnalogAtPowers(h.numerator, h.denominator, kPowers);
        }
    }
    void filter(const float* input, float* output, int samples) {
        if (output != input) {
            for (int i = 0; i < samples; ++i) {
                output[i] = input[i];
            }
        }
        if constexpr (Transposed) {
            section.processTransposed(output, samples);
        } else {
            section.template processInOrder<SumOrder::FeedbackGrouped, true>(output, samples, 1.0);
        }
    }
    // The section, for an owner that runs two paths of one order side by side
    // (CircuitSection::processPairInOrder<SumOrder::FeedbackGrouped>, direct form I only).
    CircuitSection<Order>& circuit() { return section; }

    // filter of one sample in direct form I, for an owner that steps the filter inside another
    // stage's pass: the same bits.
    float step(float x) {
        static_assert(!Transposed, "the one-sample step is the direct form's");
        return static_cast<float>(section.template processSample<SumOrder::FeedbackGrouped>(x));
    }

private:
    std::int32_t count;
    float rate;
    // K = 2 r, K^2, ..., K^m, formed once here; each retuning reads them (so they are not formed
    // again every block, the same bits as forming them).
    std::array<double, Order> kPowers;
    // The coefficients and the state, as the section's steps and lanes take them.
    CircuitSection<Order> section;
    SmoothedValue pot;
};

KlonCentaurPrototype<4> klonCentaurPrototypeA(double p);
KlonCentaurPrototype<6> klonCentaurPrototypeB(double p);
KlonCentaurPrototype<3> klonCentaurPrototypeC1(double p);
KlonCentaurPrototype<2> klonCentaurPrototypeC2(double p);
KlonCentaurPrototype<4> klonCentaurPrototypeC3(double p);

// The five path filters: the two summed paths (A and B), and the clipper path's input filter, the
// filter before the diodes and the one after them (C1 to C3).
using KlonCentaurFilterA = KlonCentaurPathFilter<4, klonCentaurPrototypeA>;
using KlonCentaurFilterB = KlonCentaurPathFilter<6, klonCentaurPrototypeB, true>;
using KlonCentaurFilterC1 = KlonCentaurPathFilter<3, klonCentaurPrototypeC1>;
using KlonCentaurFilterC2 = KlonCentaurPathFilter<2, klonCentaurPrototypeC2>;
using KlonCentaurFilterC3 = KlonCentaurPathFilter<4, klonCentaurPrototypeC3>;

// The same five filters under the names of their places in the drive, as the pedal unit calls them;
// the filter classes own the names above, and those are the ones the drive uses.
using KlonCentaurSumPathA = KlonCentaurFilterA;
using KlonCentaurSumPathB = KlonCentaurFilterB;
using KlonCentaurClipInput = KlonCentaurFilterC1;
using KlonCentaurClipPreFilter = KlonCentaurFilterC2;
using KlonCentaurClipPostFilter = KlonCentaurFilterC3;

// The tone and output stage: one second-order section of the treble and output pots (smoothed, one
// step per block) that passes no DC and inverts; the output pot scales the whole numerator.
class KlonCentaurToneOutput {
public:
    KlonCentaurToneOutput(int blockSize, float sampleRate);

    // Knobs 0..1, clamped before the tapers; a NaN plays as 0 (the taper's lookup takes it there).
    void setTreble(float knob, bool immediate);
    void setOutput(float knob, bool immediate);
    // One block; output may be input.
    void process(const float* input, float* output);

private:
    std::int32_t blockSize;
    float sampleRate;
    // The second-order section: K = 2 fs, K^2, the digital coefficients (a0 kept) and the histories:
    // x0 the latest input (stored once a block; the steps read x1 after it has shifted), x1, x2 the
    // two before it, y1, y2 the two past outputs.
    double k;
    double k2;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0;
    [[maybe_unused]] double x0 = 0.0;
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;
    TaperPiecewiseLinear trebleTaper;
    TaperPiecewiseLinear outputTaper;
    SmoothedValue treble;
    SmoothedValue output;
};

// Drive pedal as three parallel circuit paths following one gain pot, all at 4x: two filter paths and
// one with a diode clipper between its filters, summed into a saturating curve, then the tone and
// output stage at the base rate. Mono, in place: the unit writes its mono mix into getMonoBuffer()
// (the first block of the sum buffer). All buffers are sized at construction; process allocates
// nothing. One owner thread.
class KlonCentaur {
public:
    KlonCentaur(int blockSize, float sampleRate);
    KlonCentaur(const KlonCentaur&) = delete;
    KlonCentaur& operator=(const KlonCentaur&) = delete;

    // Knob 3.3145e-6..1, clamped; a NaN plays as 0 (the taper's lookup takes it there).
    void setGain(float knob, bool immediate);
    void setTreble(float knob, bool immediate) { toneOutput.setTreble(knob, immediate); }
    void setOutput(float knob, bool immediate) { toneOutput.setOutput(knob, immediate); }

    float* getMonoBuffer() { return sum.data(); }
    // One block in place.
    void process(float* block);

    // The transfer curve, for its tests.
    float curve(float x) { return transferCurve.calc(x); }
    // The oversampler around the paths and the curve, as built.
    UpDownSampler& getOversampler() { return sampler; }

private:
    [[maybe_unused]] float sampleRate; // kept as built
    std::int32_t blockSize;
    std::int32_t factor;
    std::int32_t filterOrder;
    std::int32_t oversampledSize;
    UpDownSampler sampler;
    std::vector<float> upsampled;
    std::vector<float> sum;
    std::vector<float> pathA;
    std::vector<float> pathB;
    std::vector<float> pathC;
    // The saturating curve of the paths' sum and its work buffer of one oversampled block: the sum is
    // copied in and the curve run from there back onto the sum.
    CubicSpline<128, float> transferCurve;
    std::vector<float> curveWork;
    TaperPiecewiseLinear gainTaper;
    OnePoleHpf inputHighPass;
    KlonCentaurFilterA filterA;
    KlonCentaurFilterB filterB;
    KlonCentaurFilterC1 filterC1;
    KlonCentaurFilterC2 filterC2;
    KlonCentaurFilterC3 filterC3;
    KlonCentaurToneOutput toneOutput;
    DiodeClipper diode;
};
