#include "filter/EcFilter/EcFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlValues.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kEmphasisDb = 30.0f;
constexpr float kEmphasisCompensation = 31.622776f; // 10^1.5: the peak's 30 dB taken off again
constexpr float kRectifierGain = 32.0f;
constexpr float kSweepReach = 0.9f;
constexpr float kMinThreshold = 0.08f;

// A NaN knob acts as 0: the clamp below would let it through, and a NaN target would leave the
// smoother, and every later sample, not a number for good.
float knobWithin(float knob, const char* what) {
    if (std::isnan(knob)) {
        return 0.0f;
    }
    if (knob < 0.0f || knob > 1.0f) {
        VLX_LOG_WARN("%s out of bounds, %f", what, static_cast<double>(knob));
    }
    return std::clamp(knob, 0.0f, 1.0f);
}

} // namespace

EcFilter::EcFilter(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), emphasis(kEmphasisDb, 800.0f, 0.5f, sampleRate),
      rectifierLowPass(100.0f, sampleRate), riseFollower(10.0f, sampleRate), fallFollower(5.0f, sampleRate),
      filter(40.0f, 0.2f, sampleRate), levelSmoother(SmoothedValue::kDefaultCutoffHz, sampleRate),
      dampingSmoother(SmoothedValue::kDefaultCutoffHz, sampleRate),
      thresholdSmoother(SmoothedValue::kDefaultCutoffHz, sampleRate),
      blockBuffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {}

void EcFilter::setMode(std::int32_t mode) {
    const auto coefficient = [this](float hz) { return 2.0f * std::sin(kPi * hz / sampleRate); };
    // (start, end) of the sweep as the envelope rises.
    float fromHz = 40.0f;
    float toHz = 800.0f;
    switch (mode) {
    case 0:
        break;
    case 1:
        fromHz = 800.0f;
        toHz = 40.0f;
        break;
    case 2:
        fromHz = 200.0f;
        toHz = 2000.0f;
        break;
    case 3:
        fromHz = 1500.0f;
        toHz = 200.0f;
        break;
    default:
        VLX_LOG_WARN("invalid mode, %d", mode);
        break;
    }
    sweepSpan = coefficient(toHz) - coefficient(fromHz);
    sweepOffset = coefficient(fromHz);
}

void EcFilter::setType(std::int32_t type) {
    if (type < 0 || type > 2) {
        VLX_LOG_WARN("invalid filter type , %d", type);
        type = 0;
    }
    filterType = type;
}

void EcFilter::setThreshold(float knob, bool immediate) {
    thresholdSmoother.setTarget(knobWithin(knob, "threshold") * 0.42000002f + 0.08f, immediate);
}

void EcFilter::setDampingCoef(float knob, bool immediate) {
    dampingSmoother.setTarget(0.33333334f - knobWithin(knob, "damping") * 0.28333333f, immediate);
}

void EcFilter::setLevel(float knob, bool immediate) {
    levelSmoother.setTarget(knobWithin(knob, "level"), immediate);
}

float EcFilter::processSample(float x) {
    const float level = levelSmoother.process();
    const float threshold = thresholdSmoother.process();
    const float damping = dampingSmoother.process();
    // The emphasis step sums the peak section's taps newest first (b0·w + b1·w1 + b2·w2), this
    // filter's own order for its step; the section's own steps sum them oldest first
    // (b2·w2 + b1·w1 + b0·w), the order its block and sample steps keep for every other filter.
    // The two differ in the last bits. The emphasis step belongs to this filter, not to the
    // section, so the filter's order holds here.
    const float emphasised = emphasis.processSampleNewestFirst(x) / kEmphasisCompensation;
    const float detected = kRectifierGain * rectifierLowPass.process(std::fabs(emphasised));
    if (detected > envelope) {
        envelope = riseFollower.process(detected);
        fallFollower.setState(envelope);
    } else {
        envelope = fallFollower.process(detected);
        riseFollower.setState(envelope);
    }
    const float t = std::min(threshold, envelope) / std::max(kMinThreshold, threshold);
    filter.setFreqCoefficient(std::min(kSweepReach, t) * sweepSpan + sweepOffset);
    filter.setDamping(damping);
    filter.process(emphasised);
    const float filtered = filterType == 1   ? filter.getBandPass()
                           : filterType == 2 ? filter.getHighPass()
                                             : filter.getLowPass();
    return (1.0f - level) * x + level * filtered;
}

void EcFilter::process(const float* first, const float* last, float* out) {
    for (; first != last; ++first, ++out) {
        *out = processSample(*first);
    }
}

void EcFilter::reset() {
    emphasis.reset();
    rectifierLowPass.reset();
    riseFollower.reset();
    fallFollower.reset();
    filter.reset();
    levelSmoother.setImmediate(levelSmoother.getTarget());
    dampingSmoother.setImmediate(dampingSmoother.getTarget());
    thresholdSmoother.setImmediate(thresholdSmoother.getTarget());
}
