#include "dsp4-math/BqBandPassComplex.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

constexpr float kFitQMin = 1.0f;
constexpr float kFitQMax = 100.0f;

// Piecewise cubic of the gain correction: each row applies up to its upper Q, the last one
// beyond. Coefficients c3, c2, c1, c0; the pieces meet at the thresholds.
struct FitRow {
    float upperQ;
    float c3, c2, c1, c0;
};
constexpr FitRow kFit[] = {
    {1.5f, 0.0f, 0.0f, -0.457f, 1.457f},
    {2.0f, 0.691145f, -3.455725f, 5.2449465f, -1.6531525f},
    {3.0f, -0.023731232f, 0.25733235f, -1.0287684f, 1.7610573f},
    {4.0f, 0.002793588f, 0.004581603f, -0.22843398f, 0.9186406f},
    {7.0f, -0.00012290121f, 0.008517606f, -0.11993052f, 0.60830605f},
    {12.5f, -1.10676365e-05f, 0.0015867744f, -0.039338414f, 0.34541315f},
    {30.0f, -7.7769175e-07f, 0.00016847966f, -0.008704457f, 0.16399969f},
    {HUGE_VALF, -7.2337296e-09f, 6.3780435e-06f, -0.0010585968f, 0.059712976f},
};

float limitQ(float q) {
    return q < 1.0f ? 1.0f : q;
}

} // namespace

float bandPassComplexGainCorrection(float q) {
    q = q < kFitQMin ? kFitQMin : (q > kFitQMax ? kFitQMax : q);
    for (const FitRow& row : kFit) {
        if (q <= row.upperQ) {
            return ((row.c3 * q + row.c2) * q + row.c1) * q + row.c0;
        }
    }
    return 0.0f; // not reached: the last row has no upper bound
}

BqBandPassComplex::BqBandPassComplex(float gainDb, float freqHz, float q, float sampleRate)
    : gainLinear_(std::pow(10.0f, gainDb / 20.0f)), halfQ_(limitQ(q) / 2.0f), sampleRate_(sampleRate) {
    const float nyquist = sampleRate / 2.0f;
    if (freqHz >= nyquist) {
        const float used = 0.99f * nyquist;
        VLX_LOG_WARN("truncating freqHz=%fHz to %fHz", freqHz, used);
        freqHz = used;
    }
    w0_ = kTwoPi * freqHz / sampleRate_;
    gainCorrection_ = bandPassComplexGainCorrection(limitQ(q));
    gainCorrectionSquared_ = gainCorrection_ * gainCorrection_;
    computeCoefficients();
}

void BqBandPassComplex::setFreq(float freqHz) {
    w0_ = kTwoPi * freqHz / sampleRate_;
    computeCoefficients();
}

void BqBandPassComplex::setQ(float q) {
    const float limited = limitQ(q);
    halfQ_ = limited / 2.0f;
    gainCorrection_ = bandPassComplexGainCorrection(limited);
    gainCorrectionSquared_ = gainCorrection_ * gainCorrection_;
    computeCoefficients();
}

void BqBandPassComplex::setGainDb(float dB) {
    gainLinear_ = std::pow(10.0f, dB / 20.0f);
    computeCoefficients();
}

float BqBandPassComplex::getFreq() const {
    return sampleRate_ * w0_ / kTwoPi;
}

float BqBandPassComplex::getGainDb() const {
    return 20.0f * std::log10(gainLinear_);
}

float BqBandPassComplex::getQ() const {
    return 2.0f * halfQ_;
}

void BqBandPassComplex::computeCoefficients() {
    const float alpha = std::sin(w0_) / (2.0f * halfQ_);
    const float a0 = 1.0f + alpha;
    a1_ = -2.0f * std::cos(w0_) / a0;
    a2_ = (1.0f - alpha) / a0;
    b0_ = alpha * gainLinear_ / a0;
    b1_ = 0.0f;
    b2_ = -alpha * gainLinear_ / a0;

    // For a band-pass a1² < 4·a2, so p = re + j·im is the upper one of the conjugate poles.
    const float d = std::fabs(a1_ * a1_ - 4.0f * a2_);
    const float im = std::sqrt(d) / 2.0f;
    const float re = -a1_ / 2.0f;
    poleA1_ = a1_;
    minusTwoIm_ = -2.0f * im;
    squareRe_ = re * re - im * im;
    squareIm_ = 2.0f * re * im;
    poleB2_ = b2_;
    poleB1_ = b1_;
    poleB0_ = b0_;
}

void BqBandPassComplex::process(float x, float& re, float& im) {
    // (1 - p·z^-1)^2 = 1 - 2p·z^-1 + p²·z^-2, written out in real arithmetic; 2·Im(p) is
    // -minusTwoIm_ and -2·Re(p) is poleA1_.
    const float n = poleB0_ * x + poleB1_ * x1_ + poleB2_ * x2_;
    const float sr = n - (poleA1_ * s1r_ - minusTwoIm_ * s1i_) - (squareRe_ * s2r_ - squareIm_ * s2i_);
    const float si = -minusTwoIm_ * s1r_ - poleA1_ * s1i_ - (squareIm_ * s2r_ + squareRe_ * s2i_);
    x2_ = x1_;
    x1_ = x;
    s2r_ = s1r_;
    s2i_ = s1i_;
    s1r_ = sr;
    s1i_ = si;

    const float m = poleB0_ * sr + poleB1_ * u1_ + poleB2_ * u2_;
    const float or_ = m - (poleA1_ * o1r_ - minusTwoIm_ * o1i_) - (squareRe_ * o2r_ - squareIm_ * o2i_);
    const float oi = -minusTwoIm_ * o1r_ - poleA1_ * o1i_ - (squareIm_ * o2r_ + squareRe_ * o2i_);
    u2_ = u1_;
    u1_ = sr;
    o2r_ = o1r_;
    o2i_ = o1i_;
    o1r_ = or_;
    o1i_ = oi;

    re = gainCorrectionSquared_ * or_;
    im = gainCorrectionSquared_ * oi;
}

float fastAtan2(float y, float x) {
    if (x != 0.0f) {
        const float z = y / x;
        if (std::fabs(z) < 1.0f) {
            float r = z / (1.0f + 0.28f * z * z);
            if (x < 0.0f) {
                r = y < 0.0f ? r - kPi : r + kPi;
            }
            return r;
        }
        float r = kHalfPi - z / (z * z + 0.28f);
        if (y < 0.0f) {
            r -= kPi;
        }
        return r;
    }
    if (y > 0.0f) {
        return kHalfPi;
    }
    return y == 0.0f ? 0.0f : -kHalfPi;
}
