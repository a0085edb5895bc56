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
// and its component values) plus a correction fitted to the reference response: each coefficient is a
// polynomial in bass, mid, treble and the two switch resistances (closed 1 ohm bright, 1 kilohm deep;
// open 1 megohm), held as a table of terms. The correction scales the circuit's own terms, so every
// coefficient keeps the circuit's degree in each control and the numerator its zero at DC. The
// treble wiper is the output; the volume pot's whole resistance loads it and its own wiper is
// unloaded, so volume only scales.
// Once per block the six smoothed controls step (update rate fs / N; 3.2 ms for the pots, 0.1 s and
// 0.05 s for the deep and bright resistances), the coefficients are recomputed and mapped by the
// bilinear transform (K = 2 fs, no prewarping, normalised to a0 = 1), and the block runs through a
// transposed direct form II in double precision. The network has one zero at DC.
//
// The network meets the stack's target response rows to within 0.078 dB and the deep switch's lifts (50 Hz
// by 3.5 dB, 400 Hz by 5.7 dB) to 0.014 dB; at the rest settings its poles and zeros lie within 1.2 % of
// the target ones (poles 1.3, 8.7, 78, 93, 225 and 2045 Hz, all real). Over the whole control range,
// switch resistances from 1 ohm to 1 megohm, its poles stay in the left half-plane, none below about 0.5 Hz,
// and its response stays within 5.7 dB of the circuit's from 20 Hz to 20 kHz.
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
    // Its first step: the analog coefficients at volume 1, numerator s^1..s^6 as 0..5 and denominator
    // s^0..s^6 as 6..12.
    static std::array<double, 13> analogCoefficients(double bass, double mid, double treble, double deepR,
                                                     double brightR);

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
