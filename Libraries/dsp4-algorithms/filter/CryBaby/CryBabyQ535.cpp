#include "filter/CryBaby/CryBabyQ535.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// The index of a listed name, or 0 (the first entry) for a name not in the list. A find, not the
// map's operator[]: that would insert every unknown name, so the map would grow with each one sent.
std::int32_t indexOf(const std::unordered_map<std::string, std::int32_t>& names, const std::string& name) {
    const auto found = names.find(name);
    return found != names.end() ? found->second : 0;
}
} // namespace

void CryBabyQ535::setFreqRange(std::string name) {
    rangeIndex = indexOf(rangeMap, name);
    updateVoicing();
}

void CryBabyQ535::setInductor(std::string name) {
    inductorIndex = indexOf(inductorMap, name);
    updateVoicing();
}

void CryBabyQ535::setQ(float newQ) {
    // A NaN passes the clamp and would blend every voicing value into NaN, and the filters' states
    // with it for good: it is taken as 0, so as the lowest Q, 0.01.
    q = std::clamp(std::isnan(newQ) ? 0.0f : newQ, 0.01f, 1.0f);
    updateVoicing();
}
