#pragma once

#include <array>

// The BVAlcorn tone stacks: the vibrato channel's (shared by its two algorithms) and the normal
// channel's. Pot tapers and bright-cap tapers have ten entries, entry i at i/9; a knob fit is three
// sine terms {w, p, c}, k(x) = sum c sin(w x + p); the components are the tone circuit's eleven values
// (F and ohms) in the order BVAlcornToneNetwork takes them.
namespace tables {

struct BVAlcornKnobFit {
    double terms[3][3];
};

struct BVAlcornTonestackTables {
    std::array<double, 11> components;
    std::array<float, 10> bassTaper;
    std::array<float, 10> middleTaper; // vibrato only
    std::array<float, 10> trebleTaper;
    std::array<float, 10> volumeTaper;
    BVAlcornKnobFit bassFit;
    BVAlcornKnobFit middleFit; // vibrato only
    BVAlcornKnobFit trebleFit;
    BVAlcornKnobFit volumeFit;
    std::array<float, 10> brightGainDbTaper;
    std::array<float, 10> brightFreqTaper;
};

// A preamp triode's curve: eight rows {a, b, c, d} of a y^3 + b y^2 + c y + d over seven breakpoints
// of the scaled input y, the input scale and the output range.
struct BVAlcornTriodeCurve {
    std::array<std::array<float, 4>, 8> rows;
    std::array<float, 7> breakpoints;
    float inputScale;
    float minimum;
    float maximum;
};
extern const BVAlcornTriodeCurve kBVAlcornTriode1;
extern const BVAlcornTriodeCurve kBVAlcornTriode2;
extern const BVAlcornTriodeCurve kBVAlcornTriode3;

// A power-amp curve as PiecewiseCubic reads it with end rows: ten rows (8 below the range, 9 above),
// eight breakpoints (the eighth never compared), the scale and the range.
struct BVAlcornPowerCurve {
    float rows[10][4];
    float breakpoints[8];
    float scale;
    float lo;
    float hi;
};
extern const BVAlcornPowerCurve kBVAlcornPowerA1;
extern const BVAlcornPowerCurve kBVAlcornPowerB1;
extern const BVAlcornPowerCurve kBVAlcornPowerA2;
extern const BVAlcornPowerCurve kBVAlcornPowerB2;

extern const BVAlcornTonestackTables kBVAlcornVibratoTonestack;
extern const BVAlcornTonestackTables kBVAlcornNormalTonestack;

} // namespace tables
