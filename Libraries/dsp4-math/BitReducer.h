#pragma once

// Word-length setting of the digital colour: the amount 0..1 maps to 32 down to 4 bits,
// bits = (1 - amount)·28 + 4. The quantiser itself runs inside DigitalColor.
class BitReducer {
public:
    // Bits limited to [4, 32].
    BitReducer(float sampleRate, float bits)
        : sampleRate_(sampleRate), bits_(bits < 4.0f ? 4.0f : (bits > 32.0f ? 32.0f : bits)) {}

    // Amount limited to [0, 1].
    void setAmount(float x) {
        amount_ = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
        bits_ = (1.0f - amount_) * 28.0f + 4.0f;
    }

    float getAmount() const { return amount_; }
    float getBits() const { return bits_; }
    float getSampleRate() const { return sampleRate_; }

    // An on/off flag the owner may keep here; the quantiser does not read it.
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

private:
    float sampleRate_;
    float amount_ = 0.0f;
    float bits_;
    bool active_ = false;
};
