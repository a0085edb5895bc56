#pragma once

// The SVT bass preamp's two triode curves: eight rows {a, b, c, d} of ((a x + b) x + c) x + d over the
// normalised grid input -1 .. 1, cut at their own seven breakpoints (the eighth entry is never compared),
// with the value each takes at 0, which its stage removes. Both fall with rising input.
namespace tables {

struct SVTTubeCurve {
    float rows[8][4];
    float breakpoints[8];
    float restingOutput;
};

extern const SVTTubeCurve kSVTPreampTube1Curve;
extern const SVTTubeCurve kSVTPreampTube2Curve;

} // namespace tables
