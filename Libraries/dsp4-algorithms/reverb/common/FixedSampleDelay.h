#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// A delay of a whole number of samples n over a ring of 2n: each step writes the input and returns
// the input of n steps before. Its users step it once per sample: it has no block form of its own.
// A length below 1 is taken as 1, as a ring of no samples could not be written. The constructor
// allocates; process allocates, locks and logs nothing.
class FixedSampleDelay {
public:
    explicit FixedSampleDelay(int samples)
        : buffer_(2 * static_cast<std::size_t>(std::max(samples, 1)), 0.0f),
          write_(static_cast<std::size_t>(std::max(samples, 1))) {}

    // The delay n, in samples.
    int getLength() const { return static_cast<int>(buffer_.size() / 2); }

    float process(float x) {
        buffer_[write_] = x;
        write_ = next(write_);
        const float y = buffer_[read_];
        read_ = next(read_);
        return y;
    }

    void clear() { std::fill(buffer_.begin(), buffer_.end(), 0.0f); }

private:
    std::size_t next(std::size_t i) const { return i + 1 == buffer_.size() ? 0 : i + 1; }

    std::vector<float> buffer_;
    std::size_t read_ = 0;
    std::size_t write_;
};
