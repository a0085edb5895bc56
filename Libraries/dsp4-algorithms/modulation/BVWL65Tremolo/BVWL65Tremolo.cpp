/*
 * Makes one mono tremolo signal: a sine compared with a threshold switches a linear ramp, the bent
 * ramp sets the attenuation, and both outputs get the result. The setters aim smoothers that
 * process steps once per sample, and the speed knob moves the switching and the curve along with
 * the sine's rate.
 */
#include "modulation/BVWL65Tremolo/BVWL65Tremolo.h"

#include "common/ControlSmoothing.h"
#include "dsp4-math/OnePoleMath.h"

using modulation::guardedControl;

namespace {

constexpr float kInitialKnob = 0.3f;

// The S-shaped response of the ramp r, k < 0 its steepness: rising from about 0 at r = 0 to about
// 1 at r = 1, curved one way while the ramp falls and the mirrored way while it rises.
float responseCurve(float r, float k, bool on) {
    // The 1.442695 is 1/ln 2, so v holds e^(k u), and 0.41666666 makes a 1/2.4 power. With k =
    // -12.6 and the ramp fallen to 0, v is about 16300 and q about -0.0007, which the clamp in
    // process raises to 0.
    const float u = on ? 0.5f - r : r - 0.5f;
    const float v = 30.0f * fastPow2(k * u * 1.442695f) + 1.0f;
    const float q = 1.04f / fastPow2(fastLog2(v) * 0.41666666f) - 0.019f;
    return on ? 1.0f - q : q;
}

} // namespace

BVWL65Tremolo::BVWL65Tremolo(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), speedHz(sampleRate), intensity(sampleRate), threshold(sampleRate),
      curve(sampleRate), depthLoss(sampleRate), fallTime(sampleRate), lfo(minSpeedHz, 0.0f, sampleRate, 1.0f, 0.0f),
      switchRamp(0.0238f, 0.0832f, sampleRate, 0.0f, 1.0f, 1.0f), intensityTaper("t50"), thresholdTaper("t10"),
      curveTaper("t10r") {
    setSpeed(kInitialKnob, true);
    setIntensity(kInitialKnob, true);
}

void BVWL65Tremolo::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int n = 0; n < blockSize; ++n) {
        lfo.setFreq(speedHz.process());
        const float s = lfo.process();
        // At 10 Hz with a threshold of 0.8 the sine stays above for about 20 ms, less than the
        // 23.8 ms rise, so the ramp turns back before reaching 1.
        const bool on = s > threshold.process();
        switchRamp.setFallTime(fallTime.process());
        const float r = switchRamp.step(on);
        const float k = curve.process();
        float e = responseCurve(r, k, on) * (1.0f - depthLoss.process());
        e = e < 0.0f ? 0.0f : (e > 1.0f ? 1.0f : e);
        const float i = intensity.process();
        // Both inputs are read before either output is written, which lets the buffers be shared.
        const double mono = (static_cast<double>(inL[n]) + static_cast<double>(inR[n])) * 0.5;
        const auto y = static_cast<float>(mono * (1.0 - static_cast<double>(i) * static_cast<double>(e)));
        outL[n] = y;
        outR[n] = y;
    }
}

void BVWL65Tremolo::setIntensity(float knob, bool immediate) {
    intensity.setTarget(intensityTaper.calc(guardedControl(knob, 0.0f, 1.0f)), immediate);
}

void BVWL65Tremolo::setSpeed(float knob, bool immediate) {
    const float x = guardedControl(knob, 0.0f, 1.0f);
    speedHz.setTarget(minSpeedHz + (maxSpeedHz - minSpeedHz) * x, immediate);
    threshold.setTarget(0.86f - 0.06f * thresholdTaper.calc(x), immediate);
    curve.setTarget(-12.6f - 5.4f * curveTaper.calc(x), immediate);
    depthLoss.setTarget(lossMin + (lossMax - lossMin) * x, immediate);
    fallTime.setTarget(static_cast<float>(0.0732 - 0.02 * static_cast<double>(x)), immediate);
}
