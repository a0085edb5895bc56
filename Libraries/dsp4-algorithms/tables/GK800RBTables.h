#pragma once

#include <array>

// The constants of the GK800RB bass amps: the preamp's eight-segment transfer curve, which both
// algorithms run at three times the base rate, and the KV preamp's two gain-dependent tone tables.
namespace tables {

// Segment k of the preamp curve holds the inputs with exactly k breakpoints strictly below them; each
// segment is (a, b, c, d) of y = ((a x + b) x + c) x + d over x within -1 .. 1. The segments join
// continuously; the curve falls from about +1 at -1 through kGK800RBPreampCurveRest at 0 to about -1
// at +1 (inverting, harder on the positive side).
extern const std::array<float, 7> kGK800RBPreampCurveBreakpoints;
extern const float kGK800RBPreampCurveSegments[8][4];
// The curve's value at 0, subtracted from its output so that silence stays silent.
extern const float kGK800RBPreampCurveRest;
// The output factor of the curve.
extern const float kGK800RBPreampCurveScale;

// Tone rows of the KV preamp at gain 0, 0.25, 0.5, 0.75 and 1: low-, middle- and high-band gain,
// lower and upper crossover (Hz). Table A sounds with the hi boost on, table B with it off.
extern const float kGK800RBKVToneTableA[5][5];
extern const float kGK800RBKVToneTableB[5][5];

} // namespace tables
