#include "amp/common/TonestackCore.h"

namespace {

constexpr float kLowestPosition = 0.0001f;
constexpr float kHighestPosition = 0.999f;
constexpr float kStartPosition = 0.5f;

// Knob positions kept off the pots' ends, where a leg of zero ohms would make a polynomial
// degenerate; NaN takes the lower end.
float limitedPosition(float p) {
    return p > kLowestPosition ? (p < kHighestPosition ? p : kHighestPosition) : kLowestPosition;
}

} // namespace

TonestackCoefficients tonestackCoreCoefficients(double b, double m, double t, double v, double k) {
    const double n1 = 0.0250625 * b * v + 0.0014725 * m * v + 6.25e-05 * t * v;
    const double n2 =
        1.1779375000000001e-05 * b * m * v + 2.48125e-06 * b * v + 1.28625e-07 * m * v + 9.1875e-07 * t * v;
    const double n3 = 1.0281250000000001e-09 * b * m * v + 7.34375e-09 * b * t * v;
    const double d0 = 0.25 * b + 0.01 * m + 0.25 * t + 1.0;
    const double d1 = 0.00011750000000000001 * b * m + 0.006234375 * b * t + 0.00025 * b * v + 0.028753125 * b +
                      0.000366875 * m * t + 1e-05 * m * v + 0.001620125 * m - 1.5625e-05 * t * t + 0.00025 * t * v +
                      0.0036906250000000003 * t - 0.001 * v * v + 0.001 * v + 0.014762500000000001;
    const double d2 = 2.9301562500000002e-06 * b * m * t + 1.175e-07 * b * m * v + 1.2961718750000001e-05 * b * m -
                      3.90625e-07 * b * t * t + 6.234375e-06 * b * t * v + 2.9535937500000002e-05 * b * t -
                      2.50625e-05 * b * v * v + 2.8753125e-05 * b * v + 0.0001202109375 * b -
                      2.2968750000000002e-08 * m * t * t + 3.6687500000000003e-07 * m * t * v + 1.378125e-08 * m * t -
                      1.4725e-06 * m * v * v + 1.620125e-06 * m * v + 1.378125e-07 * m - 1.5625e-08 * t * t * v -
                      2.296875e-07 * t * t + 3.690625e-06 * t * v + 2.296875e-07 * t - 1.47625e-05 * v * v +
                      1.47625e-05 * v + 9.1875e-07;
    const double d3 = -1.8359375000000002e-10 * b * m * t * t + 2.93015625e-09 * b * m * t * v +
                      1.1015625e-10 * b * m * t - 1.1779375e-08 * b * m * v * v + 1.2961718750000001e-08 * b * m * v +
                      1.1015625e-09 * b * m - 3.9062500000000003e-10 * b * t * t * v - 1.8359375e-09 * b * t * t +
                      2.9535937500000002e-08 * b * t * v + 1.8359375e-09 * b * t - 1.1998125e-07 * b * v * v +
                      1.202109375e-07 * b * v + 7.34375e-09 * b - 2.296875e-11 * m * t * t * v +
                      1.3781250000000001e-11 * m * t * v - 1.28625e-10 * m * v * v + 1.378125e-10 * m * v -
                      2.2968750000000001e-10 * t * t * v + 2.2968750000000001e-10 * t * v -
                      9.187500000000001e-10 * v * v + 9.187500000000001e-10 * v;
    const double d4 = -1.8359375e-13 * b * m * t * t * v + 1.1015625e-13 * b * m * t * v -
                      1.0281250000000001e-12 * b * m * v * v + 1.1015625e-12 * b * m * v -
                      1.8359375e-12 * b * t * t * v + 1.8359375e-12 * b * t * v - 7.34375e-12 * b * v * v +
                      7.34375e-12 * b * v;
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double k4 = k3 * k;
    TonestackCoefficients c;
    c.b[0] = n1 * k + n2 * k2 + n3 * k3;
    c.b[1] = 2.0 * n1 * k - 2.0 * n3 * k3;
    c.b[2] = -2.0 * n2 * k2;
    c.b[3] = 2.0 * n3 * k3 - 2.0 * n1 * k;
    c.b[4] = -n1 * k + n2 * k2 - n3 * k3;
    c.a[0] = d0 + d1 * k + d2 * k2 + d3 * k3 + d4 * k4;
    c.a[1] = 4.0 * d0 + 2.0 * d1 * k - 2.0 * d3 * k3 - 4.0 * d4 * k4;
    c.a[2] = 6.0 * d0 - 2.0 * d2 * k2 + 6.0 * d4 * k4;
    c.a[3] = 4.0 * d0 - 2.0 * d1 * k + 2.0 * d3 * k3 - 4.0 * d4 * k4;
    c.a[4] = d0 - d1 * k + d2 * k2 - d3 * k3 + d4 * k4;
    return c;
}

TonestackCore::TonestackCore(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), k_(2.0f * sampleRate), bass_(sampleRate), middle_(sampleRate),
      treble_(sampleRate), volume_(sampleRate) {
    for (SmoothedValue* knob : {&bass_, &middle_, &treble_, &volume_}) {
        knob->setImmediate(kStartPosition);
    }
    coefficients_ = tonestackCoreCoefficients(kStartPosition, kStartPosition, kStartPosition, kStartPosition, k_);
}

void TonestackCore::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        coefficients_ =
            tonestackCoreCoefficients(bass_.process(), middle_.process(), treble_.process(), volume_.process(), k_);
        const auto& b = coefficients_.b;
        const auto& a = coefficients_.a;
        const double x = block[i];
        const double y = (b[0] * x + b[1] * x_[0] + b[2] * x_[1] + b[3] * x_[2] + b[4] * x_[3] - a[1] * y_[0] -
                          a[2] * y_[1] - a[3] * y_[2] - a[4] * y_[3]) /
                         a[0];
        x_ = {x, x_[0], x_[1], x_[2]};
        y_ = {y, y_[0], y_[1], y_[2]};
        block[i] = static_cast<float>(y);
    }
}

void TonestackCore::setKnob(SmoothedValue& knob, float position, bool immediate) {
    const float p = limitedPosition(position);
    if (immediate) {
        knob.setImmediate(p);
    } else {
        knob.setTarget(p);
    }
}
