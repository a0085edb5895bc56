#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"

// The BVDorrickTV tone network: a passive treble-bass-middle network with a bright switch (it shorts
// the resistor in series with the treble cap) and a two-pole deep switch (it shorts the resistor of
// the cap branch that carries the lows from the input to the bass network, and the resistor between
// the slope resistor, fed from the treble pot's top, and the bass network),
// as a sixth-order filter
//
//   H(s) = volume (b1 s + ... + b6 s^6) / (a0 + a1 s + ... + a6 s^6)
//
// from nodal analysis of the circuit (amp/common/tools/dorricktvnetwork.py, which holds the circuit
// and its component values): each coefficient is a polynomial in bass, mid, treble and the two switch
// resistances (closed 1 ohm bright, 1 kilohm deep; open 1 megohm), held as a table of terms. The
// treble wiper is the output; the volume pot's whole resistance loads it and its own wiper is unloaded,
// so volume only scales.
// Once per block the six smoothed controls step (update rate fs / N; 3.2 ms for the pots, 0.1 s and
// 0.05 s for the deep and bright resistances), the coefficients are recomputed and mapped by the
// bilinear transform (K = 2 fs, no prewarping, normalised to a0 = 1), and the block runs through a
// transposed direct form II in double precision. The network has one zero at DC.
//
// The circuit meets the stated response rows to within 0.62 dB (the test holds them); the deep
// switch lifts 50 Hz by 3.30 dB and 400 Hz by 5.53 dB against the stated 3.5 and 5.7 dB. Its poles
// (about 1.5 Hz to 37 kHz at the rest settings) keep the sixth-order recursion well conditioned.
//
// Audio thread of the owning amp; process() allocates nothing.
class BVDorrickTVToneNetwork {
public:
    BVDorrickTVToneNetwork(int blockSize, float sampleRate);

    void setTreble(float position, bool immediate);
    void setMid(float position, bool immediate);
    void setBass(float position, bool immediate);
    void setVolume(float position, bool immediate);
    // On: 1 ohm (bright) or 1 kilohm (deep); off: 1 megohm.
    void setBright(bool on, bool immediate);
    void setDeep(bool on, bool immediate);

    // source and destination of blockSize samples; they may be the same array.
    void process(const float* source, float* destination);
    // Every control jumps to its target; coefficients and filter states stay.
    void reset();

    // The closed-form computation: the digital coefficients {b0..b6, a0..a6} (a0 = 1) for the six
    // control values become the filter's, and are returned.
    const std::array<double, 14>& updateCoefficients(double bass, double mid, double treble, double deepR,
                                                     double brightR, double volume);

    struct Term {
        int coefficient; // 0..5 numerator s^(k+1), 6..12 denominator s^(k-6)
        int bass, mid, treble, deepR, brightR; // powers, 0..2
        double constant;
    };
    static constexpr int kTermCount = 417;

private:
    static const Term kTerms[kTermCount];

    int blockSize_;
    double k_;
    std::array<double, 14> coefficients_{};
    double state_[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    SmoothedValue treble_;
    SmoothedValue mid_;
    SmoothedValue bass_;
    SmoothedValue deepR_;
    SmoothedValue brightR_;
    SmoothedValue volume_;
};
