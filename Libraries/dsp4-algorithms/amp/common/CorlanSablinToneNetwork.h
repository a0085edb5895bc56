#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The CorlanSablin's pair of interacting volume-and-tone networks: the two channels' volume pots
// feed coupling caps and mixing resistors into the next grid, which the tone control bleeds of
// treble. Network A is the transfer from the instrument path, B from the mic path; they share the
// denominator, whose constant term is fixed (1.918919357e15), and their first-order terms are
// 8.956375894e13 x instrument volume and 8.980279176e13 x mic volume; neither has a constant or a
// fifth-order term. Both follow the same three pot positions (taper(knob), each smoothed with a
// 0.1 s time constant, stepped per sample). Per sample the positions step, the fifth-order
// coefficients are recomputed from the terms the tool derived (amp/common/tools/corlansablinnetwork.py)
// and mapped by the bilinear transform (K = 2 fs, no prewarping, a0 = 1), and each path is filtered
// in double precision (direct form I). The two paths' filters are one object here, not a filter
// object per path: they share the denominator and the positions, so one update per sample gives
// both paths' coefficients and the two run side by side in vector lanes; a filter object per path
// would compute the shared part twice on every oversampled sample, past the amp's instruction
// budget, for the same samples.
//
// Audio thread of the owning amp; process() allocates nothing.
class CorlanSablinTonestack {
public:
    CorlanSablinTonestack(int blockSize, float sampleRate);

    // Knobs clamped to 0.0001..0.9999, then their tapers; immediate jumps.
    void setInstVolume(float knob, bool immediate);
    void setMicVolume(float knob, bool immediate);
    void setTone(float knob, bool immediate);

    // Filters the instrument block through A and the mic block through B, in place, then writes
    // (instrument + mic) x 1.23 to out (which may be the instrument block).
    void process(float* instrument, float* mic, float* out);
    // The two filters alone, in place.
    void filterPaths(float* instrument, float* mic);

    // {bA0..bA5, bB0..bB5, a0..a5} of the digital filters at three positions, each divided by a0 as
    // a product with its reciprocal (a0 itself is given as 1).
    std::array<double, 18> coefficients(double inst, double mic, double tone) const;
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
    double k_;
    TaperPiecewiseLinear instTaper_;
    TaperPiecewiseLinear micTaper_;
    TaperPiecewiseLinear toneTaper_;
    SmoothedValue inst_;
    SmoothedValue mic_;
    SmoothedValue tone_;
    double xA_[5] = {}, yA_[5] = {}, xB_[5] = {}, yB_[5] = {};
    // The coefficients of the last positions: recomputed only when a position moved, since the
    // same positions give the same coefficients (the per-sample update's values, at less cost).
    std::array<double, 18> current_{};
    float lastPositions_[3] = {-1.0f, -1.0f, -1.0f};
};
