/*
 * Turns a corner frequency into a per-step decay factor; 0 Hz gives exactly 1.
 */
#include "tables/PowerAmpCouplingConstants.h"

#include <cmath>

namespace tables {

float couplingCoefficient(float couplingHz, float sampleRate, int oversampling) {
    return std::exp(couplingHz * -6.2831855f / sampleRate / static_cast<float>(oversampling));
}

} // namespace tables
