#pragma once

// The speaker-impedance curves that the speaker-impedance control's response display reads, the
// registry from curve name to curve, and the mapping from a frequency to a curve element.
//
// Every curve is 19,980 single-precision levels in dB (each a whole number of hundredths, held as
// the nearest float), element i at 20 + i × 19980 / 19979 Hz. A curve is generated from the facts
// in data/<name>.json (see data/README.md) when the library is built: its speaker-impedance model's
// response, the values the data pins, and the shape rules the data states. The build runs the
// generator (ImpedanceCurveBuild.h) and compiles its output in: each curve a namespace-scope
// constant built from a brace list of its literals, the registry after them in the same source.
//
// Life and threads: the curves and then the registry are built during static initialisation, on one
// thread, before the program's entry runs; nothing writes them afterwards, so any thread may read
// them without a lock. Nothing may read them from another file's static initialiser, which can run
// before they are built. At exit the registry is destroyed first, the curves after it; their only
// reader is reached from the user interface, which is torn down before the program's entry returns.
//
// Where they live: with the algorithm library's cabsim category, as one source unit (the curves
// before the registry), not among the SDK library's own sources. The curves are generated from the
// speaker-impedance models of this category and checked against them, beside the rest of the
// speaker-impedance code; the SDK and the user interface link this category, so the one reader
// (SicParameter) reaches them the same way.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace impedance {

constexpr std::size_t kImpedanceCurveLength = 19980;

// One curve: a constant vector of exactly kImpedanceCurveLength levels (size and capacity), so a
// reader may read any element from 0 to kImpedanceCurveLength - 1 of any curve unchecked.
using ImpedanceCurve = std::vector<float>;

// The 68 registered curve names in insertion order ("None" and "User" among them).
const std::vector<std::string>& impedanceCurveNames();

// Curve name (byte-exact: no trimming, case-sensitive) → the address of its constant curve.
// 68 entries; the registry never copies or owns a curve's values.
extern const std::unordered_map<std::string, const ImpedanceCurve*> impedanceCurves;

// The curve registered under `name`, else the curve registered under "None" (all zeros), the very
// same object. Never fails, never allocates.
const ImpedanceCurve& getImpedanceCurve(const std::string& name);

// Element for a frequency: clamp to [20, 20000] (strict single-precision comparisons), then
// ((f − 20) / 19980) × 19979 in single precision in that order, truncated toward zero. The order
// matters: one multiplication by 19979/19980, or double precision, picks another element for some
// frequencies within about 0.002 Hz of an element boundary. A NaN reads element 0.
std::size_t frequencyToCurveIndex(float freqHz);

// Other names of the curve type, the registry and the two look-ups, under which other callers
// know them. The registry itself is `impedanceCurves`; where `sicCurves`, `speakerImpedanceCurves`,
// `speakerImpedanceCurveMap`, `impedanceCurveMap`, `ImpedanceCurveMap` or another registry name
// below is said, it is this map.
using SicCurve = ImpedanceCurve;
extern const std::unordered_map<std::string, const ImpedanceCurve*>& sicCurvesByName;
extern const std::unordered_map<std::string, const ImpedanceCurve*>& sicCurveMap;
extern const std::unordered_map<std::string, const ImpedanceCurve*>& speakerImpedanceCurves;
extern const std::unordered_map<std::string, const ImpedanceCurve*>& sicCurves;
extern const std::unordered_map<std::string, const ImpedanceCurve*>& impedanceCurveMap;
extern const std::unordered_map<std::string, const ImpedanceCurve*>& ImpedanceCurveMap;
const ImpedanceCurve& impedanceCurveByName(const std::string& name);
const ImpedanceCurve& sicCurve(const std::string& name);
const ImpedanceCurve& findSicCurve(const std::string& key);
const ImpedanceCurve& getSicCurve(const std::string& id);
const ImpedanceCurve& getSpeakerImpedanceCurve(const std::string& name);
const ImpedanceCurve& sicCurveFor(const std::string& name);
std::size_t impedanceCurveIndex(float freqHz);
std::size_t sicCurveIndex(float freqHz);
std::size_t speakerImpedanceCurveIndex(float freqHz);
std::size_t sicIndexForFrequency(float freqHz);
std::size_t frequencyToIndex(float freqHz);
using SpeakerImpedanceCurve = ImpedanceCurve;
extern const std::unordered_map<std::string, const ImpedanceCurve*>& speakerImpedanceCurveMap;
const ImpedanceCurve& findSpeakerImpedanceCurve(const std::string& key);

// The names of the curve type, the registry and the lookup for callers that keep a curve's address:
// the same registry, and the same curve as getImpedanceCurve (the "None" curve for a name without an
// entry), never null.
using SicResponseCurve = ImpedanceCurve;
extern const std::unordered_map<std::string, const ImpedanceCurve*>& impedanceCurvesByName;
extern const std::unordered_map<std::string, const ImpedanceCurve*>& sicResponseCurves;
const ImpedanceCurve* findImpedanceCurve(const std::string& name);
const ImpedanceCurve* findSicResponseCurve(const std::string& id);
const ImpedanceCurve* impedanceCurveForName(const std::string& name);
// The same lookup by reference, as the speaker-impedance parameter reads a curve for its current
// key, and the all-zero curve it reads for a key without an entry (the "None" curve itself).
const ImpedanceCurve& getSicResponseCurve(const std::string& key);
extern const ImpedanceCurve& noneSicResponseCurve;

// The grid frequency of element i in Hz, 20 + i × 19980 / 19979 (double precision; what a curve's
// model response is evaluated at).
inline double curveElementFrequencyHz(std::size_t element) {
    return 20.0 + static_cast<double>(element) * 19980.0 / 19979.0;
}

} // namespace impedance
