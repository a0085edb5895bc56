#include "reverb/common/ConvolutionReverb.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "common/ControlSmoothing.h"
#include "dsp4-math/OnePoleMath.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"
#include "reverb/common/ReverbParts.h"
#include "tables/DelayReverbTables.h"
#include "tables/EndpointList.h"

using reverb_parts::orZero;

namespace {

constexpr float kShelfHz = 3200.0f;
constexpr float kShelfQ = 4.0f; // shelf slope 1
constexpr float kPreDelayTimeConstantSec = 0.5f;
constexpr float kOffsetSec = 0.02f;
constexpr float kOffsetCapacitySec = 0.05f;
constexpr float kLowCutSpanHz = 500.0f;
constexpr float kShelfSpanDb = 18.0f;

// The samples of a block: a negative block size counts as none, so the buffers are empty rather than
// of a length that cannot be made, and a block runs no sample instead of handing the shelf an end
// before its start (its loop would then run past the buffer).
int frames(int blockSize) {
    return blockSize > 0 ? blockSize : 0;
}

std::size_t length(int blockSize) {
    return static_cast<std::size_t>(frames(blockSize));
}

} // namespace

ConvolutionReverb::ConvolutionReverb(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver,
                                     const char* impulseResponseName, const std::vector<float>& mixTaperPoints)
    : blockSize_(frames(blockSize)), sampleRate_(sampleRate), send_(length(blockSize)), wet_(length(blockSize)),
      offset_(length(blockSize)), preDelayLine_(static_cast<std::size_t>(sampleRate), FractionalDelay::kLinear),
      preDelaySamples_(TimeConstantSec{kPreDelayTimeConstantSec}, sampleRate), lowCut_(0.0f, sampleRate, blockSize),
      highShelf_(0.0f, kShelfHz, kShelfQ, sampleRate), lowEqFcHz_(modulation::blockRate(blockSize, sampleRate)),
      highEqGainDb_(modulation::blockRate(blockSize, sampleRate)),
      offsetLine_(static_cast<std::size_t>(kOffsetCapacitySec * sampleRate), FractionalDelay::kLinear),
      offsetSamples_(kOffsetSec * sampleRate), mix_(modulation::blockRate(blockSize, sampleRate)),
      convolver_(std::move(convolver)) {
    mixTaper_.init(mixTaperPoints);
    if (convolver_) {
        convolver_->setImpulseResponse(impulseResponseName);
    }
}

std::vector<float> ConvolutionReverb::mixTaperPointsCopy() {
    return tables::endpoints(tables::kConvReverbMixTaper);
}

// Each setter passes its value on as it comes, but takes a NaN as 0 (orZero): in a smoother a NaN
// would stay for good and turn every later block into NaN, and a NaN pre-delay would have the line
// report a negative delay at every sample from then on. The four controls follow the one rule, so
// that one NaN knob acts alike on each (without it the low cut's and the shelf's own checks below
// would keep their setting, and the taper reads a NaN as 0).
// A pre-delay or a low cut that is no finite number (an infinity, or a finite knob far enough out
// that its samples or hertz overflow) is refused and the setting kept: in its smoother it would stay
// for good (a one-pole step from an infinite state never comes back), the line or the low cut at its
// end whatever came after.
void ConvolutionReverb::setPreDelay(float seconds, bool immediate) {
    const float samples = orZero(seconds) * sampleRate_;
    if (std::isfinite(samples)) {
        preDelaySamples_.setTarget(samples, immediate);
    }
}

// A cutoff below 0 Hz would make the low cut unstable and a gain whose plateau is not a finite
// number the shelf's coefficients not a number: such values are refused and the setting kept.
void ConvolutionReverb::setLowEqFc(float knob, bool immediate) {
    const float cutoffHz = orZero(knob) * kLowCutSpanHz;
    if (onepole::isStableCutoff(cutoffHz) && std::isfinite(cutoffHz)) {
        lowEqFcHz_.setTarget(cutoffHz, immediate);
    }
}

void ConvolutionReverb::setHighEqGain(float knob, bool immediate) {
    const float gainDb = orZero(knob) * kShelfSpanDb - kShelfSpanDb * 0.5f;
    if (reverb_parts::isFiniteGainDb(gainDb)) {
        highEqGainDb_.setTarget(gainDb, immediate);
    }
}

void ConvolutionReverb::setMix(float knob, bool immediate) {
    mix_.setTarget(mixTaper_.calc(orZero(knob)), immediate);
}

void ConvolutionReverb::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    lowCut_.setFreq(lowEqFcHz_.process());
    highShelf_.setGain(highEqGainDb_.process());
    const float m = mix_.process();

    for (int i = 0; i < n; ++i) {
        const float send = (inL[i] + inR[i]) * 0.5f;
        const float delayed = preDelayLine_.process(send, preDelaySamples_.process());
        send_[i] = delayed;
        wet_[i] = delayed;
    }
    if (convolver_) {
        convolver_->process(send_.data(), wet_.data(), n);
    }
    lowCut_.processBlock(wet_.data(), wet_.data());
    highShelf_.process(wet_.data(), wet_.data() + n, wet_.data());

    const float dry = 1.0f - m;
    for (int i = 0; i < n; ++i) {
        const float wet = wet_[i];
        offset_[i] = offsetLine_.process(wet, offsetSamples_);
        const float leftWet = stereo_ ? offset_[i] : wet;
        outL[i] = dry * inL[i] + m * leftWet;
        outR[i] = dry * inR[i] + m * wet;
    }
}
