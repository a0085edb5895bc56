/*
 * Turns gain, frequency and Q into the coefficients of a one-sided complex band-pass. The
 * constructor and setters store derived values (linear gain, half the Q, angular frequency),
 * refresh the gain correction when Q is set, and finish in computeCoefficients. That forms a real
 * biquad first, then derives from it the pole-form fields that process reads. The signal history
 * is left alone, so parameters can change while audio runs.
 */
#include "dsp4-math/BqBandPassComplex.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

constexpr float kFitQMin = 1.0f;
constexpr float kFitQMax = 100.0f;

// Piecewise cubic of the gain correction: each row applies up to its upper Q, the last one
// beyond. Coefficients c3, c2, c1, c0; the pieces meet at the thresholds.
struct FitRow {
    float upperQ;
    float c3, c2, c1, c0;
};
// Rows must stay in ascending order of upperQ, because the lookup takes the first one that fits.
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
            // Horner form of the cubic; Q = 1 falls in the first row and gives -0.457 + 1.457 = 1.
            return ((row.c3 * q + row.c2) * q + row.c1) * q + row.c0;
        }
    }
    return 0.0f; // not reached: the last row has no upper bound
}

BqBandPassComplex::BqBandPassComplex(float gainDb, float freqHz, float q, float sampleRate)
    : gainLinear_(std::pow(10.0f, gainDb / 20.0f)), halfQ_(limitQ(q) / 2.0f), sampleRate_(sampleRate) {
    const float nyquist = sampleRate / 2.0f;
    if (freqHz >= nyquist) {
        // At a rate of 48000 Hz a request for 30000 Hz becomes 0.99 · 24000 = 23760 Hz.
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
    // The limited Q is what gets stored, so setQ(0.5) reads back as 1 from getQ.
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
    // b2 = -b0 with b1 = 0 puts the numerator's zeros at 0 Hz and half the sample rate.
    b2_ = -alpha * gainLinear_ / a0;

    // For a band-pass a1² < 4·a2, so p = re + j·im is the upper one of the conjugate poles.
    const float d = std::fabs(a1_ * a1_ - 4.0f * a2_);
    const float im = std::sqrt(d) / 2.0f;
    const float re = -a1_ / 2.0f;
    poleA1_ = a1_;
    minusTwoIm_ = -2.0f * im;
    // The squared pole feeds the two-sample-old output in process: p = 0.6 + 0.7j gives p² = -0.13
    // + 0.84j.
    squareRe_ = re * re - im * im;
    squareIm_ = 2.0f * re * im;
    poleB2_ = b2_;
    poleB1_ = b1_;
    poleB0_ = b0_;
}
