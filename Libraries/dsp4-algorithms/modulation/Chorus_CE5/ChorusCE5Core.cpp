#include "modulation/Chorus_CE5/ChorusCE5Core.h"

#include <cmath>
#include <cstddef>

#include "common/ControlSmoothing.h"
#include "common/ControlValues.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

using filtercontrols::finiteOrZero;
using modulation::guardedControl;
using modulation::setFiniteTarget;

namespace chorusce5 {

namespace {

constexpr float kLowestRateHz = 0.257f;
constexpr float kRateSpanHz = 8.49f;
constexpr float kLowestRatePosition = 0.001f;
// In double: the lift is formed as hp x 1.6 in double precision and rounded to a float once, and
// 1.6 is that double (a float 1.6f widened to double is 1.6000000238).
constexpr double kWetLift = 1.6;

} // namespace

int minimumDelay(float sampleRate) {
    return static_cast<int>(std::lround(sampleRate * 0.0046f));
}

int maximumDelay(float sampleRate) {
    return static_cast<int>(std::ceil(sampleRate * 0.011f));
}

void buildCurves(TaperPiecewiseLinear& rateCurve, TaperPiecewiseLinear& delayCurve, TaperPiecewiseLinear& highPassCurve,
                 TaperPiecewiseLinear& lowPassCurve, TaperPiecewiseLinear& depthScaleCurve, int minDelay, int maxDelay) {
    rateCurve.init(tables::endpoints(tables::kChorusCE5RateTaper));
    delayCurve.init({static_cast<float>(minDelay), static_cast<float>(maxDelay)});
    highPassCurve.init(tables::endpoints(tables::kChorusCE5HighpassCutoffTaper));
    lowPassCurve.init(tables::endpoints(tables::kChorusCE5LowpassCutoffTaper));
    depthScaleCurve.init(tables::endpoints(tables::kChorusCE5DepthScaleTaper));
}

LfoSine oscillatorAtStart(float sampleRate) {
    return LfoSine(tables::kChorusCE5RateTaper.front(), 0.0f, sampleRate, 0.5f, 0.5f);
}

FractionalDelay delayLine(int maxDelay) {
    return FractionalDelay(static_cast<std::size_t>(maxDelay), FractionalDelay::kAllpass);
}

OnePoleLag highPassAtStart(float sampleRate) {
    return OnePoleLag(tables::kChorusCE5HighpassCutoffTaper.front(), sampleRate, 0.0f);
}

OnePoleLpf lowPassAtStart(float sampleRate) {
    return OnePoleLpf(tables::kChorusCE5LowpassCutoffTaper.front(), sampleRate);
}

SmoothedValue controlSmoother(float sampleRate, int blockSize) {
    return SmoothedValue(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize));
}

SmoothedValue slowSmoother(float sampleRate, int blockSize) {
    return SmoothedValue(0.0f, TimeConstantSec{1.0f}, sampleRate / static_cast<float>(blockSize));
}

void setMix(SmoothedValue& mix, float knob, bool immediate) {
    mix.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}

// The rate always glides. Its position is taken as given above the floor (a NaN rate as 0); the
// rate taper reads a position past 1 as 1. An infinite rate keeps the last target, since it would
// stay in the smoother for good. The floor holds for the slowest knob too: 0.257 Hz gives the
// position 0.001, so the slowest sweep runs at 0.257 + 0.004 x 0.52 = 0.25908 Hz on the rate curve.
void setRate(SmoothedValue& rate, float hz) {
    const float position = (finiteOrZero(hz) - kLowestRateHz) / kRateSpanHz;
    setFiniteTarget(rate, position > kLowestRatePosition ? position : kLowestRatePosition, false);
}

// The position is taken above the floor as given, as setRate takes it (a NaN as the floor).
void setRateNormalized(SmoothedValue& rate, float position, bool immediate) {
    setFiniteTarget(rate, position > kLowestRatePosition ? position : kLowestRatePosition, immediate);
}

// Depth and width go into their smoothers as given (a NaN as 0; an infinity keeps the last target),
// since either would stay in its smoother for good and leave the sweep no number: the line holds a
// delay beyond its length at its end and one below 0 at 0.
void setDepth(SmoothedValue& depth, float knob, bool immediate) {
    setFiniteTarget(depth, finiteOrZero(knob), immediate);
}

void setCorner(SmoothedValue& corner, const TaperPiecewiseLinear& curve, float knob, bool immediate) {
    corner.setTarget(curve.calc(guardedControl(knob, 0.0f, 1.0f)), immediate);
}

void setWidth(SmoothedValue& width, float knob, bool immediate) {
    setFiniteTarget(width, finiteOrZero(knob) * 180.0f, immediate);
}

void runChannel(const float* in, float* out, int blockSize, float dryGain, float wetGain, float depth, float depthScale,
                const TaperPiecewiseLinear& delayCurve, LfoSine& oscillator, FractionalDelay& delay,
                OnePoleLag& highPass, OnePoleLpf& lowPass) {
    for (int n = 0; n < blockSize; ++n) {
        const float x = in[n];
        // The oscillator is an LfoSine itself: called without the virtual dispatch, so that its
        // step is inlined into the loop.
        const float v = oscillator.LfoSine::process();
        // The delay the oscillator picks on the curve, scaled by the depth and then by the rate's
        // depth scale, as the chorus class forms its sample step. Taking scale, depth and curve in a
        // row gives the same product but for rounding in the last bit, and the chorus's sound (and
        // its fingerprint) is built on this order.
        const float samples = depthScale * (delayCurve.calc(v) * depth);
        float y = delay.process(x, samples);
        y = lowPass.process(y);
        const float highPassed = y - highPass.process(y);
        out[n] = static_cast<float>(static_cast<double>(highPassed) * kWetLift) * wetGain + x * dryGain;
    }
}

} // namespace chorusce5
