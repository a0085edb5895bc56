#pragma once

// Double-precision counterpart of BiQuad for sections whose poles sit close to the unit
// circle (narrow or low-frequency peaks). No virtual functions: the members are used by
// value and called directly. Same coefficient order (a1, a2, b2, b1, b0, a0 = 1) and the
// same direct form II; samples are float on both sides and widened inside.
class BiQuadDouble {
public:
    static constexpr int kNumCoefficients = 5;

    void setCoefficients(const double in[kNumCoefficients]);
    void getCoefficients(double out[kNumCoefficients]) const;
    void reset();
    void process(const float* begin, const float* end, float* out);

private:
    double w1_ = 0.0;
    double w2_ = 0.0;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double b2_ = 0.0;
    double b1_ = 0.0;
    double b0_ = 0.0;
};
