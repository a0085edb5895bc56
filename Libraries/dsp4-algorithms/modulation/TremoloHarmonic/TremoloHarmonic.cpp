#include "modulation/TremoloHarmonic/TremoloHarmonic.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/SourcePath.h"

namespace {

constexpr float kLfoDelayMs = 5.0f;
constexpr float kLfoDelayMaxMs = 50.0f;
constexpr float kMakeUp0 = 2.018f;
constexpr float kMakeUp1 = 2.7662f;

} // namespace

TremoloHarmonic::TremoloHarmonic(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize), lfo(sampleRate), lowPass170(170.0f, sampleRate),
      lowPass80(80.0f, sampleRate), lag760(760.0f, sampleRate, 0.0f), lowPass189(189.0f, sampleRate),
      lag916(916.0f, sampleRate, 0.0f), dcTracker(11.0f, sampleRate, 0.0f),
      lfoDelay({kLfoDelayMs}, {1.0f}, kLfoDelayMaxMs, 0.0f, sampleRate),
      rate(0.0f, 2.0f * static_cast<float>(blockSize), sampleRate),
      shape(0.0f, 2.0f * static_cast<float>(blockSize), sampleRate),
      intensity(0.0f, 2.0f * static_cast<float>(blockSize), sampleRate),
      ratePosition(0.0f, 2.0f * static_cast<float>(blockSize), sampleRate),
      buffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    lfo.setPhaseSpread(0.0f);
}

void TremoloHarmonic::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        buffer[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    processMono(buffer.data());
    std::copy(buffer.begin(), buffer.end(), outL);
    std::copy(buffer.begin(), buffer.end(), outR);
}

void TremoloHarmonic::processMono(float* x) {
    currentRate = rate.process();
    // A backwards rate past minus the sample rate runs there (see quadSineRateHz).
    lfo.setFreq(modulation::quadSineRateHz(currentRate, sampleRate));
    const float r = ratePosition.process();
    const float b = shape.process();
    lfo.setBalance(b);
    lfo.setShape(1.0f - b);
    lfo.setAmplitude(intensity.process());
    if (mode == 0) {
        lowGain = 1.0f - 0.511f * r;
        highGain = 0.55f - 0.11f * r;
        // The rate is taken as it comes, so its position can lie past 0..1 and the tap past the
        // LFO's 50 ms line (from 62.5 Hz): the line then reads at its end and says so; a tap below
        // 0 ms reads the newest sample.
        lfoDelay.setTapDelay(kLfoDelayMs + kLfoDelayMs * r, 0, sampleRate);
    } else {
        lowGain = 1.0f - 0.6f * r;
        highGain = 0.99f - 0.59f * r;
    }
    for (int i = 0; i < blockSize; ++i) {
        const float h = x[i] - dcTracker.process(x[i]);
        const float o = lfo.process();
        const float w = lfoDelay.processSample(o); // stepped in both voicings
        if (mode == 0) {
            const float low = lowPass170.process(h);
            const float high = h - lag760.process(h) + lowPass80.process(h);
            x[i] = ((0.5f - highGain * w) * high + (0.5f + lowGain * o) * low) * kMakeUp0;
        } else {
            const float low = lowPass189.process(h);
            const float high = h - lag916.process(h);
            x[i] = ((0.5f - highGain * o) * high + (0.5f + lowGain * o) * low) * kMakeUp1;
        }
    }
}

void TremoloHarmonic::reset() {
    lfo.reset();
    lowPass170.reset();
    lowPass80.reset();
    lag760.reset();
    lowPass189.reset();
    lag916.reset();
    dcTracker.reset();
    lfoDelay.clear();
    for (SmoothedValue* smoother : {&rate, &shape, &ratePosition}) {
        smoother->setCurrent(smoother->getTarget());
    }
}

// The rate and its position are taken as they come; only a rate that is not finite (or whose
// position overflows) is refused and the last one kept, since it would stay in the smoothers for
// good. The oscillators limit a rate past half the sample rate, and run at 0 Hz or backwards
// below it, down to minus the sample rate (see processMono).
void TremoloHarmonic::setRate(float hz, bool immediate) {
    const float position = (hz - kMinRateHz) / (kMaxRateHz - kMinRateHz);
    if (!std::isfinite(hz) || !std::isfinite(position)) {
        return;
    }
    rateHz = hz;
    rate.setTarget(rateHz, immediate);
    ratePosition.setTarget(position);
}

void TremoloHarmonic::setRateNormalized(float position, bool immediate) {
    const float hz = kMinRateHz + (kMaxRateHz - kMinRateHz) * position;
    if (!std::isfinite(hz) || !std::isfinite(position)) {
        return;
    }
    rateHz = hz;
    rate.setTarget(rateHz, immediate);
    ratePosition.setTarget(position);
}

// The knob is taken as it comes (a NaN as 0), however far: from a huge depth set back the output
// is only too loud until the 2 Hz glide brings it home (finite all the while: the glide weighs the
// old depth and the target by weights that add up to 1, and the LFO and its delay line hold the
// depth times a waveform no larger than 1). Only an infinity keeps the last depth: it would stay in the
// smoother for good and make every later block no number.
void TremoloHarmonic::setIntensity(float knob, bool immediate) {
    const float x = std::isnan(knob) ? 0.0f : knob;
    if (std::isfinite(x)) {
        intensity.setTarget(x * 0.5f, immediate);
    }
}

void TremoloHarmonic::setLfoShape(float knob, bool immediate) {
    shapeValue = 0.3f * modulation::checkedKnob(knob, VLX_SOURCE_PATH, __LINE__, "Knob value out of range") + 0.5f;
    shape.setTarget(shapeValue, immediate);
}

// A switch clears the filters of the voicing it leaves. Only the voicing in use steps its
// filters, so the one entered starts from empty filters all the same: cleared when it was last
// left (or by a reset), or never run.
void TremoloHarmonic::setMode(float value, bool) {
    const int next = value > 0.5f ? 1 : 0;
    if (next == mode) {
        return;
    }
    if (next == 1) {
        lag760.reset();
        lowPass170.reset();
        lowPass80.reset();
    } else {
        lag916.reset();
        lowPass189.reset();
    }
    dcTracker.reset();
    mode = next;
}
