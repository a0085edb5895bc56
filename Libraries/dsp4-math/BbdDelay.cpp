#include "dsp4-math/BbdDelay.h"

#include <algorithm>
#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

// Gain in front of each filter pair (the float with the bits 0x3bc51b28).
constexpr float kFilterInputGain = 0x1.8a365p-8f;
constexpr float kNoiseCutoffHz = 16000.0f;

// Both filters use these two sections (a1, a2, b2, b1, b0). With the input gain, at the
// sub-step rate of 16 x 44.1 kHz: a low-pass with about 1 dB of ripple to 16 kHz, -15 dB at
// 20 kHz and about -60 dB above 40 kHz; DC gain 0.891 per filter.
constexpr float kSections[2][BiQuad::kNumCoefficients] = {
    {-1.89851f, 0.904688f, 0.033034f, -0.051489f, 0.033034f},
    {-1.946274f, 0.96606f, 13.524267f, -25.8064f, 13.524267f},
};

int validBucketCount(int stages) {
    if (stages < 2) {
        VLX_LOG_WARN("invalid stage count %d, using 2", stages);
        return 1;
    }
    return stages / 2;
}

} // namespace

BbdDelay::BbdDelay(int stages, float clockHz, int blockSize, float sampleRate, float p1, float p2, float p3,
                   float noiseLevelDb)
    : buckets_(static_cast<std::size_t>(validBucketCount(stages)), 0.0f),
      mask_(static_cast<std::uint32_t>(buckets_.size() - 1)), blockSize_(blockSize), sampleRate_(sampleRate),
      subStepRate_(kSubSteps * sampleRate), subStepPeriod_(1.0f / subStepRate_), clockHz_(clockHz),
      clockPeriod_(1.0f / clockHz), p1_(p1), p2_(p2), p3_(p3), noiseLevel_(std::pow(10.0f, noiseLevelDb / 20.0f)),
      noiseAmount_(noiseLevel_), noise_(-1.0f, 1.0f), noiseFilter_(kNoiseCutoffHz, sampleRate),
      outputFilter_(clockHz / 4.0f, sampleRate) {
    for (int i = 0; i < 2; ++i) {
        preFilter_[i].setCoefficients(kSections[i]);
        postFilter_[i].setCoefficients(kSections[i]);
    }
}

float BbdDelay::process(float x) {
    const float in = x * kFilterInputGain;
    float y = 0.0f;
    for (int k = 0; k < kSubSteps; ++k) {
        const float v = preFilter_[1].processSample(preFilter_[0].processSample(in));
        const float d = clockPhase_ - clockPeriod_;
        if (d > 0.0f) {
            // A bucket transfer: the input interpolated back to the exact clock instant goes in,
            // the oldest bucket comes out.
            buckets_[writeCounter_ & mask_] = v + d * subStepRate_ * (previousInput_ - v);
            ++writeCounter_;
            bucketOutput_ = buckets_[(writeCounter_ - 1u - mask_) & mask_];
            clockPhase_ = d;
        }
        previousInput_ = v;
        clockPhase_ += subStepPeriod_;
        y = postFilter_[1].processSample(postFilter_[0].processSample(bucketOutput_ * kFilterInputGain));
    }
    const float n = noiseFilter_.process(noise_.next());
    return y + clockNoiseFactor_ * noiseAmount_ * n;
}

void BbdDelay::setClockRate(float hz) {
    hz = hz > kMinClockHz ? hz : kMinClockHz;
    hz = hz < kMaxClockHz ? hz : kMaxClockHz;
    clockHz_ = hz;
    clockPeriod_ = 1.0f / hz;
    clockNoiseFactor_ = 1.0f - hz / kMaxClockHz;
    outputFilter_.setFreqFast(hz / 4.0f);
}

void BbdDelay::setDepth(float x) {
    x = x > 0.0f ? x : 0.0f;
    x = x < 1.0f ? x : 1.0f;
    noiseAmount_ = x * noiseLevel_;
}

void BbdDelay::reset() {
    std::fill(buckets_.begin(), buckets_.end(), 0.0f);
    clockPhase_ = 0.0f;
    bucketOutput_ = 0.0f;
    previousInput_ = 0.0f;
    noiseFilter_.reset();
    outputFilter_.reset();
    for (int i = 0; i < 2; ++i) {
        preFilter_[i].reset();
        postFilter_[i].reset();
    }
}
