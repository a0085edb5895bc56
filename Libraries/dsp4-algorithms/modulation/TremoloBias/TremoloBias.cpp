/*
 * Scales both channels by one sine gain per sample. The setters move glide targets, and process
 * steps the three glides once per block before its sample loop, so a new setting takes effect at a
 * block start.
 */
#include "modulation/TremoloBias/TremoloBias.h"

#include "common/ControlSmoothing.h"

using modulation::guardedControl;

TremoloBias::TremoloBias(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize), lfo(0.75f, 0.0f, sampleRate, 1.0f, 0.0f),
      rate(0.0f, TimeConstantSec{0.005f}, sampleRate / static_cast<float>(blockSize)),
      intensity(1.0f, TimeConstantSec{0.005f}, sampleRate / static_cast<float>(blockSize)),
      level(0.0f, TimeConstantSec{0.005f}, sampleRate / static_cast<float>(blockSize)), levelTaper("t30") {}

void TremoloBias::process(const float* inL, const float* inR, float* outL, float* outR) {
    lfo.setFreq(rate.process());
    // Amplitude and offset add up to 1, which pins the crest at 1: intensity 0.5 gives 0.25 and
    // 0.75, a swing of 0.5..1.
    const float amplitude = 0.5f * intensity.process();
    lfo.setAmplitude(amplitude);
    lfo.setOffset(1.0f - amplitude);
    const float gain = level.process();
    for (int i = 0; i < blockSize; ++i) {
        const float g = lfo.process() * gain;
        // outL[i] is written before inR[i] is read, so outL may be inL but not inR.
        outL[i] = g * inL[i];
        outR[i] = g * inR[i];
    }
}

void TremoloBias::setRate(float hz, bool immediate) {
    rate.setTarget(guardedControl(hz, kMinRateHz, kMaxRateHz), immediate);
}

void TremoloBias::setIntensity(float knob, bool immediate) {
    intensity.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}

void TremoloBias::setLevel(float knob, bool immediate) {
    level.setTarget(levelFloor + levelRange * levelTaper.calc(guardedControl(knob, 0.0f, 1.0f)), immediate);
}
