#pragma once

// The MonsterLite bass amp's tables.
namespace tables {

// The preamp's gain control between its second and third triodes, as OneDli reads it: row i at gain
// i/4, low, mid and high band gains, lower and upper crossover (Hz).
extern const float kMonsterLitePreampGainEq[5][5];

// The preamp's four triodes in order (Rect2's preamp runs the same four): grid span (V), resting grid
// voltage (V), grid-current shift depth (V), gain into the curve's input, the scale of the shared triode
// curve (fitted/MonsterLiteCurves.h) and the output offset removed after it.
struct MonsterLiteTriode {
    float vSpan;
    float restVolts;
    float shiftDepth;
    float gain;
    float curveScale;
    float outputOffset;
};
extern const MonsterLiteTriode kMonsterLiteTriodes[4];

} // namespace tables
