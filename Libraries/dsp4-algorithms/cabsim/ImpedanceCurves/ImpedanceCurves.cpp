// ImpedanceCurves: the registry of the compiled-in curves and the two lookups.

#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

#include "cabsim/ImpedanceCurves/ImpedanceCurveNames.h"

namespace impedance {

// The 68 curves in registry order, then `impedanceCurves` over their addresses, built from 68
// temporary (name, address) pairs in that order: generated at build time by impedance-curve-writer
// (writer/WriteImpedanceCurves.cpp). Defined here, before the lookups, so that the curves are
// complete before the registry is built and outlive it at exit.
#include "cabsim/ImpedanceCurves/generated/ImpedanceCurveValues.inc"

const std::vector<std::string>& impedanceCurveNames() {
    static const std::vector<std::string> names(kImpedanceCurveNames.begin(), kImpedanceCurveNames.end());
    return names;
}

const ImpedanceCurve& getImpedanceCurve(const std::string& name) {
    const auto found = impedanceCurves.find(name);
    return found != impedanceCurves.end() ? *found->second : sicCurveNone;
}

std::size_t frequencyToCurveIndex(float freqHz) {
    // A NaN fails both clamps and would reach the conversion, whose result is undefined for it.
    if (!(freqHz >= 20.0f)) {
        return 0;
    }
    if (freqHz > 20000.0f) {
        freqHz = 20000.0f;
    }
    const float position = ((freqHz - 20.0f) / 19980.0f) * 19979.0f;
    return static_cast<std::size_t>(position);
}

const ImpedanceCurve& impedanceCurveByName(const std::string& name) {
    return getImpedanceCurve(name);
}
const ImpedanceCurve& sicCurve(const std::string& name) {
    return getImpedanceCurve(name);
}
const ImpedanceCurve& getSicCurve(const std::string& name) {
    return getImpedanceCurve(name);
}
const ImpedanceCurve& findSicCurve(const std::string& name) {
    return getImpedanceCurve(name);
}
const ImpedanceCurve& getSpeakerImpedanceCurve(const std::string& name) {
    return getImpedanceCurve(name);
}
std::size_t impedanceCurveIndex(float freqHz) {
    return frequencyToCurveIndex(freqHz);
}
std::size_t sicCurveIndex(float freqHz) {
    return frequencyToCurveIndex(freqHz);
}
std::size_t speakerImpedanceCurveIndex(float freqHz) {
    return frequencyToCurveIndex(freqHz);
}

} // namespace impedance
