#include "modulation/TremoloVintage/TremoloVintage.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/SourcePath.h"

TremoloVintage::TremoloVintage(int blockSize, float sampleRate)
    : lfo(sampleRate), controls(blockSize, sampleRate, 5.0f * static_cast<float>(blockSize), VLX_SOURCE_PATH),
      fallFilter(60.0f, sampleRate), riseFilter(60.0f, sampleRate), sampleRate(sampleRate), blockSize(blockSize),
      buffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    lfo.setAmplitude(1.0f);
    lfo.setOffset(0.0f);
    setAttackRatio(0.5f, true);
    setReleaseRatio(0.5f, true);
    fallFilter.setState(1.0f);
    riseFilter.setState(0.0f);
}

void TremoloVintage::updateCutoffs() {
    const float p = 0.5f * controls.dutyCycle + 0.25f;
    fallCutoff = controls.rateHz / ((1.0f - p) * (0.9f * attackRatio + 0.1f) * 1.414f);
    riseCutoff = controls.rateHz / (p * (0.9f * releaseRatio + 0.1f) * 1.414f);
    // A rate below 0 gives cutoffs below 0, whose poles lie beyond 1: the gain would grow without
    // bound. Such a glide is applied as 0 Hz (the gain holds where it is).
    fallFilter.setFreqFast(std::max(fallCutoff, 0.0f));
    riseFilter.setFreqFast(std::max(riseCutoff, 0.0f));
}

void TremoloVintage::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        buffer[static_cast<std::size_t>(i)] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    processMono(buffer.data(), buffer.data());
    std::copy(buffer.begin(), buffer.end(), outL);
    std::copy(buffer.begin(), buffer.end(), outR);
}

void TremoloVintage::processMono(const float* in, float* out) {
    lfo.setFreq(modulation::oscillatorRateHz(controls.rate.process(), sampleRate));
    lfo.setBalance(controls.duty.process());
    for (int i = 0; i < blockSize; ++i) {
        const float x = in[i];
        lastLfo = lfo.process();
        float g;
        if (lastLfo > 0.0f) {
            g = riseFilter.process(1.0f);
            fallFilter.setState(g);
        } else {
            g = fallFilter.process(0.0f);
            riseFilter.setState(g);
        }
        const float w = controls.wet.process();
        out[i] = g * x * w + (1.0f - w) * x;
    }
}

void TremoloVintage::reset() {
    lfo.reset();
    controls.settle();
    fallFilter.reset();
    riseFilter.reset();
}

// Taken as it comes: only a rate that is not finite is refused and the last one kept (it would
// stay in the smoother for good).
void TremoloVintage::setRate(float hz, bool immediate) {
    if (std::isfinite(hz)) {
        controls.rateHz = hz;
        controls.rate.setTarget(hz, immediate);
    }
    updateCutoffs();
}

void TremoloVintage::setPeriodMs(float ms) {
    setRate(1000.0f / ms, false);
}

void TremoloVintage::setDutyCycle(float knob, bool immediate) {
    controls.setDutyCycle(knob, immediate);
    updateCutoffs();
}

void TremoloVintage::setAttackRatio(float knob, bool) {
    attackRatio = controls.checkedKnob(knob);
    updateCutoffs();
}

void TremoloVintage::setReleaseRatio(float knob, bool) {
    releaseRatio = controls.checkedKnob(knob);
    updateCutoffs();
}

void TremoloVintage::setWetLvl(float knob, bool immediate) {
    controls.setWetLvl(knob, immediate);
}
