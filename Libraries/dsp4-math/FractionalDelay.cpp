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
