/*
 * Computes each constant at start-up as a single-precision power of ten whose exponent is the
 * level in dB divided by 20. The include does more than share declarations: a namespace-scope
 * const is internal to its source unless already declared extern, so without the header the
 * readers would not link. No definition depends on another, so their order is free.
 */
#include "tables/PowerSupplyConstants.h"

#include <cmath>

namespace tables {

// About 0.7079 and 0.001. A sag amount of 0.5 therefore gives a threshold of (0.7079 - 0.001) x
// 0.5 + 0.001 = 0.3545, since the interpolation is linear in amplitude, not in dB.
const float kPowerSupplyMaxThreshold = std::pow(10.0f, -0.15f);
const float kPowerSupplyMinThreshold = std::pow(10.0f, -3.0f);
// To retune a gain, divide the dB value by 20: -3.5 dB gives the exponent -0.175 and a gain of
// about 0.668.
const float kAc30TbPowerSupplyGain = std::pow(10.0f, -0.175f);
const float kAmpeg66B15PowerSupplyGain = std::pow(10.0f, 0.0f);
const float kAmpeg66B15KVPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kDorrick59PowerSupplyGain = std::pow(10.0f, -0.35f);
const float kDorrickTVKVPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kDR103PowerSupplyGain = std::pow(10.0f, -0.0305f);
const float kJcm800PowerSupplyGain = std::pow(10.0f, -0.05f);
// The one gain above unity, about 1.413; every other exponent from here to the end is zero or
// negative.
const float kKdz3PowerSupplyGain = std::pow(10.0f, 0.15f);
const float kKelderan65PowerSupplyGain = std::pow(10.0f, -0.5f);
const float kMonsterLitePowerSupplyGain = std::pow(10.0f, 0.0f);
const float kMorvel57PowerSupplyGain = std::pow(10.0f, -0.232f);
const float kMorvel65PowerSupplyGain = std::pow(10.0f, -0.31f);
const float kOr120PowerSupplyGain = std::pow(10.0f, -0.473f);
// The smallest gain of the set, about 0.251.
const float kPlexi87PowerSupplyGain = std::pow(10.0f, -0.6f);
const float kQuenbyPowerSupplyGain = std::pow(10.0f, -0.35f);
const float kRect2PowerSupplyGain = std::pow(10.0f, -0.4f);
const float kSablin57PowerSupplyGain = std::pow(10.0f, -0.52f);
const float kSablin65PowerSupplyGain = std::pow(10.0f, -0.35f);
const float kSeprenSablin61PowerSupplyGain = std::pow(10.0f, -0.175f);
const float kSilvertonePowerSupplyGain = std::pow(10.0f, -0.15f);
const float kSVTPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kWrennet57PowerSupplyGain = std::pow(10.0f, 0.0f);
const float kAlcornPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kBE100PowerSupplyGain = std::pow(10.0f, 0.0f);
const float kCorlanSablinPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kCorvintPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kGa15RvtPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kGrindel15PowerSupplyGain = std::pow(10.0f, 0.0f);
const float kHalvardPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kJubileePowerSupplyGain = std::pow(10.0f, 0.0f);
const float kKdz100SPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kMarkIICPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kPellumIVPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kSLO100PowerSupplyGain = std::pow(10.0f, 0.0f);
// As a detector gain, 0.668 makes the envelope read 3.5 dB low, so the signal must be 3.5 dB
// hotter to reach the same threshold.
const float kSuperDorrickPowerSupplyGain = std::pow(10.0f, -0.175f);
const float kSuperDorrickKVPowerSupplyGain = std::pow(10.0f, -0.175f);
const float kTolliver57PowerSupplyGain = std::pow(10.0f, 0.0f);
const float kUberschallPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kUberschallKVPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kUmbrinPowerSupplyGain = std::pow(10.0f, -0.175f);

} // namespace tables
