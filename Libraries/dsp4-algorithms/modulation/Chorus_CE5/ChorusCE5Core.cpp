#include "modulation/Chorus_CE5/ChorusCE5Core.h"

#include <cmath>

#include "common/ControlSmoothing.h"
#include "common/ControlValues.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

using filtercontrols::finiteOrZero;
using modulation::guardedControl;
using modulation::setFiniteTarget;

namespace {

constexpr float kLowestRateHz = 0.257f;
constexpr float kRateSpanHz = 8.49f;
constexpr float kLowestRatePosition = 0.001f;
constexpr float kWetLift = 1.6f;

} // namespace

ChorusCE5Core::Channel::Channel(float sampleRate, int maxDelay)
    : oscillator(tables::kChorusCE5RateTaper.front(), 0.0f, sampleRate, 0.5f, 0.5f),
      delay(static_cast<std::size_t>(maxDelay), FractionalDelay::kAllpass),
      highPass(tables::kChorusCE5HighpassCutoffTaper.front(), sampleRate, 0.0f),
      lowPass(tables::kChorusCE5LowpassCutoffTaper.front(), sampleRate) {}

ChorusCE5Core::ChorusCE5Core(int blockSize, float sampleRate, int channelCount)
    : sampleRate(sampleRate), halfSampleRate(sampleRate * 0.5f), blockSize(blockSize),
      maxDelay(static_cast<int>(std::ceil(sampleRate * 0.011f))),
      minDelay(static_cast<int>(std::lround(sampleRate * 0.0046f))), channelCount(channelCount == 2 ? 2 : 1),
      mix(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      rate(0.0f, TimeConstantSec{1.0f}, sampleRate / static_cast<float>(blockSize)),
      depth(0.0f, TimeConstantSec{1.0f}, sampleRate / static_cast<float>(blockSize)),
      highPassHz(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      lowPassHz(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      width(0.0f, TimeConstantSec{1.0f}, sampleRate / static_cast<float>(blockSize)), channels{{sampleRate, maxDelay},
                                                                                               {sampleRate, maxDelay}} {
    rateCurve.init(tables::endpoints(tables::kChorusCE5RateTaper));
    delayCurve.init({static_cast<float>(minDelay), static_cast<float>(maxDelay)});
    highPassCurve.init(tables::endpoints(tables::kChorusCE5HighpassCutoffTaper));
    lowPassCurve.init(tables::endpoints(tables::kChorusCE5LowpassCutoffTaper));
    depthScaleCurve.init(tables::endpoints(tables::kChorusCE5DepthScaleTaper));
}

void ChorusCE5Core::processChannel(const float* in, float* out, int k) {
    Channel& channel = channels[k == 1 && channelCount == 2 ? 1 : 0];
    const float m = mix.process();
    const float dryGain = std::sqrt(1.0f - m);
    const float wetGain = std::sqrt(m);
    const float r = rate.process();
    channel.highPass.setFreqFast(highPassHz.process());
    channel.lowPass.setFreqFast(lowPassHz.process());
    channel.oscillator.setFreq(rateCurve.calc(r));
    if (channelCount == 2) {
        channels[1].oscillator.setPhase(width.process());
    }
    const float d = depth.process();
    const float depthScale = depthScaleCurve.calc(r);
    for (int n = 0; n < blockSize; ++n) {
        const float x = in[n];
        const float v = channel.oscillator.process();
        // The depth scale times (the curve's delay times the depth), grouped so: the float products
        // taken the other way round can differ in the last bit.
        channel.lastDelay = depthScale * (delayCurve.calc(v) * d);
        float y = channel.delay.process(x, channel.lastDelay);
        y = channel.lowPass.process(y);
        const float highPassed = y - channel.highPass.process(y);
        out[n] = static_cast<float>(static_cast<double>(highPassed) * kWetLift) * wetGain + x * dryGain;
    }
}

void ChorusCE5Core::setMix(float knob, bool immediate) {
    mix.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}

// The rate always glides. Its position is taken as given above the floor (a NaN rate as 0); the
// rate taper reads a position past 1 as 1. An infinite rate keeps the last target.
void ChorusCE5Core::setRate(float hz, bool) {
    const float position = (finiteOrZero(hz) - kLowestRateHz) / kRateSpanHz;
    setFiniteTarget(rate, position > kLowestRatePosition ? position : kLowestRatePosition, false);
}

// The position is taken above the floor as given, as setRate takes it (a NaN as the floor).
void ChorusCE5Core::setRateNormalized(float position, bool immediate) {
    setFiniteTarget(rate, position > kLowestRatePosition ? position : kLowestRatePosition, immediate);
}

// Depth and width go into their smoothers as given (a NaN as 0; an infinity keeps the last target),
// since either would stay in its smoother for good and leave the sweep no number: the line holds a
// delay beyond its length at its end and one below 0 at 0.
void ChorusCE5Core::setDepth(float knob, bool immediate) {
    setFiniteTarget(depth, finiteOrZero(knob), immediate);
}

void ChorusCE5Core::setHighpassFilter(float knob, bool immediate) {
    highPassHz.setTarget(highPassCurve.calc(guardedControl(knob, 0.0f, 1.0f)), immediate);
}

void ChorusCE5Core::setLowpassFilter(float knob, bool immediate) {
    lowPassHz.setTarget(lowPassCurve.calc(guardedControl(knob, 0.0f, 1.0f)), immediate);
}

void ChorusCE5Core::setWidth(float knob, bool immediate) {
    setFiniteTarget(width, finiteOrZero(knob) * 180.0f, immediate);
}
