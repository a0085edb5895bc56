#include "dsp4-math/RandomRamp.h"

#include <cmath>

namespace {

int limitLength(long long samples) {
    if (samples < RandomRamp::kMinLength) {
        return RandomRamp::kMinLength;
    }
    return samples > RandomRamp::kMaxLength ? RandomRamp::kMaxLength : static_cast<int>(samples);
}

// float -> integer without undefined behaviour for values beyond the range (or NaN).
long long toLength(float v) {
    if (!(v > -1e9f)) {
        return -1000000000LL;
    }
    return v < 1e9f ? static_cast<long long>(v) : 1000000000LL;
}

} // namespace

RandomRamp::RandomRamp(float sampleRate, int baseLength, float spread, float slopeLimit, float min, float max)
    : sampleRate_(sampleRate), min_(min), max_(max), baseLength_(baseLength), spread_(spread), slopeLimit_(slopeLimit),
      targets_(min, max), jitter_(-1.0f, 1.0f), output_((max - min) / 2.0f) {
    target_ = output_;
    startSegment();
}

void RandomRamp::startSegment() {
    start_ = limited_ ? output_ : target_;
    target_ = targets_.next();
    const int length = limitLength(static_cast<long long>(baseLength_) +
                                   toLength(jitter_.next() * spread_ * static_cast<float>(baseLength_ - kMinLength)));
    remaining_ = length;
    const float slope = (target_ - start_) / static_cast<float>(length);
    const float maxSlope = (max_ - min_) * slopeLimit_;
    limited_ = std::fabs(slope) > maxSlope;
    increment_ = limited_ ? std::copysign(maxSlope, slope) : slope;
    output_ = start_;
}

float RandomRamp::process() {
    --remaining_;
    if (remaining_ > 0) {
        output_ += increment_;
    } else {
        startSegment();
    }
    output_ = output_ < max_ ? output_ : max_;
    output_ = output_ > min_ ? output_ : min_;
    return output_;
}

void RandomRamp::setSegmentTime(float sec) {
    segmentSec_ = sec;
    baseLength_ = limitLength(toLength(std::round(sampleRate_ * sec)));
}

void RandomRamp::setMin(float min) {
    min_ = min;
    targets_.setRange(min_, max_);
}

void RandomRamp::setMax(float max) {
    max_ = max;
    targets_.setRange(min_, max_);
}
