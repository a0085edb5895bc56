#pragma once

#include <algorithm>

#include "delay/SpaceEcho/SpaceEchoTapeDelay.h"
#include "delay/common/Levels.h"
#include "delay/common/SeamlessTimeChange.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-utility/VelmarLogger.h"

// The setters and per-sample steps both Space Echo forms share, written once over the members each
// form holds as its own (the delayTime, sustain, recordLevel, dry, wet, noiseLevel and wowFlutter
// smoothers, hissGate, noiseTaper, mixTaper, minDelaySec and maxDelaySec, currentDelaySec, tape,
// flutter, random, wander, dropOutRamp, dropOutUp, pulse, and the seamless-change fields
// changeState, fadePosition, fadeStep, pendingSec, clearPosition, bufferSize and clearChunk), which
// name this class a friend. Each form gives its log tag as kTag, resets its own tone stacks and
// drop-out bells in resetColour and forms what its tape records in tapeInput(record, x, g). A fade
// lasts floor(0.01 fs) steps in both forms: it is over within half a step of 1, the delays' shared
// end test, since the float sum of those steps can stop a rounding short of 1 (22.05 and 96 kHz).
//
// The controls are held to 0..1 (a NaN is 0), the delay time to 30 ms..1.5 s (a NaN is the
// shortest), the mode to 0..6; the mode and sustain setters log what they set.
//
// A seamless time change: 1 fades the echoes out over 10 ms, 2 empties the tape a chunk a sample
// (the positions stay) while the echoes are silent, 3 fades the new time in along the fourth power
// of the ramp, 0 runs.
template <class Echo>
class SpaceEchoControls {
public:
    void setBypassed(bool bypassed) { echo().hissGate.setTarget(bypassed ? 0.0f : 1.0f); }

    // A NaN time is taken as the shortest: the hold to 30 ms..1.5 s lets it through, and it would
    // stay in the delay-time smoother (and the tape's speed) for good.
    void setDelayTime(float seconds, bool immediate) {
        const float t = seconds > echo().minDelaySec ? std::min(seconds, echo().maxDelaySec) : echo().minDelaySec;
        echo().delayTime.setTarget(t, immediate);
    }

    void setDelayTimeSeamless(float seconds) {
        echo().pendingSec = seconds;
        echo().fadePosition = 0.0f;
        echo().clearPosition = 0;
        echo().changeState = 1;
    }

    // Each 0..1 control takes a NaN as 0 (delaylevel::knob): the hold to 0..1 lets it through, and
    // it would stay in its smoother for good.
    void setMix(float x, bool immediate) {
        delaylevel::setMix(echo().mixTaper, echo().dry, echo().wet, delaylevel::knob(x), immediate);
    }

    void setMode(int mode) {
        const int held = std::min(std::max(mode, 0), 6);
        echo().tape.setMode(held);
        vlx::VelmarLogger::log(Echo::kTag, "mode set, %d", held);
    }

    void setNoiseLevel(float x, bool immediate) {
        echo().noiseLevel.setTarget(echo().noiseTaper.calc(delaylevel::knob(x)), immediate);
    }

    void setRecordLevel(float x, bool immediate) { echo().recordLevel.setTarget(delaylevel::knob(x), immediate); }

    void setSustain(float x, bool immediate) {
        const float value = delaylevel::knob(x);
        echo().sustain.setTarget(value, immediate);
        vlx::VelmarLogger::log(Echo::kTag, "sustain set, %f", static_cast<double>(value));
        if (immediate) {
            vlx::VelmarLogger::log(Echo::kTag, "sustain init, %f", static_cast<double>(value));
        }
    }

    void setWowFlutter(float x, bool immediate) { echo().wowFlutter.setTarget(delaylevel::knob(x), immediate); }

    // The flutter's rate before its random wander: it follows the tape speed, 5.02 Hz at a delay of
    // 1.5 s, 6.47 Hz at 1 s and 31.0 Hz at 0.15 s.
    static float flutterRateHz(float delaySec) { return 4.335989f / delaySec + 2.131043f; }
    // The delay time in seconds as it glides.
    float getDelayTimeNow() const { return echo().delayTime.getCurrent(); }
    // The block-rate values' glides.
    const SmoothedValue& getSustainGlide() const { return echo().sustain; }
    const SmoothedValue& getRecordLevelGlide() const { return echo().recordLevel; }
    const SmoothedValue& getDryGlide() const { return echo().dry; }
    const SmoothedValue& getWetGlide() const { return echo().wet; }
    const SmoothedValue& getNoiseLevelGlide() const { return echo().noiseLevel; }
    const SmoothedValue& getWowFlutterGlide() const { return echo().wowFlutter; }
    const SmoothedValue& getHissGateGlide() const { return echo().hissGate; }

    // The flutter's rate of the last sample, its wander included.
    float getFlutterFreqHz() const { return echo().flutter.getFreq(); }

    // The change state 0..3 (running, fading out, clearing, fading in).
    SeamlessTimeChange::Phase getSeamlessPhase() const {
        return static_cast<SeamlessTimeChange::Phase>(echo().changeState);
    }

protected:
    // The block's control values, advanced once per block (sustain, record level, noise level, wow
    // and flutter, hiss gate, dry, wet); then the heads' feedback becomes the sustain (shared among
    // the heads that sound) and the hiss takes its level and gate.
    struct Block {
        float record, dry, wet, wow;
    };
    Block beginBlock() {
        Echo& e = echo();
        Block b{};
        const float s = e.sustain.process();
        b.record = e.recordLevel.process();
        const float noise = e.noiseLevel.process();
        b.wow = e.wowFlutter.process();
        const float gate = e.hissGate.process();
        b.dry = e.dry.process();
        b.wet = e.wet.process();
        for (int j = 0; j < SpaceEchoTapeDelay::kHeads; ++j) {
            e.tape.setHeadFeedback(j, s);
        }
        e.tape.setNoiseLevel(noise);
        e.tape.setNoiseEnable(gate);
        return b;
    }

    // One sample of the tape: the drop-out trigger, the flutter and the tape time, then the tape
    // step with the seamless change, writing each head's contribution to heads and the heads' sum
    // (the sum the tape step forms, 0 while the tape is cleared) to sum. Returns the echoes' gain
    // (0 while the tape is cleared).
    float tapeStep(float record, float x, float wow, float* heads, float& sum) {
        Echo& e = echo();
        const float t = e.delayTime.process();
        e.currentDelaySec = t;
        const float r = e.random.next();
        if (r > 3.9999f) {
            e.dropOutUp = !e.dropOutUp;
            e.pulse.setTarget(1.0f);
        }
        const float k = delaylevel::pulse(e.dropOutRamp.step(e.dropOutUp));
        e.flutter.setFreq(flutterRateHz(t) + e.wander.process(r));
        const float q = e.flutter.process();
        e.tape.setDelayTime((0.01f * k + q) * wow + t);

        bool clearing = false;
        float g = 1.0f;
        if (e.changeState == 1) {
            g = 1.0f - e.fadePosition;
        } else if (e.changeState == 2) {
            const unsigned end = std::min(e.bufferSize, e.clearPosition + e.clearChunk);
            e.tape.fillRange(e.clearPosition, end, 0.0f);
            e.clearPosition = end;
            if (e.clearPosition >= e.bufferSize) {
                e.clearPosition = 0;
                e.changeState = 3;
            }
            clearing = true;
        } else if (e.changeState == 3) {
            const float squared = e.fadePosition * e.fadePosition;
            g = squared * squared;
            e.fadePosition += e.fadeStep;
            if (SeamlessTimeChange::fadeEnds(e.fadePosition, e.fadeStep)) {
                e.fadePosition = 0.0f;
                e.changeState = 0;
            }
        }
        // The fade gain goes on the heads' sum, not head by head; the form says how the fade and
        // the record level meet on what the tape records.
        if (clearing) {
            std::fill(heads, heads + SpaceEchoTapeDelay::kHeads, 0.0f);
            sum = 0.0f;
            g = 0.0f;
        } else {
            sum = e.tape.tickHeads(Echo::tapeInput(record, x, g), heads);
        }
        if (e.changeState == 1) {
            e.fadePosition += e.fadeStep;
            if (SeamlessTimeChange::fadeEnds(e.fadePosition, e.fadeStep)) {
                e.fadePosition = 0.0f;
                e.changeState = 2;
                e.tape.resetFilters();
                e.flutter.reset();
                e.wander.reset();
                e.pulse.setImmediate(e.pulse.getTarget());
                setDelayTime(e.pendingSec, true);
                e.resetColour();
            }
        }
        return g;
    }

    // The drop-out envelope of this sample, one step of its smoother; it falls back once its value
    // passes 0.98.
    float dropOutEnvelope() {
        Echo& e = echo();
        const float p = e.pulse.process();
        if (p > 0.98f) {
            e.pulse.setTarget(0.0f);
        }
        return p;
    }

private:
    Echo& echo() { return static_cast<Echo&>(*this); }
    const Echo& echo() const { return static_cast<const Echo&>(*this); }
};
