#pragma once

#include <array>

#include "tables/DelayReverbTables.h"
#include "tables/ReverbRecords.h"

// The constant records of the hall and room reverbs (AcdVelmarLargeHall, AcdVelmarSmallRoom) and of
// the modulated halls (VelmarLargeModulatedHall, VelmarSmallModulatedHall): one network, a set of
// numbers each. Every record is built during static initialisation (its literal values from the start,
// its comb input and output gains, values 11 to 13, copied from the tank gains computed at start-up
// before it) and never written; the reverbs read them in their constructors only.
namespace tables {

struct VelmarReverbConfig {
    float levelMinDb; // bounds of the dry and wet levels
    float levelMaxDb;
    float decayMinHz; // comb damping cutoff at Decay 0 and 1
    float decayMaxHz;
    float dwellMin; // comb input scalar at Dwell 0 and 1
    float dwellMax;
    float diffuseMin; // comb feedback at Diffuse 0 and 1
    float diffuseMax;
    float toneMinHz; // tone low-pass cutoff at Tone 0 and 1 (the latter also the initial one)
    float toneMaxHz;
    float combInGainL; // values 11 to 13: comb input gains (left, right) and the wet output gain
    float combInGainR;
    float outGain;
    float erGainL;               // early-reflection and late shares of the early/late mix
    float erGainR;
    float lateGainL;
    float lateGainR;
    float dryInitL; // the output mixers' gains until a level is set
    float dryInitR;
    float wetInitL;
    float wetInitR;
    float smoothingSec; // of the four gain pairs
    std::array<ReverbDelayTriple, 8> combsL;
    std::array<ReverbDelayTriple, 8> combsR;
    std::array<ReverbDelayTriple, 4> allpassL;
    std::array<ReverbDelayTriple, 4> allpassR;
    std::array<float, 6> erTapsMs;
    float erMaxMs;
    std::array<float, 6> erTapGains;
    float erFeedback;
    ReverbShelfSpec erShelf;
    ReverbShelfSpec lateShelfL;
    ReverbShelfSpec lateShelfR;
};

extern const VelmarReverbConfig kAcdVelmarLargeHallConfig;
extern const VelmarReverbConfig kAcdVelmarSmallRoomConfig;
extern const VelmarReverbConfig kVelmarLargeModulatedHallConfig;
extern const VelmarReverbConfig kVelmarSmallModulatedHallConfig;

} // namespace tables
