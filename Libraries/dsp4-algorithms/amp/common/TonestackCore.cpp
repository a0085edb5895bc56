#include "amp/common/TonestackCore.h"

namespace {

constexpr float kLowestPosition = 0.0001f;
constexpr float kHighestPosition = 0.999f;

// Knob positions kept off the pots' ends, where a leg of zero ohms would make a polynomial
// degenerate; NaN takes the lower end.
float limitedPosition(float p) {
    return p > kLowestPosition ? (p < kHighestPosition ? p : kHighestPosition) : kLowestPosition;
}

} // namespace

TonestackCoefficients tonestackBilinear(const NetworkPolynomials& p, double k) {
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double k4 = k3 * k;
    const double n1 = p.n[1] * k, n2 = p.n[2] * k2, n3 = p.n[3] * k3, n4 = p.n[4] * k4;
    const double d0 = p.d[0], d1 = p.d[1] * k, d2 = p.d[2] * k2, d3 = p.d[3] * k3, d4 = p.d[4] * k4;
    TonestackCoefficients c;
    c.b[0] = n1 + n2 + n3 + n4;
    c.b[1] = 2.0 * n1 - 2.0 * n3 - 4.0 * n4;
    c.b[2] = -2.0 * n2 + 6.0 * n4;
    c.b[3] = 2.0 * n3 - 2.0 * n1 - 4.0 * n4;
    c.b[4] = -n1 + n2 - n3 + n4;
    c.a[0] = d0 + d1 + d2 + d3 + d4;
    c.a[1] = 4.0 * d0 + 2.0 * d1 - 2.0 * d3 - 4.0 * d4;
    c.a[2] = 6.0 * d0 - 2.0 * d2 + 6.0 * d4;
    c.a[3] = 4.0 * d0 - 2.0 * d1 + 2.0 * d3 - 4.0 * d4;
    c.a[4] = d0 - d1 + d2 - d3 + d4;
    return c;
}

ThirdOrderCoefficients thirdOrderBilinear(const NetworkPolynomials& p, double k) {
    const double n1 = p.n[1] * k, n2 = p.n[2] * k * k, n3 = p.n[3] * k * k * k;
    const double d0 = p.d[0], d1 = p.d[1] * k, d2 = p.d[2] * k * k, d3 = p.d[3] * k * k * k;
    ThirdOrderCoefficients c;
    c.b = {n1 + n2 + n3, n1 - n2 - 3.0 * n3, -n1 - n2 + 3.0 * n3, -n1 + n2 - n3};
    c.a = {d0 + d1 + d2 + d3, 3.0 * d0 + d1 - d2 - 3.0 * d3, 3.0 * d0 - d1 - d2 + 3.0 * d3, d0 - d1 + d2 - d3};
    return c;
}

TonestackCoefficients tonestackCoreCoefficients(double b, double m, double t, double v, double k) {
    return tonestackBilinear(tonestackCorePolynomials(b, m, t, v), k);
}

TonestackCore::TonestackCore(int blockSize, float sampleRate, TonestackNetwork network, float startPosition)
    : network_(network), blockSize_(blockSize > 0 ? blockSize : 0), section_(sampleRate), bass_(sampleRate),
      middle_(sampleRate), treble_(sampleRate), volume_(sampleRate) {
    for (SmoothedValue* knob : {&bass_, &middle_, &treble_, &volume_}) {
        knob->setImmediate(startPosition);
    }
}

void TonestackCore::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        const std::array<float, 4> knobs{bass_.process(), middle_.process(), treble_.process(), volume_.process()};
        if (!haveKnobs_ || knobs != knobs_) {
            const NetworkPolynomials p = network_(knobs[0], knobs[1], knobs[2], knobs[3]);
            section_.setAnalog(p.n, p.d);
            knobs_ = knobs;
            haveKnobs_ = true;
        }
        block[i] = static_cast<float>(section_.processSampleNumeratorFirst(block[i]));
    }
}

void TonestackCore::setKnob(SmoothedValue& knob, float position, bool immediate) {
    const float p = limitedPosition(position);
    knob.setTarget(p, immediate);
}
