#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The CorlanSablin's pair of interacting volume-and-tone networks: the two channels' volume pots
// feed coupling caps and mixing resistors into the next grid, which the tone control bleeds of
// treble. The instrument filter is the transfer from the instrument path, the mic filter from the
// mic path; they share the denominator, whose constant term is fixed (1.918919357e15), and their
// first-order terms are 8.956375894e13 x instrument volume and 8.980279176e13 x mic volume; neither
// has a constant or a fifth-order term. Each filter follows the three pot positions (taper(knob),
// each smoothed with a 0.1 s time constant, stepped per sample) with smoothers of its own. Per sample
// the positions step, the fifth-order coefficients are recomputed from the terms the tool derived
// (amp/common/tools/corlansablinnetwork.py) and mapped by the bilinear transform (K = 2 fs, no
// prewarping, a0 = 1), and the path is filtered in double precision (direct form I). The tool also
// writes that update out as straight-line arithmetic (no loop, branch or call, as it runs at every
// oversampled sample of a glide), in coefficientsAt's operations and order, bit for bit its result.
//
// Audio thread of the owning amp; process() allocates nothing.
class CorlanSablinToneFilter {
public:
    // Knobs clamped to 0.0001..0.9999, then their tapers; immediate jumps.
    void setInstVolume(float knob, bool immediate);
    void setMicVolume(float knob, bool immediate);
    void setTone(float knob, bool immediate);

    // [first, last) into out, in place allowed.
    void process(const float* first, const float* last, float* out);
    // b0..b5 and a1..a5 of this path's filter at three positions (taper values); generated.
    void updateCoefficients(float inst, float mic, float tone);

protected:
    // numerator: where the path's numerator starts in CorlanSablinTonestack::coefficients (0 or 6).
    CorlanSablinToneFilter(int numerator, float sampleRate);

private:
    double step(double x);

    int numerator_;
    double k_;
    SmoothedValue inst_;
    SmoothedValue mic_;
    SmoothedValue tone_;
    TaperPiecewiseLinear instTaper_;
    TaperPiecewiseLinear micTaper_;
    TaperPiecewiseLinear toneTaper_;
    double b_[6] = {};
    double a_[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double x_[5] = {};
    double y_[5] = {};
    // The positions of the last update: the coefficients are recomputed only when a position moved,
    // since the same positions give the same coefficients (the per-sample update's values, at less
    // cost), and a block whose positions all rest skips their steps (a resting smoother steps to the
    // value it holds).
    float lastPositions_[3] = {-1.0f, -1.0f, -1.0f};
};

class CorlanSablinInstToneFilter : public CorlanSablinToneFilter {
public:
    explicit CorlanSablinInstToneFilter(float sampleRate) : CorlanSablinToneFilter(0, sampleRate) {}
};

class CorlanSablinMicToneFilter : public CorlanSablinToneFilter {
public:
    explicit CorlanSablinMicToneFilter(float sampleRate) : CorlanSablinToneFilter(6, sampleRate) {}
};

class CorlanSablinTonestack {
public:
    CorlanSablinTonestack(int blockSize, float sampleRate);

    // Both filters' positions; knobs clamped to 0.0001..0.9999, then their tapers.
    void setInstVolume(float knob, bool immediate);
    void setMicVolume(float knob, bool immediate);
    void setTone(float knob, bool immediate);

    // Filters the instrument block through its filter and the mic block through its own, in place,
    // then writes (instrument + mic) x 1.23 to out (which may be the instrument block).
    void process(float* instrument, float* mic, float* out);
    // The two filters alone, in place.
    void filterPaths(float* instrument, float* mic);
    // The gain on the two paths' sum.
    static constexpr float kSumGain = 1.23f;

    // {bA0..bA5, bB0..bB5, a0..a5} of the digital filters at three positions, each divided by a0 as
    // a product with its reciprocal (a0 itself is given as 1).
    std::array<double, 18> coefficients(double inst, double mic, double tone) const {
        return coefficientsAt(2.0 * static_cast<double>(sampleRate_), inst, mic, tone);
    }
    // The same for the bilinear constant k.
    static std::array<double, 18> coefficientsAt(double k, double inst, double mic, double tone);
    // {pA0..pA5, pB0..pB5, d0..d5}: the analogue coefficients by ascending power of s.
    static std::array<double, 18> analogue(double inst, double mic, double tone);

    struct Term {
        int coefficient;
        int inst, mic, tone; // exponents
        double constant;
    };
    static constexpr int kTermCount = 171;

private:
    static const Term kTerms[kTermCount];

    int blockSize_;
    float sampleRate_; // the rate it runs at (three times the amp's); each filter keeps its own K = 2 x rate
    CorlanSablinInstToneFilter inst_;
    CorlanSablinMicToneFilter mic_;
};
