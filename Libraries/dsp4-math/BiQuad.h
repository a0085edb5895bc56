#pragma once

// Second-order recursive section (biquad), single precision, direct form II.
//
// Coefficients are stored in the order a1, a2, b2, b1, b0 with a0 = 1:
//   H(z) = (b0 + b1·z^-1 + b2·z^-2) / (1 + a1·z^-1 + a2·z^-2)
// That order is an interface: the equaliser display reads it through getCoefficients().
//
// Life: construct (with the sample rate, optionally designing), reset, process blocks. A
// redesign never touches the filter state. One owner thread serialises redesign and
// processing; process() allocates nothing, takes no lock, logs nothing.
class BiQuad {
public:
    static constexpr int kNumCoefficients = 5;

    BiQuad() = default;
    BiQuad(const BiQuad&) = default;
    BiQuad& operator=(const BiQuad&) = default;

    // Interface slots. The base implementations only warn: a member that does not override
    // a slot does not support it.
    virtual void setAllParameters(float gain, float freqHz, float q);
    virtual void getCoefficients(float out[kNumCoefficients]) const;
    virtual float getGain() const;
    virtual float getFreq() const;
    virtual float getQ() const;
    virtual ~BiQuad() = default;

    // Copies a1, a2, b2, b1, b0 into the active set (sections that compute their own
    // coefficients, such as the tone stack, use this).
    void setCoefficients(const float in[kNumCoefficients]);

    // Zeroes the state; the coefficients stay.
    void reset();

    // Filters [begin, end) into out; out may equal begin. The state carries over between
    // calls, so a block split anywhere gives the same output as the whole block.
    void process(const float* begin, const float* end, float* out);

    // One direct-form-II step, for owners that interleave sections sample by sample.
    float processSample(float x) {
        const float w = x - a1_ * w1_ - a2_ * w2_;
        const float y = b2_ * w2_ + b1_ * w1_ + b0_ * w;
        w2_ = w1_;
        w1_ = w;
        return y;
    }

private:
    float w1_ = 0.0f; // most recent intermediate value
    float w2_ = 0.0f; // the one before
    float a1_ = 0.0f;
    float a2_ = 0.0f;
    float b2_ = 0.0f;
    float b1_ = 0.0f;
    float b0_ = 0.0f;
};
