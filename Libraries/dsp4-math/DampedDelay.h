#pragma once

#include <vector>

// Storage of one damped reverb delay: the samples, a write position, a gain and the one-pole
// damping weights (a input, b feedback; 0.5 each at construction). The reverb that owns it reads,
// damps (y = a·x + b·y) and writes it inline.
class DampedDelay {
public:
    DampedDelay() = default;
    explicit DampedDelay(int length) { resize(length); }

    // Shrinking keeps the first n samples, growing appends zeros; the write position is kept
    // inside the new length.
    void resize(int length);
    // Zeros and write position 0.
    void clear();

    void setDamping(float cutoffHz, float sampleRate);
    void setDampingCoef(float a) {
        a_ = a;
        b_ = 1.0f - a;
    }
    float getDampingHz(float sampleRate) const;
    float getDampingA() const { return a_; }
    float getDampingB() const { return b_; }

    void setGain(float gain) { gain_ = gain; }
    float getGain() const { return gain_; }

    std::vector<float>& getBuffer() { return buffer_; }
    const std::vector<float>& getBuffer() const { return buffer_; }
    int getLength() const { return static_cast<int>(buffer_.size()); }
    unsigned getWriteIndex() const { return writeIndex_; }
    void setWriteIndex(unsigned index) { writeIndex_ = index; }

private:
    std::vector<float> buffer_;
    unsigned writeIndex_ = 0; // 0..length - 1, wrapping to 0
    float gain_ = 0.0f;
    float a_ = 0.5f;
    float b_ = 0.5f;
};

// A set of damped delays at one sample rate, run as a bank of damped feedback combs: per input x
// and element, d = line[pos], state = b·state + a·d, line[pos] = x + gain·state; the output is the
// plain sum of the d. The one-pole states are the array's, one per element: a DampedDelay is the
// delay library's storage record (samples, position, gain, weights) and holds no state of the
// loop that only this bank's pass steps; clear zeroes both. The spring reverb treats the state of
// this pass as one of an element's fields; DampedDelay and its array are the delay library's
// classes, whose element record carries none, and their layout holds: the state sits beside its
// element here, stepped the same way. Per-element
// operations with an index outside the set do nothing (getters return 0).
class DampedDelayArray {
public:
    DampedDelayArray(int count, float sampleRate);

    // The bank over [begin, end) into out, which may be begin: four elements at a time while four
    // are left, the rest one by one, with the sums of the per-sample order. Allocates nothing.
    void process(const float* begin, const float* end, float* out);

    int size() const { return static_cast<int>(delays_.size()); }
    DampedDelay& operator[](int i) { return delays_[static_cast<std::size_t>(i)]; }

    void resize(int i, int length);
    void setDamping(int i, float cutoffHz);
    void setDampingCoef(int i, float a);
    float getDampingHz(int i) const;
    void setGain(int i, float gain);
    float getGain(int i) const;
    int getLength(int i) const { return valid(i) ? delays_[static_cast<std::size_t>(i)].getLength() : 0; }
    // Clears every element and its one-pole state.
    void clear();

private:
    bool valid(int i) const { return i >= 0 && i < size(); }

    std::vector<DampedDelay> delays_;
    std::vector<float> states_;
    float sampleRate_;
};
