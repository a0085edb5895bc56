#include "filter/CryBaby/CryBabyQ535.h"

#include <algorithm>
#include <cmath>

void CryBabyQ535::setFreqRange(const std::string& name) {
    rangeIndex = rangeMap[name];
    updateVoicing();
}

void CryBabyQ535::setInductor(const std::string& name) {
    inductorIndex = inductorMap[name];
    updateVoicing();
}

void CryBabyQ535::setQ(float newQ) {
    q = std::clamp(std::isnan(newQ) ? 0.0f : newQ, 0.01f, 1.0f);
    updateVoicing();
}
