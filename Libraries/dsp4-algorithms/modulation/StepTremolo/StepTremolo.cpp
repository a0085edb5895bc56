#include "modulation/StepTremolo/StepTremolo.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"

using modulation::guardedControl;

namespace {

float glideTimeSec(const StandardTaper& taper, float knob) {
    return taper.calc(knob) * 0.149f + 0.001f;
}

} // namespace

StepTremolo::StepTremolo(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), stepLength(0.0f, TimeConstantSec{0.01f}, sampleRate),
      panGain(sampleRate), smoothTaper("t10"), depthTaperInner("t30"), depthTaperOuter("t30r"), glitchTaper("t40r"),
      mixTaper("t35", 0.5f), dry(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      wet(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate) {
    stepLength.setTarget(static_cast<float>(static_cast<int>(sampleRate * 0.25f)));
    stereo = 0.5f;
    panGain.setSmoothing(glideTimeSec(smoothTaper, 0.1f));
    numSteps = std::max(std::min(kMaxSteps, 4), 1);
    setDepth(1.0f);
    randomizeChance = 0.0f;
    setMix(1.0f);
}

std::uint32_t StepTremolo::nextRandom() {
    std::uint32_t x = rngState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rngState = x;
    return x;
}

void StepTremolo::process(float inL, float inR, float* outL, float* outR) {
    const float length = stepLength.process();
    const int stepEnd = static_cast<int>(length * speedFactor);
    const int played = sampleCounter++;
    if (played >= stepEnd || restartFlag) {
        const float pan = panMin + (panMax - panMin) * nextUniform();
        panGain.setLevel(stepGains[currentStep]);
        panGain.setPan(pan);
        speedFactor = 1.0f;
        if (glitchChance > nextUniform() && !restartFlag) {
            const float u = nextUniform();
            if (static_cast<int>(length) != 0) {
                speedFactor = u <= 0.25f ? 0.125f : (u < 0.5f ? 0.25f : (u < 0.75f ? 0.5f : 2.0f));
            }
        }
        previousStep = currentStep;
        currentStep = currentStep + 1 >= numSteps ? 0 : currentStep + 1;
        sampleCounter = 0;
        if (randomizeChance > nextUniform() && !restartFlag) {
            const int k = static_cast<int>(nextRandom() % static_cast<std::uint32_t>(numSteps));
            if (k == previousStep) {
                currentStep = currentStep + 1 >= numSteps ? 0 : currentStep + 1;
            } else {
                currentStep = k;
            }
        }
        restartFlag = false;
    }
    panGain.processSample(inL, inR, outL, outR);
    const float d = dry.process();
    const float w = wet.process();
    *outL = w * *outL + d * inL;
    *outR = w * *outR + d * inR;
}

// Held to 0..10 s: the length is converted to a whole number of samples, which a value far out of
// range (or a NaN) would not survive.
void StepTremolo::setSyncTime(float seconds, bool immediate) {
    const float samples = static_cast<float>(static_cast<int>(guardedControl(seconds, 0.0f, 10.0f) * sampleRate));
    stepLength.setTarget(samples, immediate);
}

void StepTremolo::updatePanRange() {
    panMax = 0.5f + 0.5f * stereo * depthShaped;
    panMin = 0.5f - 0.5f * stereo * depthShaped;
}

void StepTremolo::setDepth(float knob) {
    const float x = guardedControl(knob, 0.0f, 1.0f);
    depthShaped = depthTaperOuter.calc(x);
    depthTapered = depthTaperInner.calc(depthShaped * x);
    updatePanRange();
    for (int i = 0; i < kMaxSteps; ++i) {
        stepGains[i] = std::pow(10.0f, depthTapered * stepDb[i] / 20.0f);
    }
}

void StepTremolo::setMix(float knob) {
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    mixTaper.calc(guardedControl(knob, 0.0f, 1.0f), dryGain, wetGain);
    dry.setTarget(dryGain);
    wet.setTarget(wetGain);
}

void StepTremolo::setNumSteps(int count) {
    numSteps = std::min(std::max(count, 1), kMaxSteps);
}

void StepTremolo::setRandomizeOrder(float knob) {
    const float x = guardedControl(knob, 0.0f, 1.0f);
    randomizeChance = x * x;
}

void StepTremolo::setRestartSequence(bool restart) {
    if (restart) {
        currentStep = 0;
        restartFlag = true;
    }
}

void StepTremolo::setSpeedGlitch(float knob) {
    const float t = glitchTaper.calc(guardedControl(knob, 0.0f, 1.0f));
    glitchChance = t * t;
}

void StepTremolo::setStepGainDB(int step, float db) {
    stepDb[step] = guardedControl(db, -100.0f, 0.0f);
    stepGains[step] = std::pow(10.0f, depthTapered * stepDb[step] / 20.0f);
}

void StepTremolo::setStepSmoothness(float knob) {
    panGain.setSmoothing(glideTimeSec(smoothTaper, guardedControl(knob, 0.0f, 1.0f)));
}

void StepTremolo::setStereo(float knob) {
    stereo = guardedControl(knob, 0.0f, 1.0f);
    updatePanRange();
}
