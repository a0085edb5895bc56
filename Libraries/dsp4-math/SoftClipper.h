#pragma once

// Soft clipper: linear up to the knee k, above it the excess is shaped by a rational (7, 6) Padé
// tanh into the remaining headroom 1 - k, so the output never exceeds 1 in magnitude:
//   u = x·g;  c = u limited to ±k;  y = c + (1 - k)·tanh≈((u - c)/(1 - k)), tanh≈ limited to ±1.
class SoftClipper {
public:
    SoftClipper() = default;

    float process(float x);
    // out may equal in.
    void processBlock(const float* in, float* out, int count);

    // The knee, limited to [0, 0.999].
    void setClampedCoefficient(float k);
    void setDrive(float g) { drive_ = g; }

    float getKnee() const { return knee_; }
    float getDrive() const { return drive_; }

private:
    float knee_ = 1.0f;
    float drive_ = 1.0f;
    float linear_ = 0.0f; // the linear part of the last sample
};
