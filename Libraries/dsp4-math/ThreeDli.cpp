/*
 * Turns three knob positions into band gains and crossovers. Each setter stores its clamped
 * control and looks up the table again with all three, since one knob can change all five values.
 */
#include "dsp4-math/ThreeDli.h"

#include <cmath>

#include "dsp4-math/OnePoleMath.h"

// Reads the table at once, with the controls at 0.5, and snaps so that the first sample does not
// fade in from gain 0.
ThreeDli::ThreeDli(const float* table, int /*blockSize*/, float sampleRate)
    : table_(table), sampleRate_(sampleRate), k_(onepole::oneMinusExp(static_cast<double>(onepole::kTwoPi) * 10.0 / sampleRate)) {
    interpolate();
    snapGains();
}

void ThreeDli::setControl1(float value) {
    control1_ = tonestack::clampControl(value);
    interpolate();
}

void ThreeDli::setControl2(float value) {
    control2_ = tonestack::clampControl(value);
    interpolate();
}

void ThreeDli::setControl3(float value) {
    control3_ = tonestack::clampControl(value);
    interpolate();
}

void ThreeDli::snapGains() {
    g1_ = t1_;
    g2_ = t2_;
    g3_ = t3_;
}

// Only the gains go through targets; the crossovers change immediately, even while the gains still
// glide.
void ThreeDli::interpolate() {
    const tonestack::Entry e = tonestack::interpolate(table_, control1_, control2_, control3_);
    t1_ = e[0];
    t2_ = e[1];
    t3_ = e[2];
    splitter_.setLowerCrossover(e[3], sampleRate_);
    splitter_.setUpperCrossover(e[4], sampleRate_);
}
