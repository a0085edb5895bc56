#pragma once

#include <array>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The Ochrel preamp's circuit networks: analogue transfer functions whose coefficients follow the
// smoothed knobs (one smoothing step and one recomputation a block), discretised by the bilinear
// transform at K = 2 x the filter's rate without prewarping and filtered in double precision.
// A knob is held to 1e-6 .. 1 (NaN as 1e-6); jump sets the smoother at once. Each process() takes
// exactly the block length it was built with; in and out may be the same array.
// Audio thread of the owning amp; nothing allocates after construction.

// The gain pot between the triodes, third order, inverting: about -41 dB at the bottom of its travel,
// -0.5 dB at the top.
class OchrelGainFilter {
public:
    OchrelGainFilter(int blockLength, float sampleRate);
    void setControl(float value, bool jump);
    // One block: stepControl(), then the block's samples.
    void process(const float* in, float* out);
    // The block's smoothing step and recomputation.
    void stepControl();
    // The first count samples (at most the block length) with the coefficients as they stand, so
    // that a block can run in parts one after another.
    void process(const float* in, float* out, int count);
    // {b0..b3, a0..a3} (unnormalised) at a control value.
    std::array<double, 8> coefficients(double g) const;

private:
    int blockLength_;
    double k_;
    SmoothedValue control_;
    std::array<double, 8> c_{};
    double x_[3] = {0.0, 0.0, 0.0};
    double y_[3] = {0.0, 0.0, 0.0};
};

// The aural enhancer, fourth order: it scoops the middle ever deeper while it raises low and high.
// No DC passes.
class OchrelAuralEnhancerFilter {
public:
    OchrelAuralEnhancerFilter(int blockLength, float sampleRate);
    void setControl(float value, bool jump);
    // One block: stepControl(), then the block's samples.
    void process(const float* in, float* out);
    // The block's smoothing step and recomputation.
    void stepControl();
    // The first count samples (at most the block length) with the coefficients as they stand, so
    // that a block can run in parts one after another.
    void process(const float* in, float* out, int count);
    // {b0..b4, a1..a4}, normalised to a0 = 1.
    std::array<double, 9> coefficients(double x) const;

private:
    int blockLength_;
    double k_;
    SmoothedValue control_;
    std::array<double, 9> c_{};
    double s_[4] = {0.0, 0.0, 0.0, 0.0};
};

// The fixed coupling after decimation: -9.8 dB inverting between 11 Hz and 159 kHz.
class OchrelCouplingFilter {
public:
    OchrelCouplingFilter(int blockLength, float sampleRate);
    void process(const float* in, float* out);

private:
    int blockLength_;
    double b0_, b2_, a1_, a2_;
    double x_[2] = {0.0, 0.0};
    double y_[2] = {0.0, 0.0};
};

// The passive tone stack, seventh order, derived from its circuit by amp/common/tools/ochreltonestack.py:
// the transparency capacitor across a 1 MOhm input leg that the turbo resistance bypasses, a bass shelf
// whose pot blends the shelved and the plain signal, a bridged-T notch that the mid-frequency pot tunes and
// the mid pot blends in, and a treble pot between a capacitor-fed and a shelved end. No resistance reaches
// ground, so DC passes at exactly unity for every setting; the constant term of both polynomials is
// 1.25e14 (1,004,300 + R). Transposed direct form II.
class OchrelTonestack {
public:
    OchrelTonestack(int blockLength, float sampleRate);
    void setBass(float value, bool jump);
    void setMid(float value, bool jump);
    void setTreble(float value, bool jump);
    // The knob after the preamp's "t30r", mapped again through "t15r".
    void setMidFreq(float value, bool jump);
    void setTransparency(bool on, bool jump);
    void setTurbo(bool on, bool jump);
    void process(const float* in, float* out);

    // {b0..b7, a1..a7}, normalised to a0 = 1.
    std::array<double, 15> coefficients(double bass, double mid, double treble, double midFreq, double turboOhm,
                                        double transparencyFarad) const;
    // The analog polynomials B_0..B_7 (numerator) and A_0..A_7 (denominator), lowest power of s first.
    static void analogue(double bass, double mid, double treble, double midFreq, double turboOhm,
                         double transparencyFarad, std::array<double, 8>& numerator,
                         std::array<double, 8>& denominator);

    struct Term {
        int coefficient; // 0..7 numerator s^k, 8..15 denominator s^(k-8)
        int bass, mid, treble, midFreq, turbo, transparency;
        double constant;
    };

private:
    static const Term kTerms[];
    static const int kTermCount;

    int blockLength_;
    double k_;
    SmoothedValue treble_;
    SmoothedValue mid_;
    SmoothedValue midFreq_;
    SmoothedValue bass_;
    SmoothedValue turbo_;
    SmoothedValue transparency_;
    StandardTaper midFreqTaper_;
    std::array<double, 15> c_{};
    double s_[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};
