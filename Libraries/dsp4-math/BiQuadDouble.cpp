/*
 * Runs one second-order section in double precision over float samples, keeping its two delay
 * values in the object so that consecutive spans join without a break. New coefficients apply from
 * the next process call and leave those delays alone.
 */
#include "dsp4-math/BiQuadDouble.h"

void BiQuadDouble::setCoefficients(const double in[kNumCoefficients]) {
    a1_ = in[0];
    a2_ = in[1];
    b2_ = in[2];
    b1_ = in[3];
    b0_ = in[4];
}

void BiQuadDouble::getCoefficients(double out[kNumCoefficients]) const {
    out[0] = a1_;
    out[1] = a2_;
    out[2] = b2_;
    out[3] = b1_;
    out[4] = b0_;
}

void BiQuadDouble::reset() {
    w1_ = 0.0;
    w2_ = 0.0;
}

void BiQuadDouble::process(const float* begin, const float* end, float* out) {
    // Same shape as BiQuad::process: eight samples per turn, remainder one by one.
    double w1 = w1_;
    double w2 = w2_;
    const double a1 = a1_, a2 = a2_, b2 = b2_, b1 = b1_, b0 = b0_;
    // The output reads both old delay values, so it has to be formed before w2 and w1 shift.
    auto step = [&](float x) {
        const double w = static_cast<double>(x) - a1 * w1 - a2 * w2;
        const double y = b2 * w2 + b1 * w1 + b0 * w;
        w2 = w1;
        w1 = w;
        return static_cast<float>(y);
    };
    while (end - begin >= 8) {
        for (int i = 0; i < 8; ++i) {
            out[i] = step(begin[i]);
        }
        begin += 8;
        out += 8;
    }
    while (begin != end) {
        *out++ = step(*begin++);
    }
    w1_ = w1;
    w2_ = w2;
}
