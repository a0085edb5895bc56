#include "modulation/StereoPanner/StereoPanner.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "dsp4-math/VectorOps.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

using modulation::guardedControl;

namespace {

// A rate not above the lowest (NaN included) is the lowest.
float guardedRate(float hz) {
    return hz > StereoPanner::kMinRateHz ? std::min(hz, StereoPanner::kMaxRateHz) : StereoPanner::kMinRateHz;
}

} // namespace

StereoPanner::StereoPanner(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      depth(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)) {
    rampTaper.init(tables::endpoints(tables::kStereoPannerRampScaleTaper));
    followers.reserve(2);
    lfos.reserve(2);
    ramps.reserve(2);
    for (int c = 0; c < 2; ++c) {
        followers.emplace_back(0.01f, 0.5f, sampleRate);
        lfos.emplace_back(0.25f, 0.0f, sampleRate, 0.0f, 1.0f, 0.5f);
        ramps.emplace_back(0.9f, 3.0f, sampleRate, 0.0f, 1.0f, 0.0f);
    }
}

void StereoPanner::processChannel(float* in, float* out, int channel) {
    const std::size_t c = channel == 0 ? 0u : 1u;
    scaleBlock(in, in, inputGain, blockSize);
    LfoTransform& lfo = lfos[c];
    AttackReleaseGain& follower = followers[c];
    LinearRamp& ramp = ramps[c];
    lfo.setAmplitude(depth.process());
    for (int i = 0; i < blockSize; ++i) {
        const float x = in[i];
        float level = 0.0f;
        follower.process(&in[i], &in[i] + 1, &level);
        aboveThreshold = level > threshold;
        const bool up = (aboveThreshold && enableDynamics) || rtOneOrTwo;
        lfo.setFreq(rateBase + ramp.step(up) * rateSpan);
        double w = lfo.process();
        if (c == 1) {
            w = 1.0 - w;
        }
        // The oscillator stays within 0..1 at any depth (offset 0.5, swing at most 0.5). Should
        // rounding carry it a hair past either end it is held there, at both ends alike: a left value
        // past 1 is a right value below 0, so neither channel takes the root of a negative and the
        // two channels stay mirror images of one law.
        w = std::min(std::max(w, 0.0), 1.0);
        out[i] = static_cast<float>(std::sqrt(w) * kMakeUp * static_cast<double>(x));
    }
}

void StereoPanner::setRate(float hz, bool) {
    rate1 = guardedRate(hz);
    rateBase = rate1;
    rateSpan = rate2 - rate1;
}

void StereoPanner::setSecondaryRt(float hz, bool) {
    rate2 = guardedRate(hz);
    rateBase = rate1;
    rateSpan = rate2 - rate1;
}

void StereoPanner::setDepth(float knob, bool immediate) {
    depth.setTarget(guardedControl(knob, 0.0f, 1.0f) * 0.5f, immediate);
}

void StereoPanner::setMode(int mode, bool) {
    const float shape = static_cast<float>(std::min(std::max(mode, 0), 2)) * 0.5f;
    for (LfoTransform& lfo : lfos) {
        lfo.setShape(shape);
    }
}

void StereoPanner::setRamp(float knob, bool) {
    const float t = rampTaper.calc(guardedControl(knob, 0.0f, 1.0f));
    for (LinearRamp& ramp : ramps) {
        ramp.setRiseTime(0.9f * t);
        ramp.setFallTime(3.0f * t);
    }
}

void StereoPanner::setSensitivity(float knob, bool) {
    const float s = guardedControl(knob, 0.0f, 1.0f);
    enableDynamics = s > 0.001f;
    // The input gain scales the whole span: 0.21 at sensitivity 0 down to 0.015 at 1. With the gain
    // at 1 (no setter moves it) this is bit for bit the form that scales each end.
    threshold = inputGain * (0.015f + (0.21f - 0.015f) * (1.0f - s));
}
