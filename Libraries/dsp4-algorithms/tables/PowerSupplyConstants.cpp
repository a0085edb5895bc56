#include "tables/PowerSupplyConstants.h"

namespace tables {

constexpr float kPowerSupplyMaxThreshold = 0.70794576f;
constexpr float kPowerSupplyMinThreshold = 0.001f;
constexpr float kAc30TbPowerSupplyGain = 0.6683439f;
constexpr float kAmpeg66B15PowerSupplyGain = 1.0f;
constexpr float kAmpeg66B15KVPowerSupplyGain = 1.0f;
constexpr float kDorrick59PowerSupplyGain = 0.4466836f;
constexpr float kDorrickTVKVPowerSupplyGain = 1.0f;
constexpr float kDR103PowerSupplyGain = 0.93218046f;
constexpr float kJcm800PowerSupplyGain = 0.8912509f;
constexpr float kKdz3PowerSupplyGain = 1.4125376f;
constexpr float kKelderan65PowerSupplyGain = 0.31622776f;
constexpr float kMonsterLitePowerSupplyGain = 1.0f;
constexpr float kMorvel57PowerSupplyGain = 0.5861382f;
constexpr float kMorvel65PowerSupplyGain = 0.48977882f;
constexpr float kOr120PowerSupplyGain = 0.33651158f;
constexpr float kPlexi87PowerSupplyGain = 0.25118864f;
constexpr float kQuenbyPowerSupplyGain = 0.4466836f;
constexpr float kRect2PowerSupplyGain = 0.39810717f;
constexpr float kSablin57PowerSupplyGain = 0.30199516f; // 10^-0.52
constexpr float kSablin65PowerSupplyGain = 0.4466836f;
constexpr float kSeprenSablin61PowerSupplyGain = 0.6683439f;
constexpr float kSilvertonePowerSupplyGain = 0.70794576f;
constexpr float kSVTPowerSupplyGain = 1.0f;
constexpr float kWrennet57PowerSupplyGain = 1.0f;
constexpr float kAlcornPowerSupplyGain = 1.0f;
constexpr float kBE100PowerSupplyGain = 1.0f;
constexpr float kCorlanSablinPowerSupplyGain = 1.0f;
constexpr float kCorvintPowerSupplyGain = 1.0f;
constexpr float kGa15RvtPowerSupplyGain = 1.0f;
constexpr float kGrindel15PowerSupplyGain = 1.0f;
constexpr float kHalvardPowerSupplyGain = 1.0f;
constexpr float kJubileePowerSupplyGain = 1.0f;
constexpr float kKdz100SPowerSupplyGain = 1.0f;
constexpr float kMarkIICPowerSupplyGain = 1.0f;
constexpr float kPellumIVPowerSupplyGain = 1.0f;
constexpr float kSLO100PowerSupplyGain = 1.0f;
constexpr float kSuperDorrickPowerSupplyGain = 0.6683439f;
constexpr float kSuperDorrickKVPowerSupplyGain = 0.6683439f;
constexpr float kTolliver57PowerSupplyGain = 1.0f;
constexpr float kUberschallPowerSupplyGain = 1.0f;
constexpr float kUberschallKVPowerSupplyGain = 1.0f;
constexpr float kUmbrinPowerSupplyGain = 0.6683439f;

} // namespace tables
