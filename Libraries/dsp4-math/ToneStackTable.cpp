/*
 * Blends the eight grid entries around a control position into one, and derives one-pole
 * coefficients for a band splitter. Each control becomes a lower index and a fraction, and the
 * fractions multiply into corner weights that sum to 1. The crossover setters leave the filter
 * state alone, so a change does not restart the filter.
 */
#include "dsp4-math/ToneStackTable.h"

#include <cmath>

namespace tonestack {
namespace {

struct GridPosition {
    int index;      // lower corner, 0..3
    float fraction; // weight of index + 1
};

GridPosition gridPosition(float control) {
    // Four cells span 0..1: a control of 0.6 gives x = 2.4, so index 2 with fraction 0.4.
    const float x = 4.0f * clampControl(control);
    const int i = static_cast<int>(std::floor(x));
    if (i < 4) {
        return {i, x - static_cast<float>(i)};
    }
    // Index 4 here would make the index + 1 corner read beyond the grid.
    return {3, 1.0f};
}

} // namespace

Entry interpolate(const float* table, float control1, float control2, float control3) {
    const GridPosition pi = gridPosition(control1);
    const GridPosition pj = gridPosition(control2);
    const GridPosition pk = gridPosition(control3);
    Entry result{};
    for (int di = 0; di < 2; ++di) {
        const float wi = di ? pi.fraction : 1.0f - pi.fraction;
        for (int dj = 0; dj < 2; ++dj) {
            const float wj = dj ? pj.fraction : 1.0f - pj.fraction;
            for (int dk = 0; dk < 2; ++dk) {
                const float wk = dk ? pk.fraction : 1.0f - pk.fraction;
                const float weight = wi * wj * wk;
                // The third control varies fastest: entry (2, 2, 2) starts at float 310, and one
                // step of the first control moves 125 floats.
                const int offset =
                    (((pi.index + di) * kGridPoints + (pj.index + dj)) * kGridPoints + (pk.index + dk)) * kValuesPerEntry;
                for (int v = 0; v < kValuesPerEntry; ++v) {
                    result[v] += weight * table[offset + v];
                }
            }
        }
    }
    return result;
}

} // namespace tonestack

namespace {
constexpr float kTwoPi = 6.2831855f;
}

void ThreeBandSplitter::setLowerCrossover(float freqHz, float sampleRate) {
    // Since c1 + p1 = 1, a constant input settles at gain 1.
    p1 = std::exp(-kTwoPi * freqHz / sampleRate);
    c1 = 1.0f - p1;
}

void ThreeBandSplitter::setUpperCrossover(float freqHz, float sampleRate) {
    p2 = std::exp(-kTwoPi * freqHz / sampleRate);
    c2 = 1.0f - p2;
}
