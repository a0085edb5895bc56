#include "modulation/TremoloVintage/TremoloVintage.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/SourcePath.h"

TremoloVintage::TremoloVintage(int blockSize, float sampleRate)
    : lfo(sampleRate), rate(5.4f, 5.0f * static_cast<float>(blockSize), sampleRate),
      duty(0.5f, 5.0f * static_cast<float>(blockSize), sampleRate), fallFilter(60.0f, sampleRate),
      riseFilter(60.0f, sampleRate), sampleRate(sampleRate), blockSize(blockSize), wet(1.0f, 5.0f, sampleRate),
      wetTaper("t30"), buffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    lfo.setAmplitude(1.0f);
    lfo.setOffset(0.0f);
    rate.setImmediate(5.4f);
    setAttackRatio(0.5f, true);
    setReleaseRatio(0.5f, true);
    fallFilter.setState(1.0f);
    riseFilter.setState(0.0f);
    wet.setImmediate(wetTaper.calc(1.0f));
}

namespace {

// Logged "doh" at the setter's line and taken as 0 outside 0..1.
float checkedKnob(float knob, int line) {
    return modulation::checkedKnob(knob, VLX_SOURCE_PATH, line, "doh");
}

} // namespace

// The fall glide is grouped as (1 - p), p the gate's open share 0.25 + duty / 2 (0.75 - duty / 2
// is the same share to within a rounding of the last bit; the unit only forwards the knobs).
void TremoloVintage::updateCutoffs() {
    const float p = 0.5f * dutyCycle + 0.25f;
    fallCutoff = rateHz / ((1.0f - p) * (0.9f * attackRatio + 0.1f) * 1.414f);
    riseCutoff = rateHz / (p * (0.9f * releaseRatio + 0.1f) * 1.414f);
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
    // A backwards rate past minus the sample rate runs there (see quadSineRateHz).
    lfo.setFreq(modulation::quadSineRateHz(rate.process(), sampleRate));
    lfo.setBalance(duty.process());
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
        const float w = wet.process();
        out[i] = g * x * w + (1.0f - w) * x;
    }
}

void TremoloVintage::reset() {
    lfo.reset();
    for (SmoothedValue* smoother : {&rate, &duty, &wet}) {
        smoother->setCurrent(smoother->getTarget());
    }
    fallFilter.reset();
    riseFilter.reset();
}

// Taken as it comes: only a rate that is not finite is refused and the last one kept (it would
// stay in the smoother for good).
void TremoloVintage::setRate(float hz, bool immediate) {
    if (std::isfinite(hz)) {
        rateHz = hz;
        rate.setTarget(hz, immediate);
    }
    updateCutoffs();
}

void TremoloVintage::setPeriodMs(float ms) {
    setRate(1000.0f / ms, false);
}

void TremoloVintage::setDutyCycle(float knob, bool immediate) {
    dutyCycle = checkedKnob(knob, __LINE__);
    duty.setTarget(dutyCycle, immediate);
    updateCutoffs();
}

void TremoloVintage::setAttackRatio(float knob, bool) {
    attackRatio = checkedKnob(knob, __LINE__);
    updateCutoffs();
}

void TremoloVintage::setReleaseRatio(float knob, bool) {
    releaseRatio = checkedKnob(knob, __LINE__);
    updateCutoffs();
}

// Only tapered: a knob past 0..1 goes on along the taper; a NaN, or a knob whose taper overflows,
// keeps the last level (it would stay in the smoother for good).
void TremoloVintage::setWetLvl(float knob, bool immediate) {
    modulation::setFiniteTarget(wet, wetTaper.calc(knob), immediate);
}
