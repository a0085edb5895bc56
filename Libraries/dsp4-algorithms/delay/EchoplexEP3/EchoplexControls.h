#pragma once

#include <cmath>

#include "delay/EchoplexEP3/EchoplexTapeDelay.h"
#include "delay/common/Levels.h"
#include "dsp4-utility/VelmarLogger.h"

// The setters and per-block and per-sample steps both Echoplex forms share, written once over the
// members each form holds as its own (sustain, recordLevel, dry, wet, noiseLevel, bias, wowFlutter
// and hissGate smoothers, noiseTaper, feedbackLimit, mixTaper, and the modulation sources flutter,
// flutterSwing, random, slowDrift, drift, glitch, glitchUp, counter, period, slowEvent and
// slowEventUp), which name this class a friend.
//
// Each control is held to 0..1 (a NaN is 0) and glides over 0.1 s (the hiss gate over 0.01 s),
// advanced once per block: sustain, record level, dry and wet (from the mix through "t35"), hiss
// level ("t20"), bias (which also sets the feedback limit, 0.9 - 0.6·bias) and wow and flutter.
// The bias and sustain setters log what they set.
//
// The modulation, one step a sample: a slow random drift, a flutter sine of 2.3 Hz whose rate a
// 0.1 Hz triangle swings by ±0.4 Hz, rare random glitch pulses (0.35 s) and a slow event every
// 100 s. The time heard is t + wowFlutter·(drift + flutter·t·0.5 - 0.05·slow event + 0.002·glitch),
// summed in that order.
template <class Echo>
class EchoplexControls {
public:
    static constexpr char kTag[] = "Echoplex";
    static constexpr float kSmoothingSec = 0.1f;
    static constexpr float kGateSec = 0.01f;
    // The tape's hiss below full scale.
    static constexpr float kTapeHissDb = -50.0f;

    // One block's control values.
    struct Block {
        float sustain, recordLevel, dry, wet, noiseLevel, bias, wowFlutter, hissGate;
    };
    // One sample's modulation values.
    struct Step {
        float drift, flutter, slowEvent, glitch;
    };

    void setBias(float x, bool immediate) {
        const float b = delaylevel::knob(x);
        echo().bias.setTarget(b, immediate);
        echo().feedbackLimit = 0.9f - 0.6f * b;
        const float limit = echo().feedbackLimit;
        vlx::VelmarLogger::log(kTag, "bias set, %f", static_cast<double>(b));
        vlx::VelmarLogger::log(kTag, "feedback limit set, %f", static_cast<double>(limit));
        if (immediate) {
            vlx::VelmarLogger::log(kTag, "bias init, %f", static_cast<double>(b));
            vlx::VelmarLogger::log(kTag, "feedback limit init, %f", static_cast<double>(limit));
        }
    }
    void setBypassed(bool bypassed) { echo().hissGate.setTarget(bypassed ? 0.0f : 1.0f); }
    void setMix(float x, bool immediate) {
        delaylevel::setMix(echo().mixTaper, echo().dry, echo().wet, delaylevel::knob(x), immediate);
    }
    void setNoiseLevel(float x, bool immediate) {
        echo().noiseLevel.setTarget(echo().noiseTaper.calc(delaylevel::knob(x)), immediate);
    }
    void setRecordLevel(float x, bool immediate) { echo().recordLevel.setTarget(delaylevel::knob(x), immediate); }
    void setSustain(float x, bool immediate) {
        const float s = delaylevel::knob(x);
        echo().sustain.setTarget(s, immediate);
        vlx::VelmarLogger::log(kTag, "sustain set, %f", static_cast<double>(s));
        if (immediate) {
            vlx::VelmarLogger::log(kTag, "sustain init, %f", static_cast<double>(s));
        }
    }
    void setWowFlutter(float x, bool immediate) { echo().wowFlutter.setTarget(delaylevel::knob(x), immediate); }

    float getFeedbackLimit() const { return static_cast<const Echo&>(*this).feedbackLimit; }

    // A random value of [-0.01, 0.01) above this starts or ends a flutter event: about once in
    // 200,000 samples.
    static constexpr float kFlutterEventAbove = 0.0099999f;

    // The tape time of one sample. The flutter sine is scaled by the tape time, then halved, so its
    // swing is a share of the delay (0.007 of it at full depth).
    static float timeFor(float t, float wowFlutter, const Step& s) {
        return t + wowFlutter * (s.drift + s.flutter * t * 0.5f - 0.05f * s.slowEvent + 0.002f * s.glitch);
    }

protected:
    // The eight block-rate smoothers, advanced once.
    Block stepControls() {
        Echo& e = echo();
        Block b{};
        b.sustain = e.sustain.process();
        b.recordLevel = e.recordLevel.process();
        b.dry = e.dry.process();
        b.wet = e.wet.process();
        b.noiseLevel = e.noiseLevel.process();
        b.bias = e.bias.process();
        b.wowFlutter = e.wowFlutter.process();
        b.hissGate = e.hissGate.process();
        return b;
    }
    // The head feedback, bias, hiss level and gate of a block onto a tape.
    void applyControls(const Block& block, EchoplexTapeDelay& tape) const {
        tape.setHeadFeedback(0, block.sustain * static_cast<const Echo&>(*this).feedbackLimit);
        tape.setBias(block.bias);
        tape.setNoiseLevel(block.noiseLevel);
        tape.setNoiseEnable(block.hissGate);
    }
    Step stepModulation() {
        Echo& e = echo();
        const float r = e.random.next();
        if (r > kFlutterEventAbove) {
            e.glitchUp = !e.glitchUp;
        }
        const float o = delaylevel::pulseExpanded(e.glitch.step(e.glitchUp));
        const float d1 = e.drift.process(r);
        const float d2 = e.slowDrift.process(d1);
        e.flutter.setFreq(2.3f + e.flutterSwing.process());
        const float q = e.flutter.process();
        if (e.counter >= e.period) {
            e.counter = 0;
            e.slowEventUp = !e.slowEventUp;
        }
        const float s = delaylevel::pulseExpanded(e.slowEvent.step(e.slowEventUp));
        ++e.counter;
        return {d1 - d2, q, s, o};
    }
    // Restarts both oscillators and clears the drift filters.
    void resetModulation() {
        Echo& e = echo();
        e.flutter.reset();
        e.flutterSwing.reset();
        e.slowDrift.reset();
        e.drift.reset();
    }

    // The members' construction values.
    static SmoothedValue control(float initial, int blockSize, float sampleRate, float timeSec = kSmoothingSec) {
        return delaylevel::blockSmoother(initial, timeSec, blockSize, sampleRate);
    }
    // int(100 fs), worked in double: a float product rounds a rate such as 1200.37 Hz (120036.9995
    // samples) up to a whole sample, one past the hundred seconds.
    static long long slowEventPeriod(float sampleRate) {
        return static_cast<long long>(100.0 * static_cast<double>(sampleRate));
    }

private:
    Echo& echo() { return static_cast<Echo&>(*this); }
};
