#pragma once

#include <cstddef>
#include <vector>

// Fixed-length ring of samples: each step returns the oldest sample and stores the new one in
// its place, so the output is the input delayed by the ring's sample count (length + 1).
// Built at control rate (it allocates); step allocates nothing.
class DelayRing {
public:
    // -1 skips either argument: reserve sets aside reserve + 1 samples first, length sizes the
    // ring to length + 1 zeros. Any other negative count is skipped as -1 is: taken as an unsigned
    // count it would ask for an allocation far past any memory.
    DelayRing(int length, int reserve) {
        if (reserve >= 0) {
            samples_.reserve(static_cast<std::size_t>(reserve) + 1);
        }
        if (length >= 0) {
            samples_.assign(static_cast<std::size_t>(length) + 1, 0.0f);
        }
    }

    float step(float x) {
        // A ring never sized (length -1) has no sample to read: it passes its input through.
        if (samples_.empty()) {
            return x;
        }
        const auto n = static_cast<std::size_t>(index_);
        const float out = samples_[n];
        samples_[n] = x;
        index_ += 1;
        if (index_ == static_cast<int>(samples_.size())) {
            index_ = 0;
        }
        return out;
    }

    std::size_t size() const { return samples_.size(); }

private:
    std::vector<float> samples_;
    int index_ = 0;
};
