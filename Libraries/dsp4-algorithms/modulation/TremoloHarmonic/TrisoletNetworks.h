#pragma once

#include <cstdint>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The analog networks that turn the Trisolet tremolo's LFO into its four gain controls, each a
// prototype in s through the bilinear transform without prewarping (s = K (1 - 1/z) / (1 + 1/z),
// K = 2 fs), run in double precision in direct form I:
//     y = (b0 x + b1 x1 + ... + bN xN - (a1 y1 + ... + aN yN)) x (1 / a0).
// All-pass A: corner near 0.94 Hz; all-pass B: near 15.4 Hz (both with a real pole near 7.2 kHz);
// band-pass 2: poles near 0.79 Hz and 145 Hz, mid-band gain about 0.5; band-pass 3: inverting,
// poles near 0.79 Hz, 160 Hz and 7.2 kHz, mid-band gain about -0.49.
// Each network is built for a block size and a sample rate: process runs exactly one block (source
// and destination may be one buffer); reset zeroes the state; the fixed networks design their
// coefficients at construction, and updateCoefficients works them out again from the stored powers
// of K.
// One owner thread; nothing allocates.

// The form of the second-order networks: K and K^2, the coefficients (a0 kept) and the state.
class TrisoletSecondOrder {
public:
    // Local copies of a network's coefficients and state, stepped a sample a call (so they stay in
    // registers while the owner runs other networks in the same loop); store() hands the state back.
    class Steps {
    public:
        explicit Steps(const TrisoletSecondOrder& n)
            : b0(n.b0), b1(n.b1), b2(n.b2), a1(n.a1), a2(n.a2), inverse(1.0 / n.a0), x(n.x), x1(n.x1), x2(n.x2),
              y1(n.y1), y2(n.y2) {}

        float operator()(float input) {
            x = input;
            const double y = (b0 * x + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2)) * inverse;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return static_cast<float>(y);
        }

        void store(TrisoletSecondOrder& n) const {
            n.x = x;
            n.x1 = x1;
            n.x2 = x2;
            n.y1 = y1;
            n.y2 = y2;
        }

    private:
        double b0, b1, b2, a1, a2, inverse;
        double x, x1, x2, y1, y2;
    };

    // blockSize samples from source to destination; destination may be source.
    void process(const float* source, float* destination);
    void reset();
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return fs; }

protected:
    TrisoletSecondOrder(int blockSize, float sampleRate);
    // b from B0 + B1 s + B2 s^2 and a from A0 + A1 s + A2 s^2.
    void design(double B0, double B1, double B2, double A0, double A1, double A2);

    std::int32_t blockSize;
    float fs;
    double k;  // 2 fs
    double k2; // k k
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0;
    double x = 0.0; // the input of the sample in hand
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;
};

// The form of the third-order network: K, K^2 and K^3, the coefficients (a0 kept) and the state.
class TrisoletThirdOrder {
public:
    // As TrisoletSecondOrder::Steps, with the third terms.
    class Steps {
    public:
        explicit Steps(const TrisoletThirdOrder& n)
            : b0(n.b0), b1(n.b1), b2(n.b2), b3(n.b3), a1(n.a1), a2(n.a2), a3(n.a3), inverse(1.0 / n.a0), x(n.x),
              x1(n.x1), x2(n.x2), x3(n.x3), y1(n.y1), y2(n.y2), y3(n.y3) {}

        float operator()(float input) {
            x = input;
            const double y = (b0 * x + b1 * x1 + b2 * x2 + b3 * x3 - (a1 * y1 + a2 * y2 + a3 * y3)) * inverse;
            x3 = x2;
            x2 = x1;
            x1 = x;
            y3 = y2;
            y2 = y1;
            y1 = y;
            return static_cast<float>(y);
        }

        void store(TrisoletThirdOrder& n) const {
            n.x = x;
            n.x1 = x1;
            n.x2 = x2;
            n.x3 = x3;
            n.y1 = y1;
            n.y2 = y2;
            n.y3 = y3;
        }

    private:
        double b0, b1, b2, b3, a1, a2, a3, inverse;
        double x, x1, x2, x3, y1, y2, y3;
    };

    // blockSize samples from source to destination; destination may be source.
    void process(const float* source, float* destination);
    void reset();
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return fs; }

protected:
    TrisoletThirdOrder(int blockSize, float sampleRate);
    // b from B0 + B1 s + B2 s^2 + B3 s^3 and a from A0 + A1 s + A2 s^2 + A3 s^3.
    void design(double B0, double B1, double B2, double B3, double A0, double A1, double A2, double A3);

    std::int32_t blockSize;
    float fs;
    double k;  // 2 fs
    double k2; // k k
    double k3; // k k k
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double x = 0.0; // the input of the sample in hand
    double x1 = 0.0, x2 = 0.0, x3 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0;
};

// (47000 - 7951.36177 s) / (47000 + 7953.43823 s + 0.17566851602 s^2).
class TrisoletAllpassA : public TrisoletSecondOrder {
public:
    TrisoletAllpassA(int blockSize, float sampleRate);
    // Works the coefficients out again from the prototype and the stored powers of K (the
    // constructor's design; processing never redesigns a fixed network).
    void updateCoefficients();
};

// (47000 - 484.94177 s) / (47000 + 487.01823 s + 0.0107352982 s^2).
class TrisoletAllpassB : public TrisoletSecondOrder {
public:
    TrisoletAllpassB(int blockSize, float sampleRate);
    // Works the coefficients out again from the prototype and the stored powers of K (the
    // constructor's design; processing never redesigns a fixed network).
    void updateCoefficients();
};

// 0.1 s / (1 + 0.2022 s + 0.00022 s^2).
class TrisoletBandPass2 : public TrisoletSecondOrder {
public:
    TrisoletBandPass2(int blockSize, float sampleRate);
    // Works the coefficients out again from the prototype and the stored powers of K (the
    // constructor's design; processing never redesigns a fixed network).
    void updateCoefficients();
};

// -4700 s / (48000 + 9697.06032 s + 9.81418464 s^2 + 0.0002120646 s^3).
class TrisoletBandPass3 : public TrisoletThirdOrder {
public:
    TrisoletBandPass3(int blockSize, float sampleRate);
    // Works the coefficients out again from the prototype and the stored powers of K (the
    // constructor's design; processing never redesigns a fixed network).
    void updateCoefficients();
};

// The intensity's gain and low-pass on the LFO: H(s) = 100000 d / (127000 + (29210 d - 23000 d^2
// + 596.9) s + (131.318 d - 103.4 d^2) s^2), d the smoothed "t30r" of the knob (0..1), redesigned
// once per block. d starts at 0: silence until the intensity is set.
class TrisoletIntensityFilter : public TrisoletSecondOrder {
public:
    TrisoletIntensityFilter(int blockSize, float sampleRate);

    // blockSize samples in place.
    void process(float* buffer);
    void setIntensity(float knob, bool immediate);

private:
    // The tremolo runs this filter through Steps in its own pass with the networks after it, so it
    // takes the first half of the block step (the intensity glides once, the filter is redesigned
    // for it) on its own.
    friend class TrisoletTremolo;
    void design();

    StandardTaper taper;
    SmoothedValue intensity;
};
