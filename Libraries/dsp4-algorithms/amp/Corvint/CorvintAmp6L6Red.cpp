/*
 * Feeds a block through the Red preamp and then the shared power amp, leaving the work on samples
 * to the corvintchannel helpers. Each knob setter logs its value under kTag and passes it to the
 * part that owns the knob: Gain to the preamp, the tone knobs and Volume to its tone pots,
 * Presence and Resonance to the power amp.
 */
#include "amp/Corvint/CorvintAmp6L6Red.h"

#include <cstddef>

#include "amp/common/StageHelpers.h"

// The later members are built from blockSize_, not from the argument, so they all share the size
// validBlock returned; blockSize_ must therefore stay declared ahead of them.
CorvintAmp6L6Red::CorvintAmp6L6Red(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), sampleRate_(sampleRate),
      buffer_(static_cast<std::size_t>(blockSize_), 0.0f), preamp_(blockSize_, sampleRate_),
      powerAmp_(blockSize_, sampleRate_) {
    corvintchannel::start(kTag, preamp_, powerAmp_);
}

void CorvintAmp6L6Red::process(const float* inL, const float* inR, float* outL, float* outR) {
    corvintchannel::process(buffer_, preamp_, powerAmp_, kOutputGain, inL, inR, outL, outR);
}

void CorvintAmp6L6Red::setGain(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setGain(%2.2f, %d)", value, immediate);
    preamp_.setGain(value, immediate);
}

void CorvintAmp6L6Red::setLow(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setLow(%2.2f, %d)", value, immediate);
    preamp_.tonePots().setLow(value, immediate);
}

void CorvintAmp6L6Red::setMid(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setMid(%2.2f, %d)", value, immediate);
    preamp_.tonePots().setMid(value, immediate);
}

void CorvintAmp6L6Red::setHigh(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setHigh(%2.2f, %d)", value, immediate);
    preamp_.tonePots().setHigh(value, immediate);
}

// Volume sits with the tone pots inside the preamp, so it changes the level that reaches the power
// amp, unlike the fixed kOutputGain.
void CorvintAmp6L6Red::setVolume(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setVolume(%2.2f, %d)", value, immediate);
    preamp_.tonePots().setVolume(value, immediate);
}

void CorvintAmp6L6Red::setPresence(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setPresence(%2.2f, %d)", value, immediate);
    powerAmp_.setPresence(value, immediate);
}

void CorvintAmp6L6Red::setResonance(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setResonance(%2.2f, %d)", value, immediate);
    powerAmp_.setResonance(value, immediate);
}

void CorvintAmp6L6Red::reset() {
    corvintchannel::reset(kTag, preamp_, powerAmp_);
}
