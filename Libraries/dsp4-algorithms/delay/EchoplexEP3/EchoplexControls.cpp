/*
 * Smooths a tape echo's controls at block rate and makes its modulation signals at sample rate.
 * The setters move targets, step advances the smoothers together and returns their values as one
 * Block, and apply hands part of that Block to the tape, so step comes before apply. The
 * modulation shares no state with the controls: it combines filtered random drift, an oscillator
 * of varying rate and two switched pulses.
 */
#include "delay/EchoplexEP3/EchoplexControls.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr char kTag[] = "Echoplex";
constexpr float kSmoothingSec = 0.1f;
constexpr float kGateSec = 0.01f;
} // namespace

EchoplexControls::EchoplexControls(int blockSize, float sampleRate)
    : sustain(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      recordLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      dry(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wet(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      noiseLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      bias(delaylevel::blockSmoother(0.8f, kSmoothingSec, blockSize, sampleRate)),
      wowFlutter(delaylevel::blockSmoother(0.8f, kSmoothingSec, blockSize, sampleRate)),
      hissGate(delaylevel::blockSmoother(1.0f, kGateSec, blockSize, sampleRate)), noiseTaper("t20"),
      mixTaper("t35", 0.5f) {}

void EchoplexControls::setBias(float x, bool immediate) {
    const float b = delaylevel::knob(x);
    bias.setTarget(b, immediate);
    // More bias leaves less room for feedback: the limit is 0.9 at a bias of 0, 0.42 at 0.8 and
    // 0.3 at 1. It changes at once, even while the bias itself glides.
    feedbackLimit = 0.9f - 0.6f * b;
    vlx::VelmarLogger::log(kTag, "bias set, %f", static_cast<double>(b));
    vlx::VelmarLogger::log(kTag, "feedback limit set, %f", static_cast<double>(feedbackLimit));
    if (immediate) {
        vlx::VelmarLogger::log(kTag, "bias init, %f", static_cast<double>(b));
        vlx::VelmarLogger::log(kTag, "feedback limit init, %f", static_cast<double>(feedbackLimit));
    }
}

void EchoplexControls::setBypassed(bool bypassed) {
    // This always glides, over the shorter gate time, and moves the hiss gate alone; the other
    // levels keep their targets.
    hissGate.setTarget(bypassed ? 0.0f : 1.0f);
}

void EchoplexControls::setMix(float x, bool immediate) {
    delaylevel::setMix(mixTaper, dry, wet, delaylevel::knob(x), immediate);
}

void EchoplexControls::setNoiseLevel(float x, bool immediate) {
    noiseLevel.setTarget(noiseTaper.calc(delaylevel::knob(x)), immediate);
}

void EchoplexControls::setRecordLevel(float x, bool immediate) {
    recordLevel.setTarget(delaylevel::knob(x), immediate);
}

void EchoplexControls::setSustain(float x, bool immediate) {
    const float s = delaylevel::knob(x);
    sustain.setTarget(s, immediate);
    vlx::VelmarLogger::log(kTag, "sustain set, %f", static_cast<double>(s));
    if (immediate) {
        vlx::VelmarLogger::log(kTag, "sustain init, %f", static_cast<double>(s));
    }
}

void EchoplexControls::setWowFlutter(float x, bool immediate) {
    wowFlutter.setTarget(delaylevel::knob(x), immediate);
}

// The smoothers are built for the block rate, so this runs once a block; further calls would
// shorten each glide.
EchoplexControls::Block EchoplexControls::step() {
    Block b{};
    b.sustain = sustain.process();
    b.recordLevel = recordLevel.process();
    b.dry = dry.process();
    b.wet = wet.process();
    b.noiseLevel = noiseLevel.process();
    b.bias = bias.process();
    b.wowFlutter = wowFlutter.process();
    b.hissGate = hissGate.process();
    return b;
}

void EchoplexControls::apply(const Block& block, EchoplexTapeDelay& tape) const {
    // Sustain is a share of the limit: 0.5 at a bias of 0.8 gives 0.5 x 0.42 = 0.21.
    tape.setHeadFeedback(0, block.sustain * feedbackLimit);
    tape.setBias(block.bias);
    tape.setNoiseLevel(block.noiseLevel);
    tape.setNoiseEnable(block.hissGate);
}

EchoplexModulation::EchoplexModulation(float sampleRate)
    : flutter(2.3f, 0.0f, sampleRate, 0.014f, 0.0f), flutterSwing(0.1f, 90.0f, sampleRate, 0.4f, 0.0f),
      random(-0.01f, 0.01f), slowDrift(0.5f, sampleRate, 0.0f), drift(1.0f, sampleRate),
      glitch(0.35f, 0.35f, sampleRate, 0.0f, 1.0f, 0.0f),
      period(static_cast<long long>(std::floor(100.0f * sampleRate))),
      slowEvent(0.07f, 0.1f, sampleRate, 0.0f, 1.0f, 0.0f) {}

EchoplexModulation::Step EchoplexModulation::step() {
    const float r = random.next();
    // Only draws in the top 0.0000001 of the 0.02-wide range reverse the glitch, so reversals are
    // rare and irregular. The same draw also feeds the drift.
    if (r > 0.0099999f) {
        glitchUp = !glitchUp;
    }
    const float o = delaylevel::pulse(glitch.step(glitchUp));
    const float d1 = drift.process(r);
    const float d2 = slowDrift.process(d1);
    // The rate is set before the oscillator runs, so the swing around 2.3 acts on this same step.
    flutter.setFreq(2.3f + flutterSwing.process());
    const float q = flutter.process();
    // The period is 100 seconds of steps, 4800000 at 48000 Hz. The counter restarts at 0 and still
    // gains 1 below, so reversals stay exactly one period apart.
    if (counter >= period) {
        counter = 0;
        slowEventUp = !slowEventUp;
    }
    const float s = delaylevel::pulse(slowEvent.step(slowEventUp));
    ++counter;
    return {d1 - d2, q, s, o};
}

// Only the oscillators and drift filters restart; the two pulses, their directions, the counter
// and the random source carry on.
void EchoplexModulation::reset() {
    flutter.reset();
    flutterSwing.reset();
    slowDrift.reset();
    drift.reset();
}
