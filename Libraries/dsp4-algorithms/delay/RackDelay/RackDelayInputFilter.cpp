#include "delay/RackDelay/RackDelayInputFilter.h"

#include <algorithm>

#include "delay/common/Levels.h"

namespace {

// Row k: the coefficients of z^-j in (1 - z^-1)^k (1 + z^-1)^(5 - k), the bilinear transform of s^k
// over (1 + z^-1)^5 without its factor K^k.
constexpr double kBilinearRows[6][6] = {
    {1, 5, 10, 10, 5, 1},  {1, 3, 2, -2, -3, -1}, {1, 1, -2, -2, 1, 1},
    {1, -1, -2, 2, 1, -1}, {1, -3, 2, 2, -3, 1},  {1, -5, 10, -10, 5, -1},
};

struct ModeTargets {
    float components[9];
    float toneQ;
    float toneFreqHz;
    float bell1GainDb;
    float bell1FreqHz;
    float bell1Q;
    float bell2GainDb;
};

// X2 (mode 0), X1 (mode 1). Capacitances c1..c7 in farads, resistances c8 and c9 in ohms.
constexpr ModeTargets kModes[2] = {
    {{1.9584e-9f, 3.1104e-9f, 1.9584e-9f, 3.1104e-9f, 3.1104e-9f, 6.95e-10f, 6.95e-10f, 15802.6f, 15019.0f},
     1.017f,
     20000.0f,
     1.85f,
     3847.0f,
     0.7f,
     14.8f},
    {{0.0f, 7.09e-10f, 0.0f, 7.09e-10f, 7.09e-10f, 1.029e-9f, 1.029e-9f, 14507.9f, 13788.5f},
     0.7f,
     8500.0f,
     4.36f,
     10109.0f,
     2.157f,
     0.0f},
};

// The 3.2 ms default time constant of the block-rate smoothers.
constexpr float kGlideSec = 0.0032f;

SmoothedValue blockSmoother(float initial, int blockSize, float sampleRate) {
    return delaylevel::blockSmoother(initial, kGlideSec, blockSize, sampleRate);
}

} // namespace

RackDelayInputFilter::RackDelayInputFilter(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate),
      components_{blockSmoother(0.0f, blockSize, sampleRate), blockSmoother(0.0f, blockSize, sampleRate),
                  blockSmoother(0.0f, blockSize, sampleRate), blockSmoother(0.0f, blockSize, sampleRate),
                  blockSmoother(0.0f, blockSize, sampleRate), blockSmoother(0.0f, blockSize, sampleRate),
                  blockSmoother(0.0f, blockSize, sampleRate), blockSmoother(0.0f, blockSize, sampleRate),
                  blockSmoother(0.0f, blockSize, sampleRate)},
      kPowers_{}, toneLowPass_(0.0f, 20000.0f, 0.7f, sampleRate), bell1_(1.85f, 3847.0f, 0.7f, sampleRate),
      bell2_(14.8f, 8330.0f, 2.573f, sampleRate), toneQ_(blockSmoother(1.017f, blockSize, sampleRate)),
      toneFreq_(blockSmoother(20000.0f, blockSize, sampleRate)),
      bell1Gain_(blockSmoother(1.85f, blockSize, sampleRate)),
      bell1Freq_(blockSmoother(3847.0f, blockSize, sampleRate)), bell1Q_(blockSmoother(0.7f, blockSize, sampleRate)),
      bell2Gain_(blockSmoother(12.8f, blockSize, sampleRate)) {
    const double k = 2.0 * static_cast<double>(sampleRate);
    double power = k;
    for (double& p : kPowers_) {
        p = power;
        power *= k;
    }
}

void RackDelayInputFilter::setMode(int mode) {
    const ModeTargets& t = kModes[mode == 1 ? 1 : 0];
    for (int i = 0; i < 9; ++i) {
        components_[i].setTarget(t.components[i]);
    }
    toneQ_.setTarget(t.toneQ);
    toneFreq_.setTarget(t.toneFreqHz);
    bell1Gain_.setTarget(t.bell1GainDb);
    bell1Freq_.setTarget(t.bell1FreqHz);
    bell1Q_.setTarget(t.bell1Q);
    bell2Gain_.setTarget(t.bell2GainDb);
}

void RackDelayInputFilter::digitalCoefficients(const double (&c)[9], double k, double (&b)[6], double (&a)[6]) {
    double kPowers[5];
    double power = k;
    for (double& p : kPowers) {
        p = power;
        power *= k;
    }
    digitalCoefficients(c, kPowers, b, a);
}

void RackDelayInputFilter::digitalCoefficients(const double (&c)[9], const double (&kPowers)[5], double (&b)[6],
                                               double (&a)[6]) {
    double n[6];
    double d[6];
    analogNetwork(c, n, d);
    std::fill(a, a + 6, 0.0);
    std::fill(b, b + 6, 0.0);
    for (int order = 0; order < 6; ++order) {
        const double power = order == 0 ? 1.0 : kPowers[order - 1];
        for (int j = 0; j < 6; ++j) {
            b[j] += n[order] * power * kBilinearRows[order][j];
            a[j] += d[order] * power * kBilinearRows[order][j];
        }
    }
}

void RackDelayInputFilter::process(const float* in, float* out) {
    double c[9];
    for (int i = 0; i < 9; ++i) {
        c[i] = static_cast<double>(components_[i].process());
    }
    digitalCoefficients(c, kPowers_, b_, a_);
    for (int n = 0; n < blockSize_; ++n) {
        const double x = static_cast<double>(in[n]);
        // (b0·x + b1·x[n-1] + ... + b5·x[n-5] - (a1·y[n-1] + ... + a5·y[n-5])) / a0, summed as the pairs
        // b_j·x[n-j] - a_j·y[n-j]. Before the first mode every component is 0: the numerator then
        // equals the denominator, all five poles sit on z = -1, and the pairs cancel exactly, so the
        // output is the input. Two separate sums would round there, and the five poles would grow the
        // rounding without bound.
        double acc = b_[0] * x;
        for (int j = 0; j < 5; ++j) {
            acc += b_[j + 1] * x_[j] - a_[j + 1] * y_[j];
        }
        const double y = acc / a_[0];
        for (int j = 4; j > 0; --j) {
            x_[j] = x_[j - 1];
            y_[j] = y_[j - 1];
        }
        x_[0] = x;
        y_[0] = y;
        out[n] = static_cast<float>(y);
    }

    const float q = toneQ_.process();
    const float freq = toneFreq_.process();
    const float gain1 = bell1Gain_.process();
    const float freq1 = bell1Freq_.process();
    const float q1 = bell1Q_.process();
    const float gain2 = bell2Gain_.process();
    toneLowPass_.setFreqAndQ(freq, q);
    bell1_.setAllParameters(gain1, freq1, q1);
    bell2_.setGainDB(gain2);
    toneLowPass_.processInPlace(out, blockSize_);
    bell1_.processInPlace(out, blockSize_);
    bell2_.processInPlace(out, blockSize_);
}
