#include "pitch/DeepFreeze/DeepFreeze.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp4-math/PitchRatio.h"

namespace {

constexpr float kStep = 4.0f;
constexpr float kTopHz = 5000.0f;
constexpr float kSilent = 0.001f;

} // namespace

DeepFreeze::DeepFreeze(int blockSize, float sampleRate, float bandsPerStep)
    : blockSize(blockSize), sampleRate(sampleRate), dry(sampleRate), wet(sampleRate), bandsPerStep(bandsPerStep),
      bank(blockSize, sampleRate, this->bandsPerStep, kStep, kTopHz),
      envelopeA(0.0f, 0.0f, sampleRate, 0.0f, 1.0f, 1.0f), fadeB(0.01f, 0.01f, sampleRate, 0.0f, 1.0f, 1.0f),
      delayedOnsets(blockSize, sampleRate, 0.012f, 0.03f, 0.15f, 0.19f, 4.0f, -55.0f, 3.0f, 0.0f),
      liveOnsets(blockSize, sampleRate, 0.012f, 0.03f, 0.15f, 0.19f, 4.0f, -55.0f, 3.0f, 0.0f),
      ring(static_cast<int>(0.25f * sampleRate), 1), envelopeC(0.0f, 0.0f, sampleRate, 0.0f, 1.0f, 0.0f),
      fadeD(0.005f, 0.0f, sampleRate, 0.0f, 1.0f, 0.0f), attackTaper("t30"), glideTaper("t20"), envelopeTaper("t20") {
    // The engine keeps its own capture flags as built (neither automatic nor decaying) although the
    // stored mode is the automatic one: only setFreezeMode hands a mode to the engine.
}

// Not limited; non-finite levels are ignored: they would stay in the gain smoothers for good and
// make every later sample NaN.
void DeepFreeze::setDry(float level, bool immediate) {
    if (std::isfinite(level)) {
        dry.setTarget(level, immediate);
    }
}

void DeepFreeze::setWet(float level, bool immediate) {
    if (std::isfinite(level)) {
        wet.setTarget(level, immediate);
    }
}

// The glide time as its law gives it, below the knobs' ranges too (a glide or an attack under 0
// takes it under the floor's 0.01 s), held only at 0: the held sections' glide pole is
// exp(-1 / (time x fs)), which passes 1 for a time under 0 (-0 too), so the held sound would run
// away; a time of 0 or just above is a jump, a pole of 0.
void DeepFreeze::applyGlide() {
    bank.setOutputBank(glideSecOf(glideFloor, glide));
}

// The controls are positions 0..1, taken as they come; a value whose times have no finite value is
// refused. Below a knob's bottom the envelope times fall under their laws' 5 ms and 0.1 s, to 0
// and below: they are passed on, as the envelopes' ramps clamp their value to 0..1 every step, so a
// time at 0 jumps and one under 0 only moves its ramp against its direction, and the sound comes
// back once the knob does. The held sections' decay factor is held at +-1, a mend: past it each
// capture step would lift the held sound without bound.
//
// The glide floor is 0.01 + 0.4 x min(attack, 0.1), the algorithm's own form; written as
// 0.04 x min(attack, 0.1) / 0.1 it is the same law whose float rounding differs for about a
// third of the attack values below 0.1. The algorithm's form is the one kept.
void DeepFreeze::setAttackTime(float value) {
    const float t = attackSecOf(value);
    if (!std::isfinite(t)) {
        return;
    }
    attack = value;
    envelopeA.setRiseTime(t);
    envelopeC.setRiseTime(t);
    envelopeC.setFallTime(std::min(t, 0.015f));
    glideFloor = 0.01f + 0.4f * std::min(attack, 0.1f);
    applyGlide();
}

void DeepFreeze::setDecayTime(float value) {
    const float fall = 0.005f + 4.995f * value;
    const float fade = 0.1f + 9.9f * value;
    if (!std::isfinite(fall) || !std::isfinite(fade)) {
        return;
    }
    decay = value;
    envelopeA.setFallTime(fall);
    fadeD.setFallTime(fade);
    bank.setDecayFactor(std::clamp(decay, -1.0f, 1.0f));
}

void DeepFreeze::setGlissTime(float value) {
    if (!std::isfinite(glideTaper.calc(value))) {
        return;
    }
    glide = value;
    applyGlide();
}

void DeepFreeze::setFreezePitch(int semitones) {
    if (!pitchratio::isFiniteInterval(semitones)) {
        return; // an infinite ratio; the transposition is kept
    }
    bank.setTranspose(semitones);
}

// The bank's two settings follow the mode as it comes (2 automatic, 1 decaying, any other value
// neither) and the stored mode is held to 0..2, the algorithm's own rule; handing the bank the
// held mode instead differs only for a mode outside 0..2 (5 is stored as 2 with the automatic
// setting off). The algorithm's form is the one kept.
void DeepFreeze::setFreezeMode(int mode) {
    bank.setHoldEnabled(mode == 2);
    bank.setDecayMode(mode == 1);
    freezeMode = std::clamp(mode, 0, 2);
}

// In the automatic mode the bands hold on a capture and follow the live partials once released;
// in modes 0 and 1 a capture takes the live partials into the held ones (decaying in mode 1).
// The engine's own names: update(true) is its plain capture and capture(true) its gliding one,
// both with frequency locking; setHoldFixed is its capture flag, clearHeld clears every held level, setHoldEnabled and
// setDecayMode are its automatic and decaying capture, setDecayFactor its section decay, and
// processDeepFreeze its output sum.
//
// The capture follows the path setFreeze chose, not the stored mode: a mode change takes effect at
// the next freeze change, so a capture pending on the direct path stays a plain one.
void DeepFreeze::capture() {
    bank.update(true);
}

void DeepFreeze::captureGlide() {
    bank.capture(true);
}

// The machine reads a trigger as any value up to 1 and "Off" as 2: in the standard and layer modes
// a value below 0 is a trigger, and one above 2 does nothing (in the standard mode its change stays
// marked for the next call). The machine is the algorithm's own, so a value below 0 counts as a
// trigger here even though the unit never sends one. The automatic mode arms on 0 and disarms on 1
// and 2; any other value leaves the arming as it is. "Off" again with no change and no pending mark
// runs nothing, as every unchanged value does. The toggle sends only 0, 1 and 2.
void DeepFreeze::setFreeze(int v) {
    if (v != freezeValue) {
        previousFreeze = freezeValue;
        freezeValue = v;
        changed = true;
    }
    if (!changed && !firstCall) {
        return;
    }
    bool handled = true;
    const int p = previousFreeze;
    const bool trigger = v <= 1;
    const bool wasTrigger = p <= 1;
    if (freezeMode == 0) {
        if (trigger && p == 2) {
            hold = true;
            if (!frozen) {
                capturePending = true;
            } else {
                release = true;
                bank.clearHeld();
                capturePending = false;
            }
            choosePath(true, false, false);
        } else if (v == 2 && wasTrigger) {
            hold = false;
            frozen = true;
            choosePath(true, false, false);
        } else if (trigger && wasTrigger) {
            choosePath(false, true, false);
            capturePending = true;
        } else {
            handled = false;
        }
    } else if (freezeMode == 1) {
        if (v == 2) {
            bank.clearHeld();
        } else if (trigger) {
            choosePath(false, true, false);
            capturePending = true;
        }
    } else if (freezeMode == 2) {
        if (v == 0) {
            armed = true;
        } else if (v == 1 || v == 2) {
            armed = false;
        }
        if (v == 2) {
            bank.clearHeld();
        }
        choosePath(false, false, true);
    } else {
        handled = false;
    }
    if (handled) {
        changed = false;
    }
    firstCall = false;
}

void DeepFreeze::choosePath(bool enveloped, bool direct, bool automatic) {
    envelopedPath = enveloped;
    directPath = direct;
    automaticPath = automatic;
}

bool DeepFreeze::settle() {
    if (++settleCount >= settleLimit) {
        settleCount = 0;
        return true;
    }
    return false;
}

float DeepFreeze::processEnveloped(float x) {
    const float a = envelopeTaper.calc(envelopeA.step(hold));
    const float b = fadeB.step(!release);
    if (capturePending) {
        capture();
        capturePending = false;
    }
    if (freezeValue == 2 && a <= kSilent && settle()) {
        bank.clearHeld();
        frozen = false;
    }
    if (release && b <= kSilent && settle()) {
        release = false;
        frozen = false;
        envelopeA.setValue(0.0f);
        capture();
    }
    return bank.processDeepFreeze(x) * a * b;
}

float DeepFreeze::envelopeGain(TaperMemo& memo, float position) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &position, sizeof bits);
    if (!memo.valid || bits != memo.positionBits) {
        memo.valid = true;
        memo.positionBits = bits;
        memo.value = envelopeTaper.calc(position);
    }
    return memo.value;
}

float DeepFreeze::processAutomatic(float x) {
    const float a = envelopeGain(memoC, envelopeC.step(cRising));
    const float c = envelopeGain(memoD, fadeD.step(decay >= endlessDecay ? true : dRising));
    const float delayed = ring.step(x);
    const bool liveOnset = liveOnsets.process(x);
    const bool delayedOnset = delayedOnsets.process(delayed);
    if (liveOnset && !recapturing && armed && glide <= instantGlide) {
        bank.setHoldFixed(false, false); // the held bands follow the live note again
        waiting = false;
        recapturing = true;
        cRising = false;
    }
    if (delayedOnset && armed) {
        if (glide <= instantGlide) {
            bank.setHoldFixed(true, true);
        } else {
            captureGlide();
            waiting = false;
            recapturing = true;
            cRising = false;
        }
    }
    if (a <= kSilent) {
        recapturing = false;
        cRising = true;
        dRising = true;
        waiting = false;
    }
    if (a >= 0.99f && !waiting) {
        dRising = false;
        waiting = true;
    }
    if (c <= kSilent && !recapturing && decay < endlessDecay && settle()) {
        waiting = false;
        bank.clearHeld();
    }
    return bank.processDeepFreeze(x) * c * (attack <= bypassAttack ? 1.0f : a);
}

float DeepFreeze::process(float x) {
    if (directPath) {
        if (capturePending) {
            capture();
            capturePending = false;
        }
        return bank.processDeepFreeze(x);
    }
    if (automaticPath) {
        return processAutomatic(x);
    }
    return processEnveloped(x);
}
