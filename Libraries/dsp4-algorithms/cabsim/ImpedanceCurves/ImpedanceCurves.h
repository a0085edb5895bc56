#pragma once

// The speaker-impedance curves that the speaker-impedance control's response display reads, the
// registry from curve name to curve, and the mapping from a frequency to a curve element.
//
// Every curve is 19,980 single-precision levels in dB (each a whole number of hundredths, held as
// the nearest float), element i at 20 + i × 19980 / 19979 Hz. A curve is generated once from the
// facts in data/<name>.json (see data/README.md): its speaker-impedance model's response, the values
// the data pins, and the shape rules the data states.
//
// Life and threads: the curves and the registry are built together, once, on the first call of
// impedanceCurves() (or of a lookup), behind a function-local static, so they exist before their
// first use whatever the static initialisation order; after that nothing changes them and any
// thread may read them without a lock. They are released at exit after every user of the
// registry has gone (the user interface is torn down before main returns).

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace impedance {

using ImpedanceCurve = std::vector<float>;

constexpr std::size_t kImpedanceCurveLength = 19980;

// The 68 registered curve names in insertion order ("None" and "User" among them).
const std::vector<std::string>& impedanceCurveNames();

// Curve name (byte-exact: no trimming, case-sensitive) → the address of its constant curve.
// 68 entries; the registry never copies or owns a curve's values.
const std::unordered_map<std::string, const ImpedanceCurve*>& impedanceCurves();

// The curve registered under `name`, else the curve registered under "None" (all zeros), the very
// same object. Never fails, never allocates after the first call.
const ImpedanceCurve& getImpedanceCurve(const std::string& name);

// Element for a frequency: clamp to [20, 20000] (strict single-precision comparisons), then
// ((f − 20) / 19980) × 19979 in single precision in that order, truncated toward zero. The order
// matters: one multiplication by 19979/19980, or double precision, picks another element for some
// frequencies within about 0.002 Hz of an element boundary. A NaN reads element 0.
std::size_t frequencyToCurveIndex(float freqHz);

// Other names of the same two services, under which other callers know them.
const ImpedanceCurve& impedanceCurveByName(const std::string& name);
const ImpedanceCurve& sicCurve(const std::string& name);
std::size_t impedanceCurveIndex(float freqHz);
std::size_t sicCurveIndex(float freqHz);

// The grid frequency of element i in Hz, 20 + i × 19980 / 19979 (double precision; what a curve's
// model response is evaluated at).
double curveElementFrequencyHz(std::size_t element);

} // namespace impedance
