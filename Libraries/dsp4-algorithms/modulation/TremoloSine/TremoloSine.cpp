#include "modulation/TremoloSine/TremoloSine.h"

#include <algorithm>

#include "common/ControlSmoothing.h"

using modulation::setControl;

namespace {

constexpr const char* kLogSource = "Libraries/dsp4-algorithms/modulation/TremoloSine/TremoloSine";

} // namespace

TremoloSine::TremoloSine(int blockSize, float sampleRate)
    : lfo(sampleRate), blockSize(blockSize), controls(blockSize, sampleRate, 5.0f, kLogSource),
      clip(0.0f, 5.0f * static_cast<float>(blockSize), sampleRate),
      shapeSmooth(0.5f, 5.0f * static_cast<float>(blockSize), sampleRate) {
    lfo.setAmplitude(0.5f);
    lfo.setOffset(0.5f);
}

float TremoloSine::nextGain(float& wetGain) {
    lfo.setFreq(controls.rate.process());
    lastLfo = lfo.process();
    wetGain = controls.wet.process();
    return std::min(lastLfo * clipFactor, 1.0f);
}

void TremoloSine::startBlock() {
    lfo.setBalance(controls.duty.process());
    lfo.setPhaseSpread(shapeSmooth.process());
    clipFactor = 1.0f + clip.process();
}

void TremoloSine::process(const float* inL, const float* inR, float* outL, float* outR) {
    startBlock();
    for (int i = 0; i < blockSize; ++i) {
        float w;
        const float g = nextGain(w);
        outL[i] = inL[i] * g * w + inL[i] * (1.0f - w);
        outR[i] = inR[i] * g * w + inR[i] * (1.0f - w);
    }
}

void TremoloSine::processMono(const float* in, float* out) {
    startBlock();
    for (int i = 0; i < blockSize; ++i) {
        float w;
        const float g = nextGain(w);
        out[i] = in[i] * g * w + in[i] * (1.0f - w);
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
    setControl(clip, lfoClip, immediate);
}

void TremoloSine::setShape(float knob, bool immediate) {
    shape = controls.checkedKnob(knob);
    setControl(shapeSmooth, shape, immediate);
}

void TremoloSine::setWetLvl(float knob, bool immediate) {
    controls.setWetLvl(knob, immediate);
}
