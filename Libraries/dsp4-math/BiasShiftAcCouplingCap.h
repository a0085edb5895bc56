#pragma once

// Bias shift of an amplifier's coupling capacitor under overdrive: when the driven signal
// exceeds the threshold the capacitor charges quickly (grid conduction through r1 and r2‖r3),
// otherwise it recovers slowly through r1 + r3. The bias is subtracted from the signal.
// Processing allocates, locks and logs nothing.
class BiasShiftAcCouplingCap {
public:
    BiasShiftAcCouplingCap(float inputGain, float excursionScale, float recoveryScale, float capacitance, float r1,
                           float r2, float r3, float threshold, int blockSize, float sampleRate);

    // blockSize samples of the bias itself.
    void processBlock(const float* src, float* dst);
    // The same over count samples (at most blockSize), for owners that run a block in parts.
    void processBlock(const float* src, float* dst, int count) {
        count = count < blockSize_ ? count : blockSize_;
        for (int n = 0; n < count; ++n) {
            dst[n] = step(src[n]);
        }
    }
    // blockSize samples of src·inputGain - bias.
    void processCorrected(const float* src, float* dst);
    // The same over count samples (at most blockSize).
    void processCorrected(const float* src, float* dst, int count) {
        count = count < blockSize_ ? count : blockSize_;
        for (int n = 0; n < count; ++n) {
            const float x = src[n];
            dst[n] = x * inputGain_ - step(x);
        }
    }

private:
    float step(float x) {
        const float u = x * inputGain_ - bias_;
        if (u > threshold_) {
            bias_ = (u - threshold_) * (1.0f - excursion_) + excursion_ * bias_;
        } else {
            bias_ = bias_ * recovery_;
        }
        return bias_;
    }

    float inputGain_;
    int blockSize_;
    float sampleRate_;
    float threshold_;
    float excursion_; // exp(-1/(τexc·fs))
    float recovery_;  // exp(-1/(τrec·fs))
    float bias_ = 0.0f;
};
