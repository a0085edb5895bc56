#pragma once

// Exponential-junction stage (a diode or transistor junction R-loaded against Rb) solved in
// closed form: the implicit junction equation is rewritten as w + ln w = u and solved with the
// Wright omega function, estimated by a cubic (or u - ln u for large u) and refined by one
// Newton step. exp and ln are the library's fast approximations.
class OmegaJunction {
public:
    OmegaJunction(float r, float rb, float is, float inputCeiling, float sampleRate, float n, float vt);

    // Inputs above the ceiling are taken as the ceiling.
    float process(float x);
    // process over count samples (out may equal in); the same output, sample for sample.
    void processBlock(const float* in, float* out, int count) const;

    float getSampleRate() const { return sampleRate_; }

private:
    float sampleRate_;
    float r_;  // series resistance (ohms)
    float rb_; // load resistance (ohms)
    float is_; // junction saturation current (amperes)
    float inputCeiling_;
    float n_;  // ideality factor
    float vt_; // thermal voltage (volts)
    float nVt_;
    float invNVt_;
    float rIs_;
    float invRb_;
    float offset_;
};

// 2^(1.442695·v) by a cubic of the fractional part; 0 below 2^-126.
float fastExpJunction(float v);
// ln(u) for u > 0 by a cubic of the mantissa.
float fastLnJunction(float u);
