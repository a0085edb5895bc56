#include "modulation/PhaserVelmar/PhaserVelmar.h"

#include <algorithm>

#include "common/ControlSmoothing.h"

using modulation::guardedControl;

namespace {

constexpr float kCentreCoefficient = -0.6f;

} // namespace

PhaserVelmar::PhaserVelmar(int blockSize, float sampleRate)
    : input(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f), lfo(sampleRate), sections{{sampleRate, 4000.0f},
                                                                                               {sampleRate, 4000.0f},
                                                                                               {sampleRate, 4000.0f},
                                                                                               {sampleRate, 4000.0f}},
      rateSmoother(0.2f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      amplitudeSmoother(-0.1f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      feedbackSmoother(0.55f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      dutySmoother(0.5f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      shapeSmoother(0.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      wetSmoother(1.0f, 5.0f, sampleRate / static_cast<float>(blockSize)) {
    for (FirstOrderAllpass& section : sections) {
        section.setCoefficient(kCentreCoefficient);
    }
    lfo.setFreq(0.2f);
    lfo.setAmplitude(-0.1f);
    lfo.setMode(1);
    lfo.setOffset(kCentreCoefficient);
}

void PhaserVelmar::process(const float* first, const float* last, float* out) {
    lfo.setFreq(rateSmoother.process());
    lfo.setAmplitude(amplitudeSmoother.process());
    lfo.setBalance(dutySmoother.process());
    lfo.setShape(shapeSmoother.process());
    feedbackGain = feedbackSmoother.process();
    const float wet = wetSmoother.process();
    for (; first != last; ++first, ++out) {
        const float x = *first;
        modulationValue = lfo.process();
        float y = inputGain * x + feedbackGain * feedbackState;
        for (FirstOrderAllpass& section : sections) {
            section.setCoefficient(modulationValue);
            y = section.process(y);
        }
        feedbackState = y;
        *out = wet * y + (1.0f - wet) * x;
    }
}

void PhaserVelmar::reset() {
    lfo.reset();
    feedbackState = 0.0f;
    for (FirstOrderAllpass& section : sections) {
        section.reset();
    }
    for (SmoothedValue* smoother :
         {&rateSmoother, &amplitudeSmoother, &feedbackSmoother, &dutySmoother, &shapeSmoother, &wetSmoother}) {
        smoother->setCurrent(smoother->getTarget());
    }
}

void PhaserVelmar::setRate(float hz, bool immediate) {
    rate = guardedControl(hz, kMinRateHz, kMaxRateHz);
    rateSmoother.setTarget(rate, immediate);
}

void PhaserVelmar::setDepth(float knob, bool immediate) {
    amplitudeSmoother.setTarget(-0.1f - 0.25f * guardedControl(knob, 0.0f, 1.0f), immediate);
}

void PhaserVelmar::setFeedbackLvl(float knob, bool immediate) {
    feedbackSmoother.setTarget(0.25f + 0.6f * guardedControl(knob, 0.0f, 1.0f), immediate);
}

void PhaserVelmar::setDutyCycle(float knob, bool immediate) {
    dutySmoother.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}

void PhaserVelmar::setModShape(int shape, bool immediate) {
    shapeSmoother.setTarget(shape != 0 ? 1.0f : 0.0f, immediate);
}

void PhaserVelmar::setWetLvl(float knob, bool immediate) {
    wetSmoother.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}
