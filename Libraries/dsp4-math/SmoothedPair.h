#pragma once

// Two values that follow their targets with one shared one-pole coefficient (a cutoff of
// 1/timeSec Hz), such as the two gains of a cross-fade. The owner advances both once per sample.
class SmoothedPair {
public:
    // No smoothing: k = 1.
    SmoothedPair() = default;
    SmoothedPair(float targetA, float targetB, float timeSec, float sampleRate) : targetA_(targetA), targetB_(targetB) {
        setTime(timeSec, sampleRate);
    }

    void advance() {
        currentA_ += (targetA_ - currentA_) * k_;
        currentB_ += (targetB_ - currentB_) * k_;
    }

    // True when advance() would leave both values where they are (its own arithmetic): until a
    // target changes every further advance() does the same. False for a NaN value.
    bool isSettled() const {
        return currentA_ + (targetA_ - currentA_) * k_ == currentA_ &&
               currentB_ + (targetB_ - currentB_) * k_ == currentB_;
    }

    float getA() const { return currentA_; }
    float getB() const { return currentB_; }
    float getCoefficient() const { return k_; }

    void setTargets(float a, float b) {
        targetA_ = a;
        targetB_ = b;
    }

    void setImmediate(float a, float b) {
        setTargets(a, b);
        snap();
    }

    void snap() {
        currentA_ = targetA_;
        currentB_ = targetB_;
    }

    void reset() {
        currentA_ = 0.0f;
        currentB_ = 0.0f;
    }

    void setTime(float timeSec, float sampleRate);

    // out[i] = A·a[i] + B·b[i] over [aFirst, aLast), both values advancing once per sample
    // before they weigh it; they carry over to the next block. out may be a or b.
    void mix(const float* aFirst, const float* aLast, const float* b, float* out) {
        for (; aFirst != aLast; ++aFirst, ++b, ++out) {
            advance();
            *out = currentA_ * *aFirst + currentB_ * *b;
        }
    }

private:
    float targetA_ = 0.0f;
    float targetB_ = 0.0f;
    float k_ = 1.0f;
    float currentA_ = 0.0f;
    float currentB_ = 0.0f;
};

// A cross-fade of two blocks by the two gains of a SmoothedPair, both stepping once per sample:
// out[i] = gainA·a[i] + gainB·b[i]. The gains carry over from block to block; out may be a or b.
class SmoothedGainPair : public SmoothedPair {
public:
    using SmoothedPair::SmoothedPair;

    void process(const float* aFirst, const float* aLast, const float* b, float* out) { mix(aFirst, aLast, b, out); }
};
