#pragma once

// Sample-and-hold rate reduction: one sample in every downsampleFactor is captured and passed
// on; the others are blended towards the held value, amount·held + (1 - amount)·x. With factor 2
// the captures are samples 1, 3, 5, ...; amount 0 passes the input unchanged.
class Alias {
public:
    // Throws vlx::Exception for an amount outside [0, 1] or a factor below 2.
    Alias(int downsampleFactor, float amount);

    float process(float x) {
        ++counter_;
        if (capture_) {
            held_ = x;
            capture_ = false;
            return x;
        }
        const float y = amount_ * held_ + (1.0f - amount_) * x;
        if (counter_ >= static_cast<unsigned>(downsampleFactor_)) {
            capture_ = true;
            counter_ = 0;
        }
        return y;
    }

    // Limited to [0, 1].
    void setAmount(float x) { amount_ = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
    void setDownsampleFactor(int n) { downsampleFactor_ = n; }

    float getAmount() const { return amount_; }
    int getDownsampleFactor() const { return downsampleFactor_; }

private:
    float amount_;
    bool capture_ = true;
    float held_ = 0.0f;
    unsigned counter_ = 0;
    int downsampleFactor_;
};
