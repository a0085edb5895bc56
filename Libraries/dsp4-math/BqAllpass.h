#pragma once

#include <array>

#include "dsp4-math/BiQuad.h"

// Second-order all-pass (cookbook): unit magnitude everywhere, phase through -180° at the
// centre frequency, Q setting how fast the phase turns. Phasers chain these.
class BqAllpass : public BiQuad {
public:
    BqAllpass(float freqHz, float q, float sampleRate);
    ~BqAllpass() override = default;

    void setFreq(float freqHz);
    void setQ(float q);
    void setFreqAndQ(float freqHz, float q);
    // The centre frequency as last set (the base getFreq slot keeps answering 0 for an all-pass).
    float getCentreFreq() const { return freqHz_; }

private:
    void design();

    float freqHz_;
    float q_;
    float period_;           // T = 1/sampleRate
    float piPeriod_;         // π·T
    float twoOverPeriod_;    // 2/T, bilinear transform
    float halfPeriod_;       // T/2, pre-warping
    std::array<float, kNumCoefficients> design_{};
};
