#pragma once

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "common/ControlValues.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/Lfo.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// What the stereo chorus and flanger share around their swept two-tap line, written once over the
// fields each effect holds as its own (leftLfo, rightLfo, line, sampleRate, rate, currentDelayL,
// currentDelayR, inputGain, rateSmoother, phaseSmoother, wetSmoother, leftDelaySmoother,
// rightDelaySmoother, wetTaper and blockSize); each names this class a friend.
//
// The rate (Hz, gliding with a 20 Hz cutoff at the block rate), the right oscillator's phase
// (knob x 360 degrees) and the wet level (through the effect's taper) glide with 5 Hz unless set
// immediately. A NaN control is taken as 0, as a NaN target would stay in its smoother for good.
// The rate is used as given (the oscillators hold it at half the sample rate; see setRate for the
// guard at 0); the phase and wet knobs are taken as given (see their setters for the values that
// would leave no finite number).
//
// The line: the two inputs are summed to mono into one fractional delay line, the left and right
// taps follow their own oscillators (in ms) through 100 Hz smoothers, the line feeds back its
// feedback times the sum of the taps, and each tap is added to its own input scaled by the wet gain
// (the dry path stays at unity). Each tap delay goes to the line as the smoothers give it: the line
// reads a delay below 0 ms (or no number) at the input, and one past its length at its end, which it
// reports (its "dlyTime=..." record). Within the effects' knob ranges no tap reaches either end.
//
// One owner thread; nothing per block allocates or locks; nothing logs but the line, as above.
template <class Effect>
class SweptStereoEffect {
public:
    // What a rate at or below 0 Hz runs at (see setRate).
    static constexpr float kSlowestRateHz = 1e-6f;

    // The rate is stored as given (a NaN as 0) and used unchanged; the oscillators hold a rate
    // above half the sample rate at it. A counting oscillator's period is fs / rate samples: at 0 Hz
    // or below it has no length and the counter becomes no number for good, so a rate there runs
    // at the slowest rate, whose period of half a day holds the sweep still. An infinity keeps the
    // last target, as it would stay in the smoother. A sine would run a rate below 0 backwards, but
    // the sine and triangle forms take it alike, so that the two forms of one effect built and set
    // alike still differ in their waveform alone.
    void setRate(float hz, bool immediate) {
        Effect& e = effect();
        e.rate = std::isnan(hz) ? 0.0f : hz;
        if (std::isfinite(e.rate)) {
            // Held from below at the slowest rate, positive rates included: below it a phase step
            // of up to 2^24 turns times the period (see setLRPhase) passes the largest float from
            // about 2.4e-27 Hz, and the period itself from about 1.4e-34 Hz (48 kHz), and every rate
            // under 1e-6 Hz already stands the sweep still.
            e.rateSmoother.setTarget(std::max(e.rate, kSlowestRateHz), immediate);
        }
    }
    // The phase knob is taken in turns as given (a NaN as 0; an infinity keeps the last target). A
    // knob of a whole number of turns from 2^23 up is the phase 0 and is set as 0: times 360 its
    // degrees, their glide and the oscillators' phase steps (degrees / 360 of a period that can be
    // half a day long) would go past the largest float and leave the oscillators no number for good.
    void setLRPhase(float knob, bool immediate) {
        const float turns = filtercontrols::finiteOrZero(knob);
        if (std::isfinite(turns)) {
            effect().phaseSmoother.setTarget(std::fabs(turns) >= kWholeTurns ? 0.0f : turns * 360.0f, immediate);
        }
    }
    // The wet knob goes into its taper as it comes (a NaN as 0); a gain the taper gives as no finite
    // number (a knob far above 1 on an exponential taper, or below the foot of a logarithmic one)
    // keeps the last target.
    void setWetLvl(float knob, bool immediate) {
        modulation::setFiniteTarget(effect().wetSmoother, effect().wetTaper.calc(filtercontrols::finiteOrZero(knob)),
                                    immediate);
    }

    float getRate() const { return self().rate; }
    // The tap delays of the last sample, in ms, as the smoothers gave them and the line was told.
    float getDelayL() const { return self().currentDelayL; }
    float getDelayR() const { return self().currentDelayR; }
    int getBlockSize() const { return self().blockSize; }

protected:
    static constexpr float kDelaySmootherHz = 100.0f;

    static SmoothedValue blockSmoother(float initial, float cutoffHz, int blockSize, float sampleRate) {
        return SmoothedValue(initial, cutoffHz, sampleRate / static_cast<float>(blockSize));
    }
    static ConstFractDelay twoTapLine(float maxDelayMs, float initialDelayMs, float feedback, float sampleRate) {
        return ConstFractDelay({initialDelayMs, initialDelayMs}, {1.0f, 1.0f}, maxDelayMs, feedback, sampleRate);
    }
    bool hasOscillators() const { return self().leftLfo != nullptr && self().rightLfo != nullptr; }

    // The block's oscillator rate and right phase, then the line over the block. The current delays
    // are the smoothers' values as they come, and the line is told them so.
    void runLine(float rateHz, float phaseDeg, float wet, const float* inL, const float* inR, float* outL,
                 float* outR) {
        Effect& e = effect();
        e.leftLfo->setFreq(rateHz);
        e.rightLfo->setFreq(rateHz);
        e.rightLfo->setPhase(phaseDeg);
        for (int n = 0; n < e.blockSize; ++n) {
            e.leftDelaySmoother.setTarget(e.leftLfo->process());
            e.rightDelaySmoother.setTarget(e.rightLfo->process());
            e.currentDelayL = e.leftDelaySmoother.process();
            e.currentDelayR = e.rightDelaySmoother.process();
            e.line.setTapDelay(e.currentDelayL, 0, e.sampleRate);
            e.line.setTapDelay(e.currentDelayR, 1, e.sampleRate);
            const float mono = (inL[n] + inR[n]) * 0.5f * e.inputGain;
            float taps[2];
            e.line.processSample(mono, taps);
            outL[n] = inL[n] + wet * taps[0];
            outR[n] = inR[n] + wet * taps[1];
        }
    }
    // Ends a glide at its target.
    static void snap(SmoothedValue& smoother) { smoother.setCurrent(smoother.getTarget()); }

private:
    // From 2^23 up every float is a whole number, so a phase knob that large is a whole number of
    // turns.
    static constexpr float kWholeTurns = 8388608.0f;

    Effect& effect() { return static_cast<Effect&>(*this); }
    const Effect& self() const { return static_cast<const Effect&>(*this); }
};
