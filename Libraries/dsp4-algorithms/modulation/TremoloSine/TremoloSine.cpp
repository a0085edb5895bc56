#include "modulation/TremoloSine/TremoloSine.h"

#include <algorithm>
#include <cstddef>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/SourcePath.h"

namespace {

std::size_t runLength(int blockSize) {
    return static_cast<std::size_t>(blockSize > 0 ? blockSize : 0);
}

} // namespace

TremoloSine::TremoloSine(int blockSize, float sampleRate)
    : lfo(sampleRate), blockSize(blockSize), controls(blockSize, sampleRate, 5.0f, VLX_SOURCE_PATH),
      clip(0.0f, 5.0f * static_cast<float>(blockSize), sampleRate),
      shapeSmooth(0.5f, 5.0f * static_cast<float>(blockSize), sampleRate), rateRun(runLength(blockSize)),
      gainRun(runLength(blockSize)), wetRun(runLength(blockSize)) {
    lfo.setAmplitude(0.5f);
    lfo.setOffset(0.5f);
}

void TremoloSine::startBlock() {
    lfo.setBalance(controls.duty.process());
    lfo.setPhaseSpread(shapeSmooth.process());
    clipFactor = 1.0f + clip.process();

    // The rate and the wet level step once a sample; one that has settled gives the same value
    // at every step, so it is taken once for the block.
    const int n = blockSize;
    float* rates = nullptr;
    if (controls.rate.isSettled()) {
        lfo.setFreq(controls.rate.process());
    } else {
        rates = rateRun.data();
        for (int i = 0; i < n; ++i) {
            rates[i] = controls.rate.process();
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
    if (controls.wet.isSettled()) {
        std::fill(w, w + n, controls.wet.process());
    } else {
        for (int i = 0; i < n; ++i) {
            w[i] = controls.wet.process();
        }
    }
}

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
    controls.settle();
    for (SmoothedValue* smoother : {&clip, &shapeSmooth}) {
        smoother->setCurrent(smoother->getTarget());
    }
}

void TremoloSine::setRate(float hz, bool immediate) {
    controls.setRate(hz, immediate);
}

void TremoloSine::setPeriodMs(float ms) {
    setRate(1000.0f / ms, false);
}

void TremoloSine::setDutyCycle(float knob, bool immediate) {
    controls.setDutyCycle(knob, immediate);
}

void TremoloSine::setLfoClip(float knob, bool immediate) {
    lfoClip = controls.checkedKnob(knob);
    clip.setTarget(lfoClip, immediate);
}

void TremoloSine::setShape(float knob, bool immediate) {
    shape = controls.checkedKnob(knob);
    shapeSmooth.setTarget(shape, immediate);
}

void TremoloSine::setWetLvl(float knob, bool immediate) {
    controls.setWetLvl(knob, immediate);
}
