#pragma once

// Power-supply sag constants. The two threshold bounds are read by every PowerSupply operation that derives
// the sag threshold from the sag amount, t = (max - min) * amount + min. Each amp's gain constant is read
// once, by its power-supply class's constructor: for a PowerSupply base it is the output gain (x * g *
// gain per sample), for a PowerSupply2 base the detector input gain (only the envelope detector sees it).
// Every value is computed at start-up as the single-precision power 10^x, the exponent x = dB/20 held as a
// float (so a 0 dB gain is exactly 1, and -10.4 dB is 0.3019952, one ulp above the float nearest
// 10^-0.52). They are built during static initialisation, before the program entry; no static initialiser
// reads them (the amps' sag records hold references to the gains, read when a supply is built).
// Each is defined in the source that reads it: the two bounds in PowerSupply.cpp, the gains of the
// first-generation supplies in AmpPowerSupplies.cpp beside their classes, and each second-generation gain
// in its amp's power-amp source. This header only declares them.
namespace tables {

extern const float kPowerSupplyMaxThreshold;       // -3 dB
extern const float kPowerSupplyMinThreshold;       // -60 dB
extern const float kAc30TbPowerSupplyGain;         // -3.5 dB, Ac30TbPowerSupply (PowerSupply)
extern const float kAmpeg66B15PowerSupplyGain;     // 0 dB, Ampeg66B15PowerSupply (PowerSupply)
extern const float kAmpeg66B15KVPowerSupplyGain;   // 0 dB, Ampeg66B15KVPowerSupply (PowerSupply)
extern const float kDorrick59PowerSupplyGain;      // -7 dB, Dorrick59PowerSupply (PowerSupply)
extern const float kDorrickTVKVPowerSupplyGain;    // 0 dB, DorrickTVKVPowerSupply (PowerSupply)
extern const float kDR103PowerSupplyGain;          // -0.61 dB, DR103PowerSupply (PowerSupply)
extern const float kJcm800PowerSupplyGain;         // -1 dB, Jcm800PowerSupply (PowerSupply)
extern const float kKdz3PowerSupplyGain;           // 3 dB, Kdz3PowerSupply (PowerSupply)
extern const float kKelderan65PowerSupplyGain;     // -10 dB, Kelderan65PowerSupply (PowerSupply)
extern const float kMonsterLitePowerSupplyGain;    // 0 dB, MonsterLitePowerSupply (PowerSupply)
extern const float kMorvel57PowerSupplyGain;       // -4.64 dB, Morvel57PowerSupply (PowerSupply)
extern const float kMorvel65PowerSupplyGain;       // -6.2 dB, Morvel65PowerSupply (PowerSupply)
extern const float kOr120PowerSupplyGain;          // -9.46 dB, Or120PowerSupply (PowerSupply)
extern const float kPlexi87PowerSupplyGain;        // -12 dB, Plexi87PowerSupply (PowerSupply)
extern const float kQuenbyPowerSupplyGain;         // -7 dB, QuenbyPowerSupply (PowerSupply)
extern const float kRect2PowerSupplyGain;          // -8 dB, Rect2PowerSupply (PowerSupply)
extern const float kSablin57PowerSupplyGain;       // -10.4 dB, Sablin57PowerSupply (PowerSupply)
extern const float kSablin65PowerSupplyGain;       // -7 dB, Sablin65PowerSupply (PowerSupply)
extern const float kSeprenSablin61PowerSupplyGain; // -3.5 dB, SeprenSablin61PowerSupply (PowerSupply)
extern const float kSilvertonePowerSupplyGain;     // -3 dB, SilvertonePowerSupply (PowerSupply)
extern const float kSVTPowerSupplyGain;            // 0 dB, SVTPowerSupply (PowerSupply)
extern const float kWrennet57PowerSupplyGain;      // 0 dB, Wrennet57PowerSupply (PowerSupply)
extern const float kAlcornPowerSupplyGain;         // 0 dB, AlcornPowerSupply (PowerSupply2)
extern const float kBE100PowerSupplyGain;          // 0 dB, BE100PowerSupply (PowerSupply2)
// Unread: the CorlanSablin power amp sags on its own rule (a threshold that follows both volume knobs, then
// (c / max(c, |1.3 x|) + 0.1) x 0.9090909 x) and builds no second-generation supply to hand a gain to.
extern const float kCorlanSablinPowerSupplyGain;   // 0 dB, CorlanSablinPowerSupply (PowerSupply2)
extern const float kCorvintPowerSupplyGain;        // 0 dB, CorvintPowerSupply (PowerSupply2)
extern const float kGa15RvtPowerSupplyGain;        // 0 dB, Ga15RvtPowerSupply (PowerSupply2)
extern const float kGrindel15PowerSupplyGain;      // 0 dB, Grindel15PowerSupply (PowerSupply2)
extern const float kHalvardPowerSupplyGain;        // 0 dB, HalvardPowerSupply (PowerSupply2)
extern const float kJubileePowerSupplyGain;        // 0 dB, JubileePowerSupply (PowerSupply2)
extern const float kKdz100SPowerSupplyGain;        // 0 dB, Kdz100SPowerSupply (PowerSupply2)
extern const float kMarkIICPowerSupplyGain;        // 0 dB, MarkIICPowerSupply (PowerSupply2)
extern const float kPellumIVPowerSupplyGain;       // 0 dB, PellumIVPowerSupply (PowerSupply2)
extern const float kSLO100PowerSupplyGain;         // 0 dB, SLO100PowerSupply (PowerSupply2)
extern const float kSuperDorrickPowerSupplyGain;   // -3.5 dB, SuperDorrickPowerSupply (PowerSupply2)
extern const float kSuperDorrickKVPowerSupplyGain; // -3.5 dB, SuperDorrickKVPowerSupply (PowerSupply2)
extern const float kTolliver57PowerSupplyGain;     // 0 dB, Tolliver57PowerSupply (PowerSupply2)
extern const float kUberschallPowerSupplyGain;     // 0 dB, UberschallPowerSupply (PowerSupply2)
extern const float kUberschallKVPowerSupplyGain;   // 0 dB, UberschallKVPowerSupply (PowerSupply2)
extern const float kUmbrinPowerSupplyGain;         // -3.5 dB, UmbrinPowerSupply (PowerSupply2)

} // namespace tables
