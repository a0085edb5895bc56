#pragma once

#include <cstdint>

#include "dsp4-math/OnePoleLpf.h"

// Smoothed two-level noise for wow and flutter: a 24-bit linear-feedback shift register gives
// ±0.5, three one-pole low-passes in series shape it. The register restarts from the seed every
// `period` samples, so the pattern repeats exactly. The tape algorithm uses seed 526344, period
// 0x7fffff and cutoffs 1, 4 and 10 Hz.
class LfsrNoise {
public:
    static constexpr std::int32_t kMask23 = 0x7fffff;

    LfsrNoise(std::int32_t seed, std::int32_t period, float cutoff1Hz, float cutoff2Hz, float cutoff3Hz,
              float sampleRate)
        : seed_(seed & kMask23), period_(period & kMask23),
          register_(seed_), stages_{{cutoff1Hz, sampleRate}, {cutoff2Hz, sampleRate}, {cutoff3Hz, sampleRate}},
          sampleRate_(sampleRate) {}

    float process() {
        counter_ += 1;
        if (counter_ < period_) {
            auto r = static_cast<std::uint32_t>(register_);
            r = ((r & 1u) << 23) | (r >> 1);
            if ((r & 0x800000u) != 0u) {
                r ^= 0x68000u;
            }
            register_ = static_cast<std::int32_t>(r);
        } else {
            register_ = seed_;
            counter_ = 0;
        }
        float v = (register_ & 1) != 0 ? 0.5f : -0.5f;
        for (auto& stage : stages_) {
            v = stage.process(v);
        }
        return v;
    }

    void reset() {
        register_ = seed_;
        for (auto& stage : stages_) {
            stage.reset();
        }
    }

    void setSeed(std::int32_t seed) { seed_ = seed & kMask23; }
    void setPeriod(std::int32_t period) { period_ = period & kMask23; }
    std::int32_t getSeed() const { return seed_; }
    std::int32_t getPeriod() const { return period_; }

    void setCutoff1(float hz) { stages_[0].setFreqFast(hz); }
    void setCutoff2(float hz) { stages_[1].setFreqFast(hz); }
    void setCutoff3(float hz) { stages_[2].setFreqFast(hz); }

private:
    std::int32_t seed_;
    std::int32_t period_;
    std::int32_t register_;
    std::int32_t counter_ = 0;
    OnePoleLpf stages_[3];
    float sampleRate_;
};
