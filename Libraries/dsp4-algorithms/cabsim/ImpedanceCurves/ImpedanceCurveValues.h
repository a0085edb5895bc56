#pragma once

// The levels of every registered curve, row k those of kImpedanceCurveNames[k]: generated at build
// time by the curve writer (writer/WriteImpedanceCurves.cpp) and compiled in as constant data.
// Read them through the registry (ImpedanceCurves.h).

#include "cabsim/ImpedanceCurves/ImpedanceCurveNames.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

namespace impedance::generated {

extern const float impedanceCurveValues[kImpedanceCurveNames.size()][kImpedanceCurveLength];

} // namespace impedance::generated
