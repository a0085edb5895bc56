#pragma once

#include <array>
#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/WideSpline.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The JTM45 amps' preamp tube stages and tone stack. Each processes exactly its constructed block
// size (out may be in) and allocates nothing after construction. Audio thread of the owning amp.

// The input triode at three times the rate: x 0.9225, each sample held three times through the up
// filter, the inverting curve (evaluated in double) less its value at rest, x 0.85747826, the down
// filter keeping the first of every three, then a 2.9 dB shelf at 15.5 kHz and a 2 Hz high-pass.
// Silence in gives exactly silence out.
class JTM45InputStage {
public:
    JTM45InputStage(int blockSize, float sampleRate);
    void process(const float* in, float* out);

    static constexpr int kFactor = 3;

private:
    int blockSize_;
    UpDownSampler::UpSampleFilter310 up_;
    UpDownSampler::UpSampleFilter310 down_;
    CubicSpline<64, double> curve_;
    double rest_;
    std::vector<float> base_;
    std::vector<float> over_;
    BqHighShelf shelf_;
    OnePoleHpf highPass_;
};

// The driver at four times the rate: each sample held four times through the up filter, the two
// curves in turn (the first passes negative inputs and compresses positive ones, the second inverts
// with a plateau), less their output at rest, the down filter keeping the first of every four, then
// a 10 Hz high-pass.
class JTM45DriverStage {
public:
    JTM45DriverStage(int blockSize, float sampleRate);
    // The two curves, as built.
    const CubicSpline<79, double>& getCurve1() const { return curve1_; }
    const CubicSpline<50, double>& getCurve2() const { return curve2_; }
    void process(const float* in, float* out);

    static constexpr int kFactor = 4;

private:
    int blockSize_;
    UpDownSampler::UpSampleFilter410 up_;
    UpDownSampler::UpSampleFilter410 down_;
    CubicSpline<79, double> curve1_;
    CubicSpline<50, double> curve2_;
    float rest_;
    std::vector<float> base_;
    std::vector<float> over_;
    OnePoleHpf highPass_;
};

// The treble/middle/bass tone stack: the passive network driving the next grid through its coupling
// capacitor, derived from its circuit by amp/common/tools/jtm45tonestack.py, one fourth-order filter
// H(s) = (q2 s^2 + q3 s^3 + q4 s^4) / (1 + d1 s + .. + d4 s^4) (no response at DC) whose coefficients
// follow the three pots sample by sample, each gliding with a 50 ms time constant; direct form I in
// double, the feedback products summed apart and then taken off the feed-forward sum (the order the
// stack was voiced with). Treble and middle go through their tapers (held to 0..1, NaN as 0); bass is
// the pot position itself, used above 1 as given, but held at 0 from below (a negative resistance
// would make the filter unstable) and with NaN as 0 and infinity as 1. An immediate setter also
// clears the histories. Starts at all three knobs 0.5.
class JTM45Tonestack {
public:
    JTM45Tonestack(int blockSize, float sampleRate);

    void process(const float* in, float* out);
    void setTreble(float value, bool immediate);
    void setMiddle(float value, bool immediate);
    void setBass(float value, bool immediate);
    void reset();

    // The analogue numerator q2..q4 and denominator 1, d1..d4 at pot positions t, m, b.
    static void analogue(double t, double m, double b, std::array<double, 3>& q, std::array<double, 5>& d);

    struct Term {
        int coefficient;          // 0..2 q2..q4, 3..7 the denominator's 1, d1..d4
        int treble, middle, bass; // exponents
        double constant;
    };

private:
    static const Term kTerms[];
    static const int kTermCount;

    void set(SmoothedValue& pot, float position, bool immediate);
    void updateCoefficients();

    int blockSize_;
    CircuitSection<4> section_;
    SmoothedValue treble_;
    SmoothedValue middle_;
    SmoothedValue bass_;
    TaperPiecewiseLinear trebleTaper_;
    TaperPiecewiseLinear middleTaper_;
    std::array<double, 3> applied_;
};
