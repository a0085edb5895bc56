// ImpedanceCurves: the registry of the compiled-in curves and the two lookups.

#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

#include <array>
#include <utility>

#include "cabsim/ImpedanceCurves/ImpedanceCurveNames.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurveValues.h"

namespace impedance {

namespace {

constexpr std::size_t kCurveCount = kImpedanceCurveNames.size();

template <std::size_t... k> constexpr std::array<ImpedanceCurve, kCurveCount> curvesOf(std::index_sequence<k...>) {
    return {ImpedanceCurve(generated::impedanceCurveValues[k])...};
}

// Constant-initialised: each curve a view of its row of the generated data.
constexpr std::array<ImpedanceCurve, kCurveCount> kCurves = curvesOf(std::make_index_sequence<kCurveCount>{});

constexpr std::size_t indexOfName(const char* name) {
    for (std::size_t k = 0; k < kCurveCount; ++k) {
        const char* a = kImpedanceCurveNames[k];
        const char* b = name;
        while (*a != '\0' && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b) {
            return k;
        }
    }
    return kCurveCount;
}

constexpr std::size_t kNone = indexOfName("None");
static_assert(kNone < kCurveCount, "\"None\" is a registered curve");

using Registry = std::unordered_map<std::string, const ImpedanceCurve*>;

const Registry& registry() {
    static const Registry instance = [] {
        Registry r;
        for (std::size_t k = 0; k < kCurveCount; ++k) {
            r.emplace(kImpedanceCurveNames[k], &kCurves[k]);
        }
        return r;
    }();
    return instance;
}

// The registry is built during static initialisation, so no lookup made from the program pays
// for it (68 entries, a few microseconds).
[[maybe_unused]] const bool kRegistryBuilt = (registry(), true);

} // namespace

const std::vector<std::string>& impedanceCurveNames() {
    static const std::vector<std::string> names(kImpedanceCurveNames.begin(), kImpedanceCurveNames.end());
    return names;
}

const std::unordered_map<std::string, const ImpedanceCurve*>& impedanceCurves() {
    return registry();
}

const ImpedanceCurve& getImpedanceCurve(const std::string& name) {
    const Registry& r = registry();
    const auto found = r.find(name);
    return found != r.end() ? *found->second : kCurves[kNone];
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
std::size_t impedanceCurveIndex(float freqHz) {
    return frequencyToCurveIndex(freqHz);
}
std::size_t sicCurveIndex(float freqHz) {
    return frequencyToCurveIndex(freqHz);
}

} // namespace impedance
