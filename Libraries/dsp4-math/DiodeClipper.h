#pragma once

// +1 above 0, -1 below 0, 0 otherwise (NaN included).
inline int sign(float x) {
    return x > 0.0f ? 1 : (x < 0.0f ? -1 : 0);
}

// RC low-pass loaded by an anti-parallel diode pair, discretised with the trapezoidal rule and
// solved per sample in closed form: the implicit diode equation
//   (2fs + 1/RC)·y = x/RC - s - σ·(Is/C)·(exp(σ·y/(n·Vt)) - 1),   σ = sign of the drive
// is rewritten as y = q - σ·n·Vt·ω(a) with the Wright omega function ω (ω + ln ω = a). ω is
// estimated by a cubic (or a - ln a for large a) and refined by one Newton step; the logarithm
// and the exponential inside are polynomial approximations on the float bit pattern, so a
// sample costs no iteration and no library call. Owners run it at their oversampled rate.
//
// No argument is checked: owners pass positive R, C, Is, n, Vt and fs. There is no reset;
// a new object starts from a zero state.
class DiodeClipper {
public:
    DiodeClipper(float resistanceOhm, float capacitanceF, float saturationCurrentA, float ideality, float sampleRate,
                 float thermalVoltage);

    float process(float x);
    // process over count samples (out may equal in); the same output, sample for sample.
    void processBlock(const float* in, float* out, int count);

    // The two approximations, exposed for their tests.
    static float wrightOmegaEstimate(float a);
    static float fastLog(float a);
    static float fastExp(float x);

private:
    float sampleRate_;
    float r_;
    float c_;
    float is_;
    float n_;
    float vt_;
    float nVt_;
    float stateWeight_;
    float k1_; // 1/(R·C)
    float k2_; // R·C/(2fs·R·C + 1)
    float k3_; // R·Is/(2fs·R·C + 1)
    float k4_; // 1/(n·Vt)
    float k5_; // ln(R·Is/(n·Vt·(2fs·R·C + 1)))
    float minusFourFs_;
    float state_ = 0.0f;
};
