// ImpedanceCurves: the registry of the compiled-in curves and the two lookups.

#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

#include "cabsim/ImpedanceCurves/ImpedanceCurveNames.h"

namespace impedance {

// The 68 curves in registry order, then `impedanceCurves` over their addresses, built from 68
// temporary (name, address) pairs in that order: generated at build time by impedance-curve-writer
// (writer/WriteImpedanceCurves.cpp). Defined here, before the lookups, so that the curves are
// complete before the registry is built and outlive it at exit.
#include "cabsim/ImpedanceCurves/generated/ImpedanceCurveValues.inc"

// Bound to the registry's address, not a copy of it: it is usable from the same point on.
const std::unordered_map<std::string, const ImpedanceCurve*>& sicCurvesByName = impedanceCurves;
const std::unordered_map<std::string, const ImpedanceCurve*>& sicCurveMap = impedanceCurves;
const std::unordered_map<std::string, const ImpedanceCurve*>& speakerImpedanceCurves = impedanceCurves;
const std::unordered_map<std::string, const ImpedanceCurve*>& sicCurves = impedanceCurves;
const std::unordered_map<std::string, const ImpedanceCurve*>& impedanceCurveMap = impedanceCurves;
const std::unordered_map<std::string, const ImpedanceCurve*>& ImpedanceCurveMap = impedanceCurves;

const std::vector<std::string>& impedanceCurveNames() {
    static const std::vector<std::string> names(kImpedanceCurveNames.begin(), kImpedanceCurveNames.end());
    return names;
}

const ImpedanceCurve& getImpedanceCurve(const std::string& name) {
    const auto found = impedanceCurves.find(name);
    return found != impedanceCurves.end() ? *found->second : sicCurveNone;
}

std::size_t frequencyToCurveIndex(float freqHz) {
    // The upper bound first, then the lower (testing the lower bound first would do as well:
    // both tests are strict and exclusive, so the order changes no element). The lower test
    // is written so that a NaN, which fails every comparison, takes it too: left to the conversion,
    // its result would be undefined. Below 20 Hz the clamped frequency gives element 0 directly.
    if (freqHz > 20000.0f) {
        freqHz = 20000.0f;
    } else if (!(freqHz >= 20.0f)) {
        return 0;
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
const ImpedanceCurve& findSicCurve(const std::string& key) {
    return getImpedanceCurve(key);
}
const ImpedanceCurve& getSicCurve(const std::string& id) {
    return getImpedanceCurve(id);
}
const ImpedanceCurve& getSpeakerImpedanceCurve(const std::string& name) {
    return getImpedanceCurve(name);
}
const ImpedanceCurve& sicCurveFor(const std::string& name) {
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
std::size_t sicIndexForFrequency(float freqHz) {
    return frequencyToCurveIndex(freqHz);
}

// Bound to the registry itself, not a copy: usable wherever the registry is.
const std::unordered_map<std::string, const ImpedanceCurve*>& impedanceCurvesByName = impedanceCurves;
const std::unordered_map<std::string, const ImpedanceCurve*>& sicResponseCurves = impedanceCurves;

const ImpedanceCurve* findImpedanceCurve(const std::string& name) {
    return &getImpedanceCurve(name);
}
const ImpedanceCurve* findSicResponseCurve(const std::string& id) {
    return &getImpedanceCurve(id);
}
const ImpedanceCurve* impedanceCurveForName(const std::string& name) {
    return &getImpedanceCurve(name);
}
const ImpedanceCurve& getSicResponseCurve(const std::string& key) {
    return getImpedanceCurve(key);
}
// Bound to the "None" curve, not a copy: the one all-zero object every unknown key reads.
const ImpedanceCurve& noneSicResponseCurve = sicCurveNone;
const std::unordered_map<std::string, const ImpedanceCurve*>& speakerImpedanceCurveMap = impedanceCurves;
const ImpedanceCurve& findSpeakerImpedanceCurve(const std::string& key) {
    return getImpedanceCurve(key);
}
std::size_t frequencyToIndex(float freqHz) {
    return frequencyToCurveIndex(freqHz);
}

} // namespace impedance
