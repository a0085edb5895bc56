#pragma once

// Generates every registered speaker-impedance curve from the data files, in registry order
// (ImpedanceCurveNames.h): the one source of the curves' values. The build runs it through the
// curve writer (writer/WriteImpedanceCurves.cpp), whose output the library compiles in; the tests
// run it again to hold the compiled curves against it. It takes about a second.

#include <vector>

namespace impedance {

// Element k holds the kImpedanceCurveLength levels of kImpedanceCurveNames[k], each the float
// nearest to its hundredths, and −0.0f where the curve's data states a negative zero.
std::vector<std::vector<float>> buildImpedanceCurves();

} // namespace impedance
