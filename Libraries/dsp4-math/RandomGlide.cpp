/*
 * Produces a random signal made of straight ramps, each running from the last target to a newly
 * drawn one over a duration set by a random rate in Hz. next() and fill() share the same position
 * and segment state, so they can be mixed freely, and startSegment() is the one place where both
 * generators are drawn.
 */
#include "dsp4-math/RandomGlide.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

RandomGlide::RandomGlide(float sampleRate, float centreHz, float widthHz, std::uint32_t seed1, std::uint32_t seed2,
                         std::uint32_t seed3)
    : sampleRate_(sampleRate), centre_(centreHz), width_(widthHz), values_(-1.0f, 1.0f, seed1, seed2, seed3),
      rates_(0.0f, 1.0f, seed1, seed2, seed3) {
    updateRange();
}

float RandomGlide::next() {
    if (position_ < length_) {
        position_ += 1;
        const float k = static_cast<float>(position_) / static_cast<float>(length_);
        value_ = (1.0f - k) * start_ + k * end_;
        return value_;
    }
    // The old target is returned once more while the next ramp is drawn, so a ramp of length 4
    // gives k = 0.25, 0.5, 0.75, 1 and then repeats its end value.
    const float oldEnd = end_;
    startSegment();
    return oldEnd;
}

void RandomGlide::fill(float* out, int count) {
    int j = 0;
    while (j < count) {
        if (position_ >= length_) {
            const float oldEnd = end_;
            startSegment();
            out[j++] = oldEnd;
            continue;
        }
        // The rest of this glide, or of the request: the steps of next(), four lanes at a time.
        const int run = std::min(count - j, length_ - position_);
        const float length = static_cast<float>(length_);
        // next() advances before it computes k, so the first sample here is position_ + 1.
        const int from = position_ + 1;
        int r = 0;
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 start = _mm_set1_ps(start_);
        const __m128 end = _mm_set1_ps(end_);
        const __m128 lengths = _mm_set1_ps(length);
        for (; r + 4 <= run; r += 4) {
            const __m128i n = _mm_add_epi32(_mm_set1_epi32(from + r), _mm_set_epi32(3, 2, 1, 0));
            const __m128 k = _mm_div_ps(_mm_cvtepi32_ps(n), lengths);
            const __m128 value = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, k), start), _mm_mul_ps(k, end));
            _mm_storeu_ps(out + j + r, value);
        }
        for (; r < run; ++r) {
            const float k = static_cast<float>(from + r) / length;
            out[j + r] = (1.0f - k) * start_ + k * end_;
        }
        position_ += run;
        j += run;
        value_ = out[j - 1];
    }
}

void RandomGlide::restart() {
    // Taking the current value as the target makes the new ramp start there, without a jump.
    end_ = value_;
    startSegment();
}

void RandomGlide::startSegment() {
    value_ = end_;
    start_ = end_;
    end_ = values_.next();
    const float rate = rates_.next();
    // A rate at or below 0 Hz (possible when the constructor got a width above twice the centre)
    // or one above the sample rate gives no usable length: the glide lasts between 1 sample and
    // the longest count an int holds.
    const double samples = std::floor(static_cast<double>(sampleRate_) / static_cast<double>(rate));
    // The negated test also catches NaN. At 48 kHz a rate of 7 Hz gives 6857 samples, 100 kHz
    // gives 1, and -2 Hz gives the longest count.
    if (!(samples >= 1.0)) {
        length_ = rate > 0.0f ? 1 : std::numeric_limits<int>::max();
    } else if (samples >= static_cast<double>(std::numeric_limits<int>::max())) {
        length_ = std::numeric_limits<int>::max();
    } else {
        length_ = static_cast<int>(samples);
    }
    position_ = 0;
    slope_ = (end_ - start_) / static_cast<float>(length_);
}

void RandomGlide::setCenter(float centreHz) {
    centre_ = centreHz;
    // Keeps the lowest rate from going below zero: centre 10, width 15 moved to centre 5 gives
    // width 10, range 0 to 10. Raising the centre later does not restore the width.
    width_ = width_ < 2.0f * centre_ ? width_ : 2.0f * centre_;
    updateRange();
}

void RandomGlide::setWidth(float widthHz) {
    width_ = widthHz < 2.0f * centre_ ? widthHz : 2.0f * centre_;
    updateRange();
}

void RandomGlide::updateRange() {
    lo_ = centre_ - width_ / 2.0f;
    hi_ = centre_ + width_ / 2.0f;
    rates_.setRange(lo_, hi_);
}
