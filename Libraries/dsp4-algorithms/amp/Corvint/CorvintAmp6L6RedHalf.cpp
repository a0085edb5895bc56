/*
 * Plays a block through a Red preamp and power amp by way of the corvintchannel helpers, which
 * take the parts, the work buffer and the output gain as arguments. The knob setters log first and
 * then forward value and immediate unchanged, so any range check or smoothing is up to the part
 * that receives them.
 */
#include "amp/Corvint/CorvintAmp6L6RedHalf.h"

#include <cstddef>

#include "amp/common/StageHelpers.h"

// A block size altered by validBlock reaches the buffer and both amp sections alike, because each
// takes blockSize_ and not the raw argument.
CorvintAmp6L6RedHalf::CorvintAmp6L6RedHalf(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), sampleRate_(sampleRate),
      buffer_(static_cast<std::size_t>(blockSize_), 0.0f), preamp_(blockSize_, sampleRate_),
      powerAmp_(blockSize_, sampleRate_) {
    corvintchannel::start(kTag, preamp_, powerAmp_);
}

void CorvintAmp6L6RedHalf::process(const float* inL, const float* inR, float* outL, float* outR) {
    corvintchannel::process(buffer_, preamp_, powerAmp_, kOutputGain, inL, inR, outL, outR);
}

void CorvintAmp6L6RedHalf::setGain(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setGain(%2.2f, %d)", value, immediate);
    preamp_.setGain(value, immediate);
}

// Low, Mid, High and Volume all act through the preamp's tonePots(), while Gain goes to the preamp
// itself.
void CorvintAmp6L6RedHalf::setLow(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setLow(%2.2f, %d)", value, immediate);
    preamp_.tonePots().setLow(value, immediate);
}

void CorvintAmp6L6RedHalf::setMid(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setMid(%2.2f, %d)", value, immediate);
    preamp_.tonePots().setMid(value, immediate);
}

void CorvintAmp6L6RedHalf::setHigh(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setHigh(%2.2f, %d)", value, immediate);
    preamp_.tonePots().setHigh(value, immediate);
}

void CorvintAmp6L6RedHalf::setVolume(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setVolume(%2.2f, %d)", value, immediate);
    preamp_.tonePots().setVolume(value, immediate);
}

// Presence and Resonance belong to the power amp, so they act after everything the preamp's knobs
// do.
void CorvintAmp6L6RedHalf::setPresence(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setPresence(%2.2f, %d)", value, immediate);
    powerAmp_.setPresence(value, immediate);
}

void CorvintAmp6L6RedHalf::setResonance(float value, bool immediate) {
    corvintchannel::logKnob(kTag, "setResonance(%2.2f, %d)", value, immediate);
    powerAmp_.setResonance(value, immediate);
}

void CorvintAmp6L6RedHalf::reset() {
    corvintchannel::reset(kTag, preamp_, powerAmp_);
}
