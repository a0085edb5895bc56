#include "amp/StudioPreamp/StudioPreamp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "dsp4-math/VectorOps.h"
#include "tables/StandardTonestackTable.h"

namespace {

constexpr float kGainTimeConstantSec = 0.0032f;

} // namespace

StudioPreamp::StudioPreamp(int blockSize, float sampleRate) : StudioPreamp(blockSize, sampleRate, kLevelForUnitScale) {}

StudioPreamp::StudioPreamp(int blockSize, float sampleRate, float level)
    : inputLevel_(level / kLevelForUnitScale), dcBlocker_(kDcBlockerHz, sampleRate, 0.0f),
      toneStack_(tables::kStandardTonestackTable.data(), blockSize, sampleRate),
      gainSmoother_(0.0f, TimeConstantSec{kGainTimeConstantSec}, sampleRate), gain_(1.0f),
      work_(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      mix_(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f), sampleRate_(sampleRate),
      blockSize_(std::max(blockSize, 0)) {}

void StudioPreamp::setGain(float value, bool /*immediate*/) {
    // At most 1 and unbounded below (a negative gain inverts and scales). A NaN or an infinitely
    // negative gain would leave NaN in the filter states for good: both count as 0.
    gain_ = std::isnan(value) || value == -std::numeric_limits<float>::infinity() ? 0.0f : std::fmin(value, 1.0f);
    gainSmoother_.setTarget(gain_);
}

void StudioPreamp::setBass(float value, bool /*immediate*/) {
    toneStack_.setControl1(value);
}

void StudioPreamp::setMid(float value, bool /*immediate*/) {
    toneStack_.setControl2(value);
}

void StudioPreamp::setTreb(float value, bool /*immediate*/) {
    toneStack_.setControl3(value);
}

void StudioPreamp::processMono(const float* first, const float* last, float* out) {
    // A range longer than the block is cut to it: the work buffer holds one block, and copying
    // more would write past it. A reversed range (last before first) holds no samples: taken by its
    // negative length it would run the copies and the output trim off their buffers.
    const std::ptrdiff_t frames = last - first;
    const int n = frames < 0 ? 0 : static_cast<int>(std::min<std::ptrdiff_t>(frames, blockSize_));
    std::copy(first, first + n, work_.begin());
    // Each sample: one step of the gain glide, then the sample times the smoothed gain and the level.
    for (int i = 0; i < n; ++i) {
        work_[i] = work_[i] * gainSmoother_.process() * inputLevel_;
    }
    // The fixed boost, formed by the single-precision power on each block.
    const float boost = std::pow(10.0f, kBoostExponent);
    for (int i = 0; i < n; ++i) {
        work_[i] *= boost;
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
    vectorScale(work_.data(), work_.data(), kOutputGain, n);
    std::copy(work_.begin(), work_.begin() + n, out);
}
