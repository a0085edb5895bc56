#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"

// The BVAlcorn tone circuit: a treble-bass-middle stack loaded by the volume pot and the next
// grid, as a fourth-order filter whose coefficients follow the four smoothed pot positions.
//
//   H(s) = (n1 s + n2 s^2 + n3 s^3) / (d0 + d1 s + d2 s^2 + d3 s^3 + d4 s^4)
//
// from nodal analysis of the circuit (amp/common/tools/tonenetwork.py): the eleven component
// values (treble cap, bass cap, mid cap, treble pot, bass pot, mid resistor, slope resistor,
// source resistance, volume pot, grid leak, grid capacitance) are folded into the constants of
// each coefficient's polynomial in the positions once, at construction. The four positions glide
// (3.2 ms) one step per sample, or, for a network built with PositionGlide::perBlock, one step per
// block at the block rate; after each step the coefficients are recomputed and mapped by the
// bilinear transform (K = 2 fs, no prewarping). Every sample is filtered in double precision
// (direct form I). The stack has a zero at DC; volume scales the response.
//
// Audio thread of the owning amp; process() allocates nothing.
class BVAlcornToneNetwork {
public:
    using Components = std::array<double, 11>;
    enum class PositionGlide { perSample, perBlock };

    BVAlcornToneNetwork(int blockSize, float sampleRate, const Components& components,
                        PositionGlide glide = PositionGlide::perSample);

    // Positions clamped to 0.0001..0.999 (NaN to 0.0001); immediate jumps, otherwise the
    // position glides.
    void setBass(float position, bool immediate) { set(bass_, position, immediate); }
    void setMiddle(float position, bool immediate) { set(middle_, position, immediate); }
    void setTreble(float position, bool immediate) { set(treble_, position, immediate); }
    void setVolume(float position, bool immediate) { set(volume_, position, immediate); }

    // blockSize samples in place.
    void process(float* block);

    // The analogue coefficients {n1, n2, n3, d0, d1, d2, d3, d4} at four positions.
    std::array<double, 8> analogCoefficients(double bass, double middle, double treble, double volume) const;
    // The digital coefficients {b0..b4, a0..a4} at four positions.
    std::array<double, 10> digitalCoefficients(double bass, double middle, double treble, double volume) const;

    struct Term {
        int coefficient;
        int bass, middle, treble, volume; // exponents
    };
    static constexpr int kTermCount = 93;

private:
    static void set(SmoothedValue& value, float position, bool immediate);
    // One step of the four smoothers; the coefficients follow when a position moved.
    void stepPositions();
    float filter(float x);
    // The constants of the terms from the component values; written by the tool.
    static void foldComponents(const double* c, double* k);
    static const Term kTerms[kTermCount];

    int blockSize_;
    PositionGlide glide_;
    double k_;
    std::array<double, kTermCount> constants_{};
    // Per term, its monomial's index among the 36 products of bass^0..1, middle^0..1, treble^0..2
    // and volume^0..2.
    std::array<int, kTermCount> monomial_{};
    SmoothedValue bass_;
    SmoothedValue middle_;
    SmoothedValue treble_;
    SmoothedValue volume_;
    // The coefficients of the last positions: recomputed only when a position moved.
    std::array<double, 10> current_{};
    float lastPositions_[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    double x_[4] = {0.0, 0.0, 0.0, 0.0};
    double y_[4] = {0.0, 0.0, 0.0, 0.0};
};
