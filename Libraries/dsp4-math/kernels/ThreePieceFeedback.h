#pragma once

#include "dsp4-math/kernels/WideSplineLanes.h"

// A feedback clipper's curve in three pieces over a span: v[i] = float(dry[i] - piece(v[i])), the
// piece the lower curve where v[i] <= lowerThreshold, else the upper one where v[i] >=
// upperThreshold, else the middle one (a NaN takes the middle), each in double (each a WideSpline's
// constants). runPlain is the readable reference; run gives its bits, four samples a vector where
// the machine has AVX2.
namespace threepiecefeedback {

struct Pieces {
    const wide_spline::CurveConstants& lower;
    const wide_spline::CurveConstants& middle;
    const wide_spline::CurveConstants& upper;
    float lowerThreshold;
    float upperThreshold;
};

void run(const Pieces& pieces, const float* dry, float* v, int size);
void runPlain(const Pieces& pieces, const float* dry, float* v, int size);

// The same with the piece's value rounded to float first and the difference taken in float:
// v[i] = dry[i] - float(piece(v[i])).
void runRounded(const Pieces& pieces, const float* dry, float* v, int size);
void runRoundedPlain(const Pieces& pieces, const float* dry, float* v, int size);

} // namespace threepiecefeedback
