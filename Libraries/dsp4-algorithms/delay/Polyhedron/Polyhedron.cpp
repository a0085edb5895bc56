#include "delay/Polyhedron/Polyhedron.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "dsp4-math/PitchRatio.h"
#include "dsp4-math/TargetClones.h"

namespace {
constexpr float kDelaySmoothingSec = 0.02f;
constexpr float kMaxDelaySec = 2.0f;
} // namespace

Polyhedron::Polyhedron(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), shifter(blockSize, sampleRate, 5.0f, 4.0f, 5500.0f),
      dry(delaylevel::blockSmoother(blockSize, sampleRate)), wet(delaylevel::blockSmoother(blockSize, sampleRate)),
      leftDelay(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      rightDelay(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      leftToLeft(delaylevel::blockSmoother(blockSize, sampleRate)),
      leftToRight(delaylevel::blockSmoother(blockSize, sampleRate)),
      rightToLeft(delaylevel::blockSmoother(blockSize, sampleRate)),
      rightToRight(delaylevel::blockSmoother(blockSize, sampleRate)),
      feedback(delaylevel::blockSmoother(blockSize, sampleRate)),
      attackMakeup(delaylevel::blockSmoother(blockSize, sampleRate)),
      loFiMakeup(delaylevel::blockSmoother(blockSize, sampleRate)),
      left(static_cast<std::size_t>(kMaxDelaySec * sampleRate + 1.0f), FractionalDelay::kLinear),
      right(static_cast<std::size_t>(kMaxDelaySec * sampleRate + 1.0f), FractionalDelay::kLinear), attackTaper("t20"),
      blendTaper("t35", 0.5f), fadeStep(1.0f / std::floor(0.01f * sampleRate)),
      bufferSize(static_cast<unsigned>(left.getBufferSize())) {
    shifter.setType(2);
    shifter.setChordA(voice1);
    shifter.setChordB(voice2);
}

// The time as it comes: a delay beyond either end of a line is held there by the line, which reports
// it. Only a sample count that is not a finite number, which the smoother would never leave, is
// held: a NaN or a negative one at no delay, a positive one at the line's longest.
float Polyhedron::delaySamples(float seconds) const {
    const float samples = seconds * sampleRate;
    if (std::isfinite(samples)) {
        return samples;
    }
    return samples > 0.0f ? static_cast<float>(left.getMaxDelay()) : 0.0f;
}

void Polyhedron::setDelayTimeLeft(float seconds, bool immediate) {
    leftDelay.setTarget(delaySamples(seconds), immediate);
}

void Polyhedron::setDelayTimeRight(float seconds, bool immediate) {
    rightDelay.setTarget(delaySamples(seconds), immediate);
}

void Polyhedron::setDelayTimeSeamless(float leftSeconds, float rightSeconds) {
    pendingLeftSec = leftSeconds;
    pendingRightSec = rightSeconds;
    fadePosition = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

// Blend, lo-fi and stereo are knobs: each is held to 0..1 before its law (the attack is held there
// too, by delaylevel::knob, which takes a NaN as 0). A NaN is refused and the last setting kept; an
// infinity is held to its end.
float Polyhedron::heldKnob(float value) {
    return std::isnan(value) ? value : std::clamp(value, 0.0f, 1.0f);
}

// A NaN is refused (setMix keeps both gains).
void Polyhedron::setBlend(float value, bool immediate) {
    delaylevel::setMix(blendTaper, dry, wet, heldKnob(value), immediate);
}

// With crystallize on the stored feedback is limited further; a feedback within the limits is
// applied as it is stored.
void Polyhedron::updateFeedbackTarget() {
    float target = storedFeedback;
    if (crystallize) {
        const float limit = voice1 == 0 && voice2 == 0 ? kMaxUnshiftedCrystallizeFeedback : kMaxCrystallizeFeedback;
        target = std::min(target, limit);
    }
    feedback.setTarget(target);
}

// The knob is held to 0..1 like every knob, then to at most 0.99 (a NaN is 0: it would stay in the
// feedback smoother for good).
void Polyhedron::setFeedback(float value, bool immediate) {
    storedFeedback = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, kMaxFeedback);
    updateFeedbackTarget();
    if (immediate) {
        feedback.setImmediate(feedback.getTarget());
    }
}

void Polyhedron::setCrystallize(bool on) {
    crystallize = on;
    updateFeedbackTarget();
}

// An interval without a finite ratio is refused and the voice's interval kept.
void Polyhedron::setVoice1(int semitones) {
    if (!pitchratio::isFiniteInterval(semitones)) {
        return;
    }
    voice1 = semitones;
    shifter.setChordA(semitones);
    updateFeedbackTarget();
}

void Polyhedron::setVoice2(int semitones) {
    if (!pitchratio::isFiniteInterval(semitones)) {
        return;
    }
    voice2 = semitones;
    shifter.setChordB(semitones);
    updateFeedbackTarget();
}

void Polyhedron::setAttack(float value) {
    const float x = delaylevel::knob(value);
    shifter.setAll(attackTaper.calc(x));
    attackMakeup.setTarget(1.2f * x + 1.0f);
}

// A NaN would stay in the gain smoothers for good, so it is refused.
void Polyhedron::setLoFi(float value) {
    if (std::isnan(value)) {
        return;
    }
    const float x = heldKnob(value);
    shifter.setDualReduction(x);
    loFiMakeup.setTarget(0.67f * x + 1.0f);
}

void Polyhedron::setStereo(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    const float x = heldKnob(value);
    const float a = 0.5f - 0.5f * x;
    const float b = 0.5f + 0.5f * x;
    leftToLeft.setTarget(1.0f - a, immediate);
    leftToRight.setTarget(a, immediate);
    rightToLeft.setTarget(1.0f - b, immediate);
    rightToRight.setTarget(b, immediate);
}

// A pan is a place, not a knob: it goes on along its law past 0..1; a value that is no finite
// number is refused.
void Polyhedron::setPanLeft(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    const float c = value;
    leftToLeft.setTarget(1.0f - c);
    leftToRight.setTarget(c);
}

void Polyhedron::setPanRight(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    const float c = value;
    rightToLeft.setTarget(1.0f - c);
    rightToRight.setTarget(c);
}

// Crystallize puts the echoes through the shifter with the input, so each repeat climbs again;
// otherwise the shifted input joins the echoes on their way back.
DSP4_ALWAYS_INLINE inline std::array<float, 2> Polyhedron::shiftInput(float mono, float fb) {
    if (crystallize) {
        voices = shifter.processDual(mono + fb * (lastLeft + lastRight));
        return voices;
    }
    voices = shifter.processDual(mono);
    return {fb * lastLeft + voices[0], fb * lastRight + voices[1]};
}

// Both lines, faded out and back in around a time change (their inputs too, so they empty
// while silent); the echoes land in lastLeft and lastRight.
DSP4_ALWAYS_INLINE inline void Polyhedron::runLines(const std::array<float, 2>& in, float dL, float dR) {
    float l = 0.0f;
    float r = 0.0f;
    if (changeState == 0) {
        l = left.process(in[0], dL);
        r = right.process(in[1], dR);
    } else if (changeState == 2) {
        const unsigned end = std::min(bufferSize, clearPosition + clearChunk);
        left.fillRange(clearPosition, end, 0.0f);
        right.fillRange(clearPosition, end, 0.0f);
        clearPosition = end;
        if (clearPosition >= bufferSize) {
            changeState = 3;
            clearPosition = 0;
        }
    } else {
        float g = 1.0f - fadePosition;
        if (changeState == 3) {
            const float squared = fadePosition * fadePosition;
            g = squared * squared;
        }
        l = left.process(g * in[0], dL) * g;
        r = right.process(g * in[1], dR) * g;
        // A fade lasts floor(0.01 fs) samples and ends within half a step of 1: the float sum of
        // that many steps can stop a rounding short of 1 (SeamlessTimeChange::fadeEnds).
        fadePosition += fadeStep;
        if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
            fadePosition = 0.0f;
            if (changeState == 1) {
                changeState = 2;
                leftDelay.setImmediate(delaySamples(pendingLeftSec));
                rightDelay.setImmediate(delaySamples(pendingRightSec));
            } else {
                changeState = 0;
            }
        }
    }
    lastLeft = l;
    lastRight = r;
}

void Polyhedron::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float gd = dry.process();
    const float gw = wet.process();
    const float ll = leftToLeft.process();
    const float lr = leftToRight.process();
    const float rl = rightToLeft.process();
    const float rr = rightToRight.process();
    const float fb = feedback.process();
    const float ga = attackMakeup.process();
    const float gl = loFiMakeup.process();
    const float o = gl * ga * gw;

    for (int i = 0; i < blockSize; ++i) {
        const float xL = inL[i];
        const float xR = inR[i];
        const float dL = leftDelay.process();
        const float dR = rightDelay.process();
        runLines(shiftInput(0.5f * (xL + xR), fb), dL, dR);
        const float l = lastLeft;
        const float r = lastRight;
        outL[i] = (l * ll + r * rl) * o + gd * xL;
        outR[i] = (r * rr + l * lr) * o + gd * xR;
    }
}
