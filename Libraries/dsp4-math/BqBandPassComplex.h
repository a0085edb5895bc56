#pragma once

#include <cmath>

// Band-pass with an analytic (complex) output: its magnitude is the band's envelope and its
// phase advances by the band's instantaneous frequency. It starts from the cookbook band-pass
// biquad B(z)/A(z) (0 dB at the centre, numerator scaled by the gain, Q limited below by 1) and
// keeps only the upper pole p of A, doubled, so the response is one-sided:
//   stage 1: s = B(z)·x / (1 - p·z^-1)^2        (complex output)
//   stage 2: o = B(z)·Re(s) / (1 - p·z^-1)^2    (fed with the real part of stage 1)
//   output  = G²·o,
// where G is a piecewise-cubic fit over Q (G(1) = 1, falling to about 0.0104 at Q = 100 and
// held there) that brings the envelope of a unit cosine at the centre to about 1 for any Q of
// 2 and more. Both stages apply the numerator, so the gain counts twice (6 dB gives 12 dB).
//
// Setters recompute coefficients and leave the state alone; there is no reset (rebuild the
// object to clear it). process allocates nothing, locks nothing, logs nothing.
class BqBandPassComplex {
public:
    // A frequency at or above half the sample rate is truncated to 0.99 of it, with a warning.
    BqBandPassComplex(float gainDb, float freqHz, float q, float sampleRate);

    // Inline: the pitch bank and the tracking voices call it once per band per sample.
    void process(float x, float& re, float& im);

    // No truncation here: the owner keeps the frequency below half the sample rate.
    void setFreq(float freqHz);
    void setQ(float q);
    void setGainDb(float dB);

    float getFreq() const;
    float getGainDb() const;
    float getQ() const;
    float getGainCorrection() const { return gainCorrection_; }

    // The coefficients process() uses, for owners that run many bands side by side in
    // arrays (ComplexFilterBank) and must round exactly as process() does.
    struct PoleForm {
        float b0, b1, b2, a1, minusTwoIm, squareRe, squareIm, gainSquared;
    };
    PoleForm getPoleForm() const {
        return {poleB0_, poleB1_, poleB2_, poleA1_, minusTwoIm_, squareRe_, squareIm_, gainCorrectionSquared_};
    }
    // The state process() carries between samples, for the same owners (SynthVoice).
    struct History {
        float x1, x2, s1r, s1i, s2r, s2i, o1r, o1i, o2r, o2i;
    };
    History getHistory() const { return {x1_, x2_, s1r_, s1i_, s2r_, s2i_, o1r_, o1i_, o2r_, o2i_}; }
    void setHistory(const History& h) {
        x1_ = h.x1;
        x2_ = h.x2;
        s1r_ = h.s1r;
        s1i_ = h.s1i;
        s2r_ = h.s2r;
        s2i_ = h.s2i;
        o1r_ = h.o1r;
        o1i_ = h.o1i;
        o2r_ = h.o2r;
        o2i_ = h.o2i;
    }

private:
    void computeCoefficients();

    float gainLinear_;
    float w0_;
    float halfQ_;
    float sampleRate_;

    // Band-pass biquad, a0 = 1.
    float a1_ = 0.0f;
    float a2_ = 0.0f;
    float b2_ = 0.0f;
    float b1_ = 0.0f;
    float b0_ = 0.0f;

    // Pole form: a1 = -2·Re(p), -2·Im(p), Re(p)² - Im(p)², 2·Re(p)·Im(p), then the numerator.
    float poleA1_ = 0.0f;
    float minusTwoIm_ = 0.0f;
    float squareRe_ = 0.0f;
    float squareIm_ = 0.0f;
    float poleB2_ = 0.0f;
    float poleB1_ = 0.0f;
    float poleB0_ = 0.0f;

    float gainCorrection_ = 1.0f;
    float gainCorrectionSquared_ = 1.0f;

    // Stage 1: input history and complex output history.
    float x1_ = 0.0f, x2_ = 0.0f;
    float s1r_ = 0.0f, s1i_ = 0.0f, s2r_ = 0.0f, s2i_ = 0.0f;
    // Stage 2: complex output history (its real input history is s1r and s2r).
    float o1r_ = 0.0f, o1i_ = 0.0f, o2r_ = 0.0f, o2i_ = 0.0f;
};

// Gain correction G for a Q (limited to [1, 100] for the fit).
float bandPassComplexGainCorrection(float q);

// Fast arctangent of y/x over the full circle (error below about 0.005 rad). The phase
// advance between successive analytic outputs c and p is fastAtan2(Im(c·conj p), Re(c·conj p)).
// Inside the diagonal it is z / (1 + 0.28·z²) with z² formed first, then scaled by 0.28; the lane
// forms (BandAnalysisLanes.h, ComplexFilterBank, SimpleDelayLine) round the same way.
float fastAtan2(float y, float x);

inline void BqBandPassComplex::process(float x, float& re, float& im) {
    // (1 - p·z^-1)^2 = 1 - 2p·z^-1 + p²·z^-2, written out in real arithmetic; 2·Im(p) is
    // -minusTwoIm_ and -2·Re(p) is poleA1_.
    const float n = poleB0_ * x + poleB1_ * x1_ + poleB2_ * x2_;
    const float sr = n - (poleA1_ * s1r_ - minusTwoIm_ * s1i_) - (squareRe_ * s2r_ - squareIm_ * s2i_);
    const float si = -minusTwoIm_ * s1r_ - poleA1_ * s1i_ - (squareIm_ * s2r_ + squareRe_ * s2i_);
    // The second section's input history is the first section's real output history: s1r and
    // s2r before this update.
    const float m = poleB0_ * sr + poleB1_ * s1r_ + poleB2_ * s2r_;
    x2_ = x1_;
    x1_ = x;
    s2r_ = s1r_;
    s2i_ = s1i_;
    s1r_ = sr;
    s1i_ = si;

    const float or_ = m - (poleA1_ * o1r_ - minusTwoIm_ * o1i_) - (squareRe_ * o2r_ - squareIm_ * o2i_);
    const float oi = -minusTwoIm_ * o1r_ - poleA1_ * o1i_ - (squareIm_ * o2r_ + squareRe_ * o2i_);
    o2r_ = o1r_;
    o2i_ = o1i_;
    o1r_ = or_;
    o1i_ = oi;

    re = gainCorrectionSquared_ * or_;
    im = gainCorrectionSquared_ * oi;
}

inline float fastAtan2(float y, float x) {
    if (x != 0.0f) {
        const float z = y / x;
        if (std::fabs(z) < 1.0f) {
            float r = z / (1.0f + 0.28f * (z * z));
            if (x < 0.0f) {
                r = y < 0.0f ? r - 3.1415927f : r + 3.1415927f;
            }
            return r;
        }
        float r = 1.5707964f - z / (z * z + 0.28f);
        if (y < 0.0f) {
            r -= 3.1415927f;
        }
        return r;
    }
    if (y > 0.0f) {
        return 1.5707964f;
    }
    return y == 0.0f ? 0.0f : -1.5707964f;
}
