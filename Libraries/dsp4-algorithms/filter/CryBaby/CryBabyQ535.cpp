#include "filter/CryBaby/CryBabyQ535.h"

#include <algorithm>
#include <cmath>

void CryBabyQ535::setFreqRange(std::string name) {
    rangeIndex = rangeMap[name];
    updateVoicing();
}

void CryBabyQ535::setInductor(std::string name) {
    inductorIndex = inductorMap[name];
    updateVoicing();
}

void CryBabyQ535::setQ(float newQ) {
    // A NaN passes the clamp and would blend every voicing value into NaN, and the filters' states
    // with it for good: it is taken as 0, so as the lowest Q, 0.01.
    q = std::clamp(std::isnan(newQ) ? 0.0f : newQ, 0.01f, 1.0f);
    updateVoicing();
}
