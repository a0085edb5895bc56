#include "dsp4-math/BqAllpass.h"

#include <cmath>

#include "dsp4-math/BiQuadDesign.h"

BqAllpass::BqAllpass(float freqHz, float q, float sampleRate)
    : freqHz_(freqHz), q_(q), period_(1.0f / sampleRate), piPeriod_(bqdesign::kPiF * period_),
      twoOverPeriod_(2.0f / period_), halfPeriod_(period_ / 2.0f) {
    design();
}

void BqAllpass::setFreq(float freqHz) {
    freqHz_ = freqHz;
    design();
}

void BqAllpass::setQ(float q) {
    q_ = q;
    design();
}

void BqAllpass::setFreqAndQ(float freqHz, float q) {
    freqHz_ = freqHz;
    q_ = q;
    design();
}

void BqAllpass::design() {
    // Bilinear transform of (s² - s/Q + 1)/(s² + s/Q + 1) with K = tan(π·f/fs); the numerator
    // is the denominator reversed, hence b0 = a2, b1 = a1 and b2 = 1.
    const float k = std::tan(piPeriod_ * freqHz_) * twoOverPeriod_ * halfPeriod_;
    const double d = static_cast<double>(q_) * (static_cast<double>(k) * k + 1.0);
    const float a0 = static_cast<float>(d + k);
    const float a1 = 2.0f * q_ * (k * k - 1.0f) / a0;
    const float a2 = static_cast<float>((d - k) / a0);
    design_ = {a1, a2, 1.0f, a1, a2};
    setCoefficients(design_.data());
}
