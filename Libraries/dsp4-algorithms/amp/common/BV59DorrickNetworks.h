#pragma once

#include <array>

#include "common/CircuitSection.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// A pot's working travel: knob positions up to lo give 0, from hi on 1, linear between (NaN as 0).
struct KnobRange {
    KnobRange(float lo, float hi);
    float map(float knob) const;

    float lo;
    float scale;
};

// The bright and normal channels mixed by their volume pots, as two fourth-order filters with one
// denominator (closed-form transfer functions of the analogue network, bilinear transform at
// K = 2 fs, direct form I in double), their coefficients recomputed every sample from the smoothed
// pot positions (3.2 ms), the bright path through a +0.5 dB shelf at 2 kHz whose gain follows the
// bright volume, each path times its own volume-dependent gain, and a 10 Hz high-pass. A new network
// has both volumes at 0: both paths are silent until set.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class BV59DorrickVolumeNetwork {
public:
    BV59DorrickVolumeNetwork(int blockSize, float sampleRate);

    // Knobs held to their pots' working travel; immediate jumps, otherwise they glide.
    void setBrightVolume(float knob, bool immediate);
    void setNormalVolume(float knob, bool immediate);

    void process(const float* bright, const float* normal, float* out);

    // The analogue coefficients {n1 s, n1 s^2, n1 s^3, n2 s, n2 s^2, n2 s^3, d0 .. d4} at the two
    // positions.
    static std::array<double, 11> analogCoefficients(double a, double b);

private:
    int blockSize_;
    SmoothedValue bright_;
    SmoothedValue normal_;
    OnePoleHpf highPass_;
    KnobRange brightRange_;
    KnobRange normalRange_;
    TaperPiecewiseLinear brightPositionTaper_;
    TaperPiecewiseLinear brightGainTaper_;
    SmoothedValue brightGain_;
    TaperPiecewiseLinear normalGainTaper_;
    SmoothedValue normalGain_;
    BqHighShelf brightShelf_;
    TaperPiecewiseLinear shelfGainTaper_;
    SmoothedValue shelfGain_;
    // The two paths share the network's denominator, each designed with it.
    CircuitSection<4> brightPath_;
    CircuitSection<4> normalPath_;
    float lastShelfDb_ = 0.5f;
    float lastBright_ = -1.0f;
    float lastNormal_ = -1.0f;
};

// The treble, middle and bass network after the driver, loaded through a coupling cap by the next
// grid: a fourth-order filter with two zeros at DC whose coefficients (polynomials in the three pot
// positions from the nodal analysis of the circuit, amp/common/tools/bv59dorricktonestack.py) are
// recomputed on every sample a smoothed position (0.05 s) moves within its travel, bilinear
// transform at K = 2 fs, direct form I in double. Each knob passes its taper (held within 0..1);
// the positions are held within 1e-4 of their ends when the network is designed.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class BV59DorrickTonestack {
public:
    BV59DorrickTonestack(int blockSize, float sampleRate);

    // Returns the pot position the knob gives; immediate jumps it and clears the filter's history.
    float setTreble(float knob, bool immediate);
    float setMiddle(float knob, bool immediate);
    float setBass(float knob, bool immediate);

    // in and out of blockSize samples; they may be the same array.
    void process(const float* in, float* out);
    void reset();

    // The analogue network at three positions, each held within 1e-4 of its ends.
    static CircuitSection<4>::Analog analogue(double treble, double middle, double bass);

    struct Term {
        int coefficient; // 0..4 numerator s^k, 5..9 denominator s^(k-5)
        int treble, middle, bass;
        double constant;
    };
    static constexpr int kTermCount = 62;

private:
    float set(SmoothedValue& position, const TaperPiecewiseLinear& taper, float knob, bool immediate);

    static const Term kTerms[kTermCount];

    int blockSize_;
    SmoothedValue treble_;
    SmoothedValue middle_;
    SmoothedValue bass_;
    TaperPiecewiseLinear trebleTaper_;
    TaperPiecewiseLinear middleTaper_;
    TaperPiecewiseLinear bassTaper_;
    CircuitSection<4> section_;
    double last_[3] = {-1.0, -1.0, -1.0}; // the positions held within the travel, as last designed
};
