#pragma once

// Coupling high-pass corners of the power amps' tube stages, one constant per stage in build order, all
// equal within an amp. Each is declared here and defined in the source of the amp whose power amp reads it
// (amp/<Amp>/<Amp>.cpp), one namespace per amp algorithm. The power amp's constructor reads stage i's
// constant when it builds stage i and hands the coefficient to the stage builder; nothing reads the
// constants afterwards.
//
// The stage builders form each stage's coefficient with couplingCoefficient.
namespace tables {

// c = exp(-2π·f / (N·fs)), formed as (f·(-2π) / fs) / N in 32-bit floats with -2π as -6.2831855f: the
// corner stays at f Hz of the signal whatever the oversampling N.
float couplingCoefficient(float couplingHz, float sampleRate, int oversampling);

namespace dorrick59 { // Dorrick59PowerAmp, 4 stages, oversampled 3x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
extern const float kStage3CouplingHz;
extern const float kStage4CouplingHz;
} // namespace dorrick59
namespace wrennet57 { // Wrennet57PowerAmp, 1 stage, oversampled 5x
extern const float kStage1CouplingHz;
} // namespace wrennet57
namespace dr103 { // DR103PowerAmp, 2 stages, oversampled 4x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
} // namespace dr103
namespace sablin57 { // Sablin57PowerAmp, 4 stages, oversampled 3x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
extern const float kStage3CouplingHz;
extern const float kStage4CouplingHz;
} // namespace sablin57
namespace sablin65 { // Sablin65PowerAmp, 4 stages, oversampled 3x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
extern const float kStage3CouplingHz;
extern const float kStage4CouplingHz;
} // namespace sablin65
namespace morvel65 { // Morvel65PowerAmp, 4 stages, oversampled 3x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
extern const float kStage3CouplingHz;
extern const float kStage4CouplingHz;
} // namespace morvel65
namespace kdz3 { // Kdz3PowerAmp, 2 stages, oversampled 4x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
} // namespace kdz3
namespace jcm800 { // Jcm800PowerAmp, 2 stages, oversampled 4x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
} // namespace jcm800
namespace or120 { // Or120PowerAmp, 2 stages, oversampled 4x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
} // namespace or120
namespace plexi87 { // Plexi87PowerAmp, 2 stages, oversampled 4x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
} // namespace plexi87
namespace kelderan65 { // Kelderan65PowerAmp, 4 stages, oversampled 3x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
extern const float kStage3CouplingHz;
extern const float kStage4CouplingHz;
} // namespace kelderan65
namespace rect2 { // Rect2PowerAmp, 2 stages, oversampled 4x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
} // namespace rect2
namespace silvertone { // SilvertonePowerAmp, 4 stages, oversampled 3x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
extern const float kStage3CouplingHz;
extern const float kStage4CouplingHz;
} // namespace silvertone
namespace quenby { // QuenbyPowerAmp, 2 stages, oversampled 4x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
} // namespace quenby
namespace morvel57 { // Morvel57PowerAmp, 4 stages, oversampled 3x
extern const float kStage1CouplingHz;
extern const float kStage2CouplingHz;
extern const float kStage3CouplingHz;
extern const float kStage4CouplingHz;
} // namespace morvel57

} // namespace tables
