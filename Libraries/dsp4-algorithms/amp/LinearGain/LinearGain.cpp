#include "amp/LinearGain/LinearGain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp4-math/VectorOps.h"
#include "tables/StandardTonestackTable.h"

namespace {

constexpr float kDcBlockerHz = 10.0f;
constexpr float kGainTimeConstantSec = 0.01f;

} // namespace

LinearGain::LinearGain(int blockSize, float sampleRate, float level)
    : inputScale_(level / kLevelForUnitScale), dcBlocker_(kDcBlockerHz, sampleRate, 0.0f),
      toneStack_(tables::kStandardTonestackTable.data(), blockSize, sampleRate),
      gainSmoother_(1.0f, TimeConstantSec{kGainTimeConstantSec}, sampleRate),
      work_(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f), sampleRate_(sampleRate),
      blockSize_(std::max(blockSize, 0)), input_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void LinearGain::setGain(float value, bool /*immediate*/) {
    // At most 1 and unbounded below (a negative gain inverts and scales). A NaN or an infinitely
    // negative gain would leave NaN in the filter states for good: both count as 0.
    gain_ = std::isnan(value) || value == -std::numeric_limits<float>::infinity() ? 0.0f : std::fmin(value, 1.0f);
    gainSmoother_.setTarget(gain_);
}

void LinearGain::setBass(float value, bool /*immediate*/) {
    toneStack_.setControl1(value);
}

void LinearGain::setMid(float value, bool /*immediate*/) {
    toneStack_.setControl2(value);
}

void LinearGain::setTreb(float value, bool /*immediate*/) {
    toneStack_.setControl3(value);
}

void LinearGain::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        input_[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    for (int i = 0; i < n; ++i) {
        work_[i] = gainSmoother_.process() * (inputScale_ * input_[i]) * kBoost;
    }
    dcBlocker_.processHighPass(work_.data(), work_.data() + n, work_.data());
    for (int i = 0; i < n; ++i) {
        work_[i] = toneStack_.processSmoothed(work_[i]);
    }
    // A gain far below 0 (beyond about -1e37) can carry the boosted input past the largest float;
    // the DC blocker and the tone stack then hold an infinity or a NaN, which every later sample
    // shows. They start again from rest and the block is silence, so that the preamp plays once
    // the gain is back; a finite block is left as it is.
    if (n > 0 && !std::isfinite(work_[static_cast<std::size_t>(n - 1)])) {
        dcBlocker_.reset();
        toneStack_.reset();
        std::fill(work_.begin(), work_.begin() + n, 0.0f);
    }
    vectorScale(input_.data(), work_.data(), kOutputGain, n);
    for (int i = 0; i < n; ++i) {
        outL[i] = input_[i];
        outR[i] = input_[i];
    }
}
