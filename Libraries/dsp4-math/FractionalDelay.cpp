#include "dsp4-math/FractionalDelay.h"

#include "dsp4-utility/VelmarLogger.h"

namespace {

std::uint32_t storedMaxDelay(std::size_t requested) {
    return requested > FractionalDelay::kLargestMaxDelay ? FractionalDelay::kLargestMaxDelay
                                                         : static_cast<std::uint32_t>(requested);
}

} // namespace

FractionalDelay::FractionalDelay(std::size_t maxDelay, int interpolationType)
    : maxDelay_(storedMaxDelay(maxDelay)), size_(static_cast<std::int64_t>(maxDelay_) + 1),
      buffer_(std::make_shared<CircularBuffer<float>>(static_cast<std::size_t>(size_))) {
    setInterpolation(interpolationType);
}

void FractionalDelay::setInterpolation(int interpolationType) {
    if (interpolationType != kLinear && interpolationType != kAllpass) {
        VLX_LOG_ERROR("Invalid interpolation type, defaulting to linear");
        interpolationType = kLinear;
    }
    interpolationType_ = interpolationType;
}

float FractionalDelay::processAllpassRun(float* x, const float* delays, int count, float a, float b, float c,
                                         float previous) {
    if (interpolationType_ != kLinear) {
        for (int j = 0; j < count; ++j) {
            const float v = b * x[j] - a * previous;
            const float d = process(v, delays[j]);
            x[j] = (a * v + previous) * c;
            previous = d;
        }
        return previous;
    }
    // write(), positionFor() and readLinearAt() on local copies of the ring's fields.
    float* ring = buffer_->data();
    const std::int64_t size = size_;
    const float limit = static_cast<float>(maxDelay_);
    std::int64_t writeIndex = writeIndex_;
    const auto wrapped = [size](std::int64_t index) {
        if (index >= size) {
            index -= size;
        } else if (index < 0) {
            index += size;
        }
        return index;
    };
    for (int j = 0; j < count; ++j) {
        const float v = b * x[j] - a * previous;
        ring[writeIndex] = v;
        writeIndex = wrapped(writeIndex + 1);
        float delay = delays[j];
        if (delay > limit) {
            delay = limit;
        } else if (!(delay >= 0.0f)) {
            delay = 0.0f;
        }
        const float position = static_cast<float>(writeIndex) - delay - 1.0f;
        std::int64_t whole = static_cast<std::int64_t>(position);
        if (static_cast<float>(whole) > position) {
            --whole;
        }
        const float f = position - static_cast<float>(whole) + 0.0f;
        const std::int64_t i1 = wrapped(whole + 1);
        const std::int64_t i = wrapped(whole);
        const float d = (1.0f - f) * ring[i] + f * ring[i1];
        x[j] = (a * v + previous) * c;
        previous = d;
    }
    writeIndex_ = writeIndex;
    return previous;
}

float FractionalDelay::readAllpassStateful(FractionalDelay& self, float position) {
    self.allpassState_ = self.readAllpassAt(position, self.allpassState_);
    return self.allpassState_;
}

float FractionalDelay::readAllpass(float delay, float previousOutput) const {
    return readAllpassAt(positionFor(delay), previousOutput);
}

float FractionalDelay::readAllpassAt(float position, float previousOutput) const {
    std::int64_t i = 0;
    std::int64_t i1 = 0;
    float f = 0.0f;
    neighbours(position, i, i1, f);
    const CircularBuffer<float>& buf = *buffer_;
    const float e = 1.0f - (1.0f - f);
    return e * buf[static_cast<std::size_t>(i1)] + buf[static_cast<std::size_t>(i)] - e * previousOutput;
}

void FractionalDelay::clear() {
    buffer_->clear();
    allpassState_ = 0.0f;
}

void FractionalDelay::fillRange(std::size_t from, std::size_t to, float value) {
    const std::size_t size = buffer_->size();
    to = to < size ? to : size;
    for (std::size_t i = from; i < to; ++i) {
        (*buffer_)[i] = value;
    }
}
