#pragma once

// The speaker-impedance curves that the speaker-impedance control's response display reads, the
// registry from curve name to curve, and the mapping from a frequency to a curve element.
//
// Every curve is 19,980 single-precision levels in dB (each a whole number of hundredths, held as
// the nearest float), element i at 20 + i × 19980 / 19979 Hz. A curve is generated from the facts
// in data/<name>.json (see data/README.md) when the library is built: its speaker-impedance model's
// response, the values the data pins, and the shape rules the data states. The build runs the
// generator (ImpedanceCurveBuild.h) and compiles its output in as constant data.
//
// Life and threads: the curves are constant-initialised, so they exist, complete, before any code
// of the program runs, whatever the static initialisation order; a lookup never builds one and a
// read is one registry lookup and one indexed load. The registry (the hash map from name to curve)
// is built during static initialisation, and by a lookup made from another file's static
// initialiser should that run first. Nothing changes either afterwards: any thread may read them
// without a lock. The curves are never released; the registry is destroyed at exit after every
// user of it has gone (the user interface is torn down before main returns).

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace impedance {

constexpr std::size_t kImpedanceCurveLength = 19980;

// One curve: a read-only view of its kImpedanceCurveLength levels, compiled into the program.
class ImpedanceCurve {
public:
    using value_type = float;
    using const_iterator = const float*;

    constexpr explicit ImpedanceCurve(const float (&levels)[kImpedanceCurveLength]) : levels_(levels) {}

    constexpr std::size_t size() const { return kImpedanceCurveLength; }
    constexpr const float& operator[](std::size_t element) const { return levels_[element]; }
    constexpr const float* data() const { return levels_; }
    constexpr const float* begin() const { return levels_; }
    constexpr const float* end() const { return levels_ + kImpedanceCurveLength; }

private:
    const float* levels_;
};

// The 68 registered curve names in insertion order ("None" and "User" among them).
const std::vector<std::string>& impedanceCurveNames();

// Curve name (byte-exact: no trimming, case-sensitive) → the address of its constant curve.
// 68 entries; the registry never copies or owns a curve's values.
const std::unordered_map<std::string, const ImpedanceCurve*>& impedanceCurves();

// The curve registered under `name`, else the curve registered under "None" (all zeros), the very
// same object. Never fails, never allocates.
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
inline double curveElementFrequencyHz(std::size_t element) {
    return 20.0 + static_cast<double>(element) * 19980.0 / 19979.0;
}

} // namespace impedance
