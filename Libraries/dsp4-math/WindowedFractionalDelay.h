#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// A linear-interpolating FractionalDelay of maxDelay samples whose owner never reads further back
// than `reach` samples: it stores only the last reach + 2 samples, so a line of two minutes read
// a few milliseconds back holds kilobytes instead of megabytes, and returns, bit for bit, what
// FractionalDelay(maxDelay, kLinear) returns for every delay up to reach.
//
// The read position is computed as the long line computes it (from the long line's own write
// index, which wraps at maxDelay + 1, so the float rounding of position and fraction is the same);
// only the two samples it names are looked up in the short ring, by their distance back from the
// newest sample. Delays are clamped to [0, min(maxDelay, reach)]; NaN reads at 0.
//
// Construction allocates; write, read and process run on the audio thread and allocate nothing.
class WindowedFractionalDelay {
public:
    WindowedFractionalDelay(std::size_t maxDelay, std::size_t reach)
        : longSize_(static_cast<std::int64_t>(maxDelay) + 1),
          limit_(static_cast<float>(reach < maxDelay ? reach : maxDelay)),
          ring_(static_cast<std::size_t>((reach < maxDelay ? reach : maxDelay) + 2), 0.0f),
          ringSize_(static_cast<std::int64_t>(ring_.size())) {}

    float process(float x, float delay) {
        write(x);
        return read(delay);
    }

    void write(float x) {
        ring_[static_cast<std::size_t>(ringIndex_)] = x;
        ringIndex_ = ringIndex_ + 1 == ringSize_ ? 0 : ringIndex_ + 1;
        longIndex_ = longIndex_ + 1 == longSize_ ? 0 : longIndex_ + 1;
    }

    float read(float delay) const {
        if (delay > limit_) {
            delay = limit_;
        } else if (!(delay >= 0.0f)) {
            delay = 0.0f;
        }
        const float position = static_cast<float>(longIndex_) - delay - 1.0f;
        const float whole = std::floor(position);
        const float f = position - whole;
        // The long line's neighbours are `back` and back - 1 samples behind its write index,
        // counted as the long ring counts them: 1 is the newest sample.
        const std::int64_t back = longIndex_ - static_cast<std::int64_t>(whole);
        return (1.0f - f) * ring_[at(back)] + f * ring_[at(back - 1)];
    }

    void clear() {
        for (float& v : ring_) {
            v = 0.0f;
        }
    }

    std::size_t getRingSize() const { return ring_.size(); }

private:
    // The ring slot of the sample `back` samples behind the write index, back in [0, reach + 1].
    // Back 0 is only ever the second neighbour of a read at delay 0, weighted by a fraction of 0;
    // the long line holds its oldest sample there, this ring the one reach + 2 samples old.
    std::size_t at(std::int64_t back) const {
        std::int64_t index = ringIndex_ - back;
        if (index < 0) {
            index += ringSize_;
        }
        return static_cast<std::size_t>(index);
    }

    std::int64_t longSize_;
    float limit_;
    std::vector<float> ring_;
    std::int64_t ringSize_;
    std::int64_t ringIndex_ = 0;
    std::int64_t longIndex_ = 0;
};
