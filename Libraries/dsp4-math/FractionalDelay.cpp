#include "dsp4-math/FractionalDelay.h"

#include <cstring>
#include <type_traits>

#include "dsp4-math/EightLanes.h"
#include "dsp4-math/TargetClones.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// processAllpassRun's span, and the longest ring whose positions it takes in 32 bits (every
// position within 2^24 of 0 is exact in a float and in an int32); a ring shorter than a span
// runs the plain steps.
constexpr int kSpan = 64;
constexpr std::int64_t kSpanRingLimit = std::int64_t{1} << 24;
constexpr int kLanes = 8;
using lanes::Vec;
using lanes::VecMask;
const VecMask kLaneOffsets = {0, 1, 2, 3, 4, 5, 6, 7};

std::uint32_t storedMaxDelay(std::size_t requested) {
    return requested > FractionalDelay::kLargestMaxDelay ? FractionalDelay::kLargestMaxDelay
                                                         : static_cast<std::uint32_t>(requested);
}

DSP4_ALWAYS_INLINE inline std::int64_t wrappedIndex(std::int64_t index, std::int64_t size) {
    if (index >= size) {
        index -= size;
    } else if (index < 0) {
        index += size;
    }
    return index;
}

// A span's read neighbours and fractions, for the m samples whose writes start at ring slot
// start + 1: eight positions a vector, each lane the scalar steps of the remainder, operation for
// operation. The ring is at least a span long, so an index wraps at most once in it.
DSP4_ALWAYS_INLINE inline void spanReadPositions(const float* delays, int m, std::int32_t start, std::int32_t ringSize,
                                                 float limit, std::int32_t* lower, std::int32_t* upper,
                                                 float* fraction) {
    int j = 0;
    // Kept rolled: the baseline build runs these eight-lane vectors as scalar lanes, and
    // unrolled into processAllpassRun they spill.
#pragma GCC unroll 1
    for (; j + kLanes <= m; j += kLanes) {
        VecMask after = kLaneOffsets + (start + j + 1);
        after = after >= ringSize ? after - ringSize : after;
        Vec delay;
        lanes::loadVec(delay, delays + j);
        delay = delay > limit ? Vec{} + limit : (delay >= 0.0f ? delay : Vec{});
        const Vec position = __builtin_convertvector(after, Vec) - delay - 1.0f;
        VecMask whole = __builtin_convertvector(position, VecMask);
        whole = __builtin_convertvector(whole, Vec) > position ? whole - 1 : whole;
        const Vec f = position - __builtin_convertvector(whole, Vec) + 0.0f;
        const VecMask next = whole + 1;
        const VecMask up = next >= ringSize ? next - ringSize : (next < 0 ? next + ringSize : next);
        const VecMask low = whole >= ringSize ? whole - ringSize : (whole < 0 ? whole + ringSize : whole);
        std::memcpy(lower + j, &low, sizeof low);
        std::memcpy(upper + j, &up, sizeof up);
        lanes::storeVec(fraction + j, f);
    }
    for (; j < m; ++j) {
        const std::int32_t after = start + j + 1 >= ringSize ? start + j + 1 - ringSize : start + j + 1;
        float delay = delays[j];
        delay = delay > limit ? limit : (delay >= 0.0f ? delay : 0.0f);
        const float position = static_cast<float>(after) - delay - 1.0f;
        std::int32_t whole = static_cast<std::int32_t>(position);
        whole = static_cast<float>(whole) > position ? whole - 1 : whole;
        fraction[j] = position - static_cast<float>(whole) + 0.0f;
        const std::int32_t next = whole + 1;
        upper[j] = next >= ringSize ? next - ringSize : (next < 0 ? next + ringSize : next);
        lower[j] = whole >= ringSize ? whole - ringSize : (whole < 0 ? whole + ringSize : whole);
    }
}

// The all-pass steps over a span whose reads spanReadPositions placed, in their order: each
// writes the ring, then reads it. Returns the last read.
DSP4_ALWAYS_INLINE inline float allpassSpan(float* span, int m, float a, float b, float c, float previous, float* ring,
                                            std::int64_t size, std::int64_t& writeIndex, const std::int32_t* lower,
                                            const std::int32_t* upper, const float* fraction) {
    for (int j = 0; j < m; ++j) {
        const float v = b * span[j] - a * previous;
        ring[writeIndex] = v;
        writeIndex = wrappedIndex(writeIndex + 1, size);
        const float f = fraction[j];
        const float d = (1.0f - f) * ring[lower[j]] + f * ring[upper[j]];
        span[j] = (a * v + previous) * c;
        previous = d;
    }
    return previous;
}

// The all-pass steps with each read placed after its write, in 64 bits, for a ring of any length.
DSP4_ALWAYS_INLINE inline float allpassPlain(float* x, const float* delays, int count, float a, float b, float c,
                                             float previous, float* ring, std::int64_t size, float limit,
                                             std::int64_t& writeIndex) {
    for (int j = 0; j < count; ++j) {
        const float v = b * x[j] - a * previous;
        ring[writeIndex] = v;
        writeIndex = wrappedIndex(writeIndex + 1, size);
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
        const std::int64_t i1 = wrappedIndex(whole + 1, size);
        const std::int64_t i = wrappedIndex(whole, size);
        const float d = (1.0f - f) * ring[i] + f * ring[i1];
        x[j] = (a * v + previous) * c;
        previous = d;
    }
    return previous;
}

} // namespace

FractionalDelay::FractionalDelay(std::size_t maxDelay, int interpolationType)
    : maxDelay_(storedMaxDelay(maxDelay)), size_(static_cast<std::int64_t>(maxDelay_) + 1),
      buffer_(std::make_shared<CircularBuffer<float>>(static_cast<std::size_t>(size_))) {
    setInterpolation(interpolationType);
}

FractionalDelay::FractionalDelay(const FractionalDelay& other)
    : maxDelay_(other.maxDelay_), size_(other.size_),
      buffer_(other.buffer_ ? std::make_shared<CircularBuffer<float>>(*other.buffer_) : nullptr),
      writeIndex_(other.writeIndex_), interpolationType_(other.interpolationType_),
      allpassState_(other.allpassState_) {}

FractionalDelay& FractionalDelay::operator=(const FractionalDelay& other) {
    if (this != &other) {
        *this = FractionalDelay(other);
    }
    return *this;
}

// A growing vector of lines (and of the voices holding them) moves them rather than copying rings.
static_assert(std::is_nothrow_move_constructible_v<FractionalDelay>);

void FractionalDelay::setInterpolation(int interpolationType) {
    if (interpolationType != kLinear && interpolationType != kAllpass) {
        VLX_LOG_ERROR("Invalid interpolation type, defaulting to linear");
        interpolationType = kLinear;
    }
    interpolationType_ = interpolationType;
}

DSP4_TARGET_CLONES float FractionalDelay::processAllpassRun(float* x, const float* delays, int count, float a, float b,
                                                            float c, float previous) {
    if (interpolationType_ != kLinear) {
        for (int j = 0; j < count; ++j) {
            const float v = b * x[j] - a * previous;
            const float d = process(v, delays[j]);
            x[j] = (a * v + previous) * c;
            previous = d;
        }
        return previous;
    }
    // write(), positionFor() and readLinearAt() on local copies of the ring's fields; the clamp's
    // records first, as the single reads would give them.
    reportDelayRange(delays, count);
    float* ring = buffer_->data();
    const std::int64_t size = size_;
    const float limit = static_cast<float>(maxDelay_);
    std::int64_t writeIndex = writeIndex_;
    if (size >= kSpan && size <= kSpanRingLimit) {
        // The read positions depend on the delays and the write index alone, not on the ring:
        // a span's neighbours and fractions come first (in 32 bits, exact for a ring this
        // short), then the serial all-pass steps read and write the ring.
        std::int32_t lower[kSpan];
        std::int32_t upper[kSpan];
        float fraction[kSpan];
        for (int first = 0; first < count; first += kSpan) {
            const int m = count - first < kSpan ? count - first : kSpan;
            spanReadPositions(delays + first, m, static_cast<std::int32_t>(writeIndex), static_cast<std::int32_t>(size),
                              limit, lower, upper, fraction);
            previous = allpassSpan(x + first, m, a, b, c, previous, ring, size, writeIndex, lower, upper, fraction);
        }
    } else {
        previous = allpassPlain(x, delays, count, a, b, c, previous, ring, size, limit, writeIndex);
    }
    writeIndex_ = writeIndex;
    return previous;
}

[[gnu::cold]] [[gnu::noinline]] void FractionalDelay::reportDelayAboveLine() {
    VLX_LOG_ERROR("Delay out of bounds, increase the size of the delay buffer");
}

[[gnu::cold]] [[gnu::noinline]] void FractionalDelay::reportNegativeDelay() {
    VLX_LOG_ERROR("Attempted to use a delay less than 0 samples");
}

void FractionalDelay::reportDelayRange(const float* delays, int count) const {
    const float limit = static_cast<float>(maxDelay_);
    for (int j = 0; j < count; ++j) {
        if (delays[j] > limit) {
            reportDelayAboveLine();
        } else if (!(delays[j] >= 0.0f)) {
            reportNegativeDelay();
        }
    }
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
