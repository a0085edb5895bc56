#pragma once

// The Kelderan65 amp's tables.
namespace tables {

// Transfer curves of its tube stages, PiecewiseCubic rows {c3, c2, c1, c0} of eight segments over
// the normalised input -1 .. 1 cut at kKelderan65CurveBreakpoints (the eighth entry is never
// compared): the first preamp triode, the power amp's driver, its phase inverter and its two
// push-pull power tubes. The second preamp triode uses kPreampTriodeCurveRows (TubeCurves.h).
extern const float kKelderan65Preamp1CurveRows[8][4];
extern const float kKelderan65DriverCurveRows[8][4];
extern const float kKelderan65InverterCurveRows[8][4];
extern const float kKelderan65PowerTubeCurveRows[8][4];
extern const float kKelderan65CurveBreakpoints[8];

// The preamp's gain control between its triodes, as OneDli reads it: row i at gain i/4, low, mid
// and high band gains, lower and upper crossover (Hz).
extern const float kKelderan65PreampGainEq[5][5];

} // namespace tables
