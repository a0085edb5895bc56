#pragma once

#include <algorithm>

#include "dsp4-math/ZeroedArray.h"

// Sample storage of a plain delay line of variable length: a zeroed buffer of maxLength + 1
// samples, a write index and the current length (0 until set). Shared through a
// std::shared_ptr by the delay that made it and any reader handed the same pointer.
//
// With length L >= 1 a sample written now is read back L samples later; with length 0 the write
// index stays at 0 and the delay is one sample.
class SimpleDelay {
public:
    explicit SimpleDelay(int maxLength)
        : maxLength_(maxLength < 0 ? 0 : maxLength), buffer_(static_cast<std::size_t>(maxLength_) + 1) {}

    // Reads the oldest sample, writes x in its place and advances.
    float process(float x) {
        auto& slot = buffer_[static_cast<std::size_t>(writeIndex_)];
        const float y = slot;
        slot = x;
        written_ = true;
        ++writeIndex_;
        if (writeIndex_ >= length_) {
            writeIndex_ = 0;
        }
        return y;
    }

    // Clears the samples from the new length up to the old one (unless nothing was written since
    // construction or clear, when they are all still zero); the length becomes min(samples,
    // maxLength), or 0 below 1.
    void setLength(float samples) {
        int length = 0;
        if (samples >= 1.0f) {
            length = samples < static_cast<float>(maxLength_) ? static_cast<int>(samples) : maxLength_;
        }
        if (length < length_ && written_) {
            std::fill(buffer_.begin() + length, buffer_.begin() + length_, 0.0f);
        }
        // A write index beyond the new length stays inside the buffer (it is below the old
        // length) and wraps to 0 at the next sample.
        length_ = length;
    }

    void clear() {
        std::fill(buffer_.begin(), buffer_.end(), 0.0f);
        written_ = false;
    }

    int getLength() const { return length_; }
    int getMaxLength() const { return maxLength_; }
    int getWriteIndex() const { return writeIndex_; }
    const float* data() const { return buffer_.data(); }
    int capacity() const { return static_cast<int>(buffer_.size()); }

private:
    friend class SimpleDelayLine; // its block routine runs the line on local copies

    int maxLength_;
    ZeroedArray<float> buffer_;
    int writeIndex_ = 0;
    int length_ = 0;
    bool written_ = false; // a sample was written since construction or the last clear
};
