#pragma once

#include <array>

#include "tables/ReverbRecords.h"

// The constant records of the spring reverb network, one for Ga15Reverb and an identical one for
// AcdSpring65: an input peak, a chirp loop of dispersion sections around a 43.4 ms line, early
// reflections and eight damped combs with four allpasses. Constant-initialised, never written.
namespace tables {

struct SpringReverbConfig {
    float levelMinDb; // bounds of the dry and wet levels
    float levelMaxDb;
    float erGain; // gain pair A: early reflections, comb/allpass path
    float lateGain;
    float chirpGain; // gain pair B: chirp loop, running wet sum
    float lateGain2;
    float dryInit; // the output mixers until a level is set
    float wetInit;
    float smoothingSec;
    float combInGain;
    float dwellMin; // also the input scale until Dwell is set
    float dwellMax;
    float diffuseMin;
    float diffuseMax;
    std::array<ReverbSection, 4> inputSections;
    float chirpFeedback;
    std::array<ReverbSection, 30> dispersionSections;
    std::array<float, 6> erTapsMs;
    float erMaxMs;
    std::array<float, 6> erTapGains;
    float erFeedback;
    float chirpTapMs;
    float chirpMaxMs;
    float chirpTapGain;
    float chirpLineFeedback;
    std::array<ReverbDelayTriple, 8> combs;
    float decayMinHz;
    float decayMaxHz;
    std::array<ReverbDelayTriple, 4> allpasses;
    float toneMinHz; // also the initial tone cutoff
    float toneMaxHz;
    ReverbPeakSpec inputEq;
    ReverbShelfSpec shelf1;
    ReverbShelfSpec shelf2;
};

extern const SpringReverbConfig kSpringReverbConfig;
extern const SpringReverbConfig kSpring65ReverbConfig;

} // namespace tables
