#pragma once

// Soft-knee clipper: linear up to the threshold t, above it the excess is shaped by a rational
// (7, 6) Padé tanh into the remaining headroom 1 - t, so the output never exceeds 1 in
// magnitude:
//   v = x·drive;  lin = v limited to ±t;  u = (v - lin)/(1 - t);
//   y = tanh≈(u)·(1 - t) + lin, tanh≈ limited to ±1.
class SoftKneeClipper {
public:
    SoftKneeClipper() = default;

    float process(float x);
    // out may equal in.
    void processBlock(const float* in, float* out, int count);

    // Limited to [0, 0.999].
    void setThreshold(float t);
    void setDrive(float g) { drive_ = g; }

    float getThreshold() const { return threshold_; }
    float getDrive() const { return drive_; }

private:
    float threshold_ = 1.0f;
    float drive_ = 1.0f;
    float linear_ = 0.0f; // the linear part of the last sample
};
