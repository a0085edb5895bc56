#include "modulation/TremoloSine/TremoloSine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/SourcePath.h"

using modulation::guardedControl;

namespace {

std::size_t runLength(int blockSize) {
    return static_cast<std::size_t>(blockSize > 0 ? blockSize : 0);
}

} // namespace

TremoloSine::TremoloSine(int blockSize, float sampleRate)
    : lfo(sampleRate), blockSize(blockSize), rate(5.4f, 5.0f, sampleRate),
      duty(0.5f, 5.0f * static_cast<float>(blockSize), sampleRate),
      clip(0.0f, 5.0f * static_cast<float>(blockSize), sampleRate),
      shapeSmooth(0.5f, 5.0f * static_cast<float>(blockSize), sampleRate), wet(1.0f, 5.0f, sampleRate),
      wetTaper("t30"), rateRun(runLength(blockSize)), gainRun(runLength(blockSize)), wetRun(runLength(blockSize)),
      sampleRate(sampleRate) {
    rate.setImmediate(guardedControl(5.4f, kMinRateHz, kMaxRateHz));
    lfo.setAmplitude(0.5f);
    lfo.setOffset(0.5f);
    wet.setImmediate(wetTaper.calc(1.0f));
}

namespace {

// Logged "doh" at the setter's line and taken as 0 outside 0..1.
float checkedKnob(float knob, int line) {
    return modulation::checkedKnob(knob, VLX_SOURCE_PATH, line, "doh");
}

} // namespace

void TremoloSine::startBlock() {
    lfo.setBalance(duty.process());
    lfo.setPhaseSpread(shapeSmooth.process());
    const float clipFactor = 1.0f + clip.process();

    // The rate and the wet level step once a sample; one that has settled gives the same value
    // at every step, so it is taken once for the block.
    const int n = blockSize;
    float* rates = nullptr;
    if (rate.isSettled()) {
        lfo.setFreq(rate.process());
    } else {
        rates = rateRun.data();
        for (int i = 0; i < n; ++i) {
            rates[i] = rate.process();
        }
    }
    float* g = gainRun.data();
    lfo.processRun(g, n, rates);
    if (n > 0) {
        lastLfo = g[n - 1];
    }
    for (int i = 0; i < n; ++i) {
        g[i] = std::min(g[i] * clipFactor, 1.0f);
    }
    float* w = wetRun.data();
    if (wet.isSettled()) {
        std::fill(w, w + n, wet.process());
    } else {
        for (int i = 0; i < n; ++i) {
            w[i] = wet.process();
        }
    }
}

// Each output is in x g x w + in x (1 - w), the tremolo's own grouping of its wet mix (in x
// (g x w + 1 - w) is the same mix to within a rounding of the last bit; the unit only forwards the
// buffers).
void TremoloSine::process(const float* inL, const float* inR, float* outL, float* outR) {
    startBlock();
    const float* g = gainRun.data();
    const float* w = wetRun.data();
    for (int i = 0; i < blockSize; ++i) {
        outL[i] = inL[i] * g[i] * w[i] + inL[i] * (1.0f - w[i]);
        outR[i] = inR[i] * g[i] * w[i] + inR[i] * (1.0f - w[i]);
    }
}

void TremoloSine::processMono(const float* in, float* out) {
    startBlock();
    const float* g = gainRun.data();
    const float* w = wetRun.data();
    for (int i = 0; i < blockSize; ++i) {
        out[i] = in[i] * g[i] * w[i] + in[i] * (1.0f - w[i]);
    }
}

void TremoloSine::reset() {
    lfo.reset();
    for (SmoothedValue* smoother : {&rate, &duty, &clip, &shapeSmooth, &wet}) {
        smoother->setCurrent(smoother->getTarget());
    }
}

// Held to 1.3..10 Hz; a NaN, which has no place in the range and would stay in the smoother for
// good, counts as 0 (so 1.3 Hz).
void TremoloSine::setRate(float hz, bool immediate) {
    rateHz = guardedControl(hz, kMinRateHz, kMaxRateHz);
    rate.setTarget(rateHz, immediate);
}

// The rate target 1000 / ms, not held to the control's range; a period that gives no finite rate
// (0, or a NaN) keeps the last one, since it would stay in the smoother for good. A negative
// period runs the wave backwards, down to minus the sample rate: a faster backwards rate would
// step the oscillators' phase by more than the whole turn they can wrap, and the gain would leave
// 0..1 for good, growing by orders of magnitude (see quadSineRateHz); between minus half the sample
// rate and minus the sample rate the gain is the wave of the alias rate, still 0..1. The rate
// setter's range keeps it well inside.
void TremoloSine::setPeriodMs(float ms) {
    const float hz = 1000.0f / ms;
    if (std::isfinite(hz)) {
        rate.setTarget(modulation::quadSineRateHz(hz, sampleRate), false);
    }
}

void TremoloSine::setDutyCycle(float knob, bool immediate) {
    dutyCycle = checkedKnob(knob, __LINE__);
    duty.setTarget(dutyCycle, immediate);
}

void TremoloSine::setLfoClip(float knob, bool immediate) {
    lfoClip = checkedKnob(knob, __LINE__);
    clip.setTarget(lfoClip, immediate);
}

void TremoloSine::setShape(float knob, bool immediate) {
    shape = checkedKnob(knob, __LINE__);
    shapeSmooth.setTarget(shape, immediate);
}

// Only tapered: a knob past 0..1 goes on along the taper; a NaN, or a knob whose taper overflows,
// keeps the last level (it would stay in the smoother for good).
void TremoloSine::setWetLvl(float knob, bool immediate) {
    modulation::setFiniteTarget(wet, wetTaper.calc(knob), immediate);
}
