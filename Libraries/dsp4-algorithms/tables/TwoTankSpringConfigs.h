#pragma once

#include <array>

#include "tables/ReverbRecords.h"

// The constant record of the two-tank spring reverb (AcdSpring65New): four input peaks, two
// cross-coupled tanks of ninety allpass sections, three short allpasses, a whole-sample delay and
// a low-pass each, beside eight damped combs and four allpasses. Constant-initialised, never
// written. The record's entries are typed fields here, in their order; the two tanks' section
// tables are held by pointer, as the BV springs read the same tables, and the run of entries this
// reverb never reads (whose values are not known here) is not held.
namespace tables {

// Per tank: ninety true second-order allpasses (b0 = a2, b1 = a1, b2 = 1), pole angles rising in
// even steps (tank 1 about 689 to 7580 Hz, tank 2 about 551 to 7855 Hz at 44.1 kHz) and radii
// rising faster at first (0.449 to 0.995 and 0.346 to 0.996). Written by tools/springtanks.py.
extern const std::array<ReverbSection, 90> kTwoTankSpringTank1Sections;
extern const std::array<ReverbSection, 90> kTwoTankSpringTank2Sections;

struct SpringTankLayout {
    float selfGain;  // the tank's previous output back into itself
    float crossGain; // tank 1: its output into tank 2; tank 2: its output into tank 1 until Dwell is set
    float lowpassHz;
    int delaySamples; // whole samples whatever the sample rate
    std::array<ReverbDelayTriple, 3> allpasses;
    const std::array<ReverbSection, 90>* sections;
};

struct TwoTankSpringConfig {
    float levelMinDb;
    float levelMaxDb;
    float tank1Gain; // gain pair A: the two tank outputs
    float tank2Gain;
    float tankMixGain; // gain pair B: the tank mix, the comb/allpass path
    float lateGain;
    float dryInit; // the output mixers until a level is set
    float wetInit;
    float smoothingSec;
    float combInGain;
    float inputScale;       // of the stereo sum
    float dwellFeedbackMin; // comb feedback set by Dwell
    float dwellFeedbackMax;
    float crossFeedMin; // tank 2 into tank 1, set by Dwell
    float crossFeedMax;
    float diffuseMin; // comb feedback set by Diffuse
    float diffuseMax;
    std::array<ReverbPeakSpec, 4> inputEq;
    SpringTankLayout tank1;
    SpringTankLayout tank2;
    std::array<ReverbDelayTriple, 8> combs;
    float decayMinHz;
    float decayMaxHz;
    std::array<ReverbDelayTriple, 4> allpasses;
    float toneMinHz; // also the initial tone cutoff
    float toneMaxHz;
    ReverbShelfSpec shelf1;
    ReverbShelfSpec shelf2;
};

extern const TwoTankSpringConfig kTwoTankSpringConfig;

} // namespace tables
