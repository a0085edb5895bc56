#pragma once

#include <vector>

// A bank of parallel feedback combs with one-pole damping in the loop, summed into one output:
// per comb j and sample x, d = line_j[pos], out += g_j·d, s_j = (1 - c_j)·s_j + c_j·g_j·d,
// line_j[pos] = x + feedback_j·s_j, with c_j = 1 - exp(-2π·dampingHz/fs) and g_j the output gain
// (1). Each line is trunc(ms·0.001·fs) samples long, at least one.
//
// The per-comb values sit in parallel arrays sized to the count rounded up to four, the extra
// entries zero, and the block runs four combs at a time. A feedback gain is held inside
// (-0.9999, 0.9999): the damping keeps |s| <= |d|, so the loop gain stays below 1 and a comb
// always decays; a NaN feedback or damping is taken as 0. The constructor allocates; process
// allocates, locks and logs nothing; one owner thread.
class CombFilterBank {
public:
    struct Comb {
        float delayMs;
        float dampingHz;
        float feedback;
    };

    CombFilterBank(const Comb* combs, int count, float sampleRate);

    // count samples from in to out (not the same buffer).
    void process(const float* in, float* out, int count);

    // The comb index must lie inside the bank.
    void setDampingHz(int comb, float hz);
    float getDampingHz(int comb) const;
    void setFeedback(int comb, float gain);
    float getFeedback(int comb) const { return feedback_[static_cast<std::size_t>(comb)]; }
    int size() const { return count_; }
    int getLength(int comb) const { return length_[static_cast<std::size_t>(comb)]; }

    // Zeroes every line and damping state; lengths, positions and coefficients stay.
    void reset();

private:
    int count_;
    int padded_;
    float sampleRate_;
    std::vector<std::vector<float>> lines_;
    std::vector<int> length_;
    std::vector<int> position_;
    std::vector<float> damping_;
    std::vector<float> feedback_;
    std::vector<float> outputGain_;
    std::vector<float> state_;
};
