#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"

// The Alcorn vibrato channel's tone circuit: a treble-bass-middle stack loaded by the volume pot and the
// next grid, every pot entering as its two parts p R and (1 - p) R (the bass and middle pots' wipers take
// the bass and middle caps), as one fourth-order filter
//
//   H(s) = (n1 s + n2 s^2 + n3 s^3) / (d0 + d1 s + d2 s^2 + d3 s^3 + d4 s^4)
//
// from nodal analysis of the circuit (amp/common/tools/alcorntonecircuit.py): the eleven component values
// (treble cap, bass cap, mid cap, treble pot, bass pot, middle pot, slope resistor, source resistance,
// volume pot, grid leak, grid capacitance; kComponents) are folded by the tool into the constants of each
// coefficient's polynomial in the positions. The four positions glide (3.2 ms) one step per block; the coefficients
// follow by the bilinear transform (K = 2 fs, no prewarping) and every sample is filtered in double
// precision (direct form I, unnormalised). Every numerator term carries volume x the volume pot x the
// grid leak.
//
// Audio thread of the owning amp; process() allocates nothing.
class AlcornVibratoToneCircuit {
public:
    using Components = std::array<double, 11>;

    AlcornVibratoToneCircuit(int blockSize, float sampleRate);

    // Positions clamped to 0.0001..0.999 (NaN to 0.0001); immediate jumps, otherwise the position glides.
    void setBass(float position, bool immediate) { set(bass_, position, immediate); }
    void setMid(float position, bool immediate) { set(middle_, position, immediate); }
    void setTreble(float position, bool immediate) { set(treble_, position, immediate); }
    void setVolume(float position, bool immediate) { set(volume_, position, immediate); }

    // blockSize samples in place.
    void process(float* block);
    // Clears the history; every position jumps to its target.
    void reset();

    // The analogue coefficients {n1, n2, n3, d0, d1, d2, d3, d4} at four positions.
    std::array<double, 8> analogCoefficients(double bass, double middle, double treble, double volume) const;
    // The digital coefficients {b0..b4, a0..a4} at four positions.
    std::array<double, 10> digitalCoefficients(double bass, double middle, double treble, double volume) const;

    struct Term {
        int coefficient;                  // 0..2 numerator s^(k+1), 3..7 denominator s^(k-3)
        int bass, middle, treble, volume; // exponents
        double constant;
    };
    // The eleven values the terms were derived with.
    static const Components kComponents;

private:
    static void set(SmoothedValue& value, float position, bool immediate);
    static const Term kTerms[];
    static const int kTermCount;

    int blockSize_;
    double k_;
    SmoothedValue bass_;
    SmoothedValue middle_;
    SmoothedValue treble_;
    SmoothedValue volume_;
    std::array<double, 10> current_{};
    double x_[4] = {0.0, 0.0, 0.0, 0.0};
    double y_[4] = {0.0, 0.0, 0.0, 0.0};
};
