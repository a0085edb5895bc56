#pragma once

#include "tables/fitted/FittedCurve.h"

// The MonsterLite bass amp's tables.
namespace tables {

// The preamp's gain control between its second and third triodes, as OneDli reads it: row i at gain
// i/4, low, mid and high band gains, lower and upper crossover (Hz).
extern const float kMonsterLitePreampGainEq[5][5];

// The preamp's four triodes in order (Rect2's preamp runs the same four): grid span (V), resting grid
// voltage (V), grid-current shift depth (V), gain into the curve's input, the triode's own curve with its
// output scale (fitted/MonsterLiteCurves.h), and the output offset removed after it: the curve's value at
// the stage's resting input, so that a silent stage passes no DC.
struct MonsterLiteTriode {
    float vSpan;
    float restVolts;
    float shiftDepth;
    float gain;
    const FittedPiecewiseCubic<8>* curve;
    float outputOffset;
};
extern const MonsterLiteTriode kMonsterLiteTriodes[4];

} // namespace tables
