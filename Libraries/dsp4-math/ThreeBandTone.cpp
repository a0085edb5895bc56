/*
 * Sets up the crossovers and smoothing coefficients and turns control values into target gains.
 * The setters write the targets t1_ to t3_, and the processing steps move g1_ to g3_ towards them
 * unless a gain is snapped.
 */
#include "dsp4-math/ThreeBandTone.h"

#include <cmath>

#include "dsp4-math/OnePoleMath.h"

namespace {
// For a range of 0.5 to 2.5, a control of 0.25 gives 0.25·2 + 0.5 = 1.0.
float mapControl(float value, float min, float max) {
    return tonestack::clampControl(value) * (max - min) + min;
}
} // namespace

// The initial targets are taken as gains, not as control positions, and are not held to their
// ranges. A block size of 0 or less gives a block coefficient of 0, so processBlock would then
// leave the gains still.
ThreeBandTone::ThreeBandTone(const Parameters& parameters, int blockSize, float sampleRate)
    : sampleRate_(sampleRate),
      parameters_(parameters),
      t1_(parameters.gain1Init),
      t2_(parameters.gain2Init),
      t3_(parameters.gain3Init),
      k_(onepole::oneMinusExp(static_cast<double>(onepole::kTwoPi) * 10.0 / sampleRate)),
      blockK_(onepole::oneMinusExp(static_cast<double>(onepole::kTwoPi) * 10.0 * (blockSize > 0 ? blockSize : 0) /
                                   sampleRate)) {
    splitter_.setLowerCrossover(parameters.splitLowHz, sampleRate_);
    splitter_.setUpperCrossover(parameters.splitHighHz, sampleRate_);
}

void ThreeBandTone::setControl1(float value, bool immediate) {
    t1_ = mapControl(value, parameters_.gain1Min, parameters_.gain1Max);
    if (immediate) {
        g1_ = t1_;
    }
}

void ThreeBandTone::setControl2(float value, bool immediate) {
    t2_ = mapControl(value, parameters_.gain2Min, parameters_.gain2Max);
    if (immediate) {
        g2_ = t2_;
    }
}

void ThreeBandTone::setControl3(float value, bool immediate) {
    t3_ = mapControl(value, parameters_.gain3Min, parameters_.gain3Max);
    if (immediate) {
        g3_ = t3_;
    }
}

void ThreeBandTone::snapGains() {
    g1_ = t1_;
    g2_ = t2_;
    g3_ = t3_;
}
