#include "tables/UniVibeCurves.h"

#include <cmath>

namespace tables {

namespace {

float clampedPosition(float position, float top) {
    if (!(position >= 0.0f)) {
        return 0.0f; // below 0, or NaN
    }
    return position > top ? top : position;
}

float wrappedPhase(float phase) {
    if (phase >= 0.0f && phase < static_cast<float>(kUniVibePoints)) {
        return phase;
    }
    if (!std::isfinite(phase)) {
        return 0.0f;
    }
    const float wrapped = phase - static_cast<float>(kUniVibePoints) * std::floor(phase / kUniVibePoints);
    return wrapped >= 0.0f && wrapped < static_cast<float>(kUniVibePoints) ? wrapped : 0.0f;
}

} // namespace

namespace {

int heldIndex(int index, int top) {
    return index < 0 ? 0 : (index > top ? top : index);
}

} // namespace

void uniVibeCellFrequencies(int row, int column, float phase, float (&stageHz)[4]) {
    const int cell = heldIndex(row, kUniVibeRows - 1) * kUniVibeColumns + heldIndex(column, kUniVibeColumns - 1);
    uniVibeCellAt(cell, wrappedPhase(phase), stageHz);
}

void uniVibeStageFrequencies(float row, float column, float phase, float (&stageHz)[4]) {
    const float a = clampedPosition(row, static_cast<float>(kUniVibeRows - 1));
    const float b = clampedPosition(column, static_cast<float>(kUniVibeColumns - 1));
    const float p = wrappedPhase(phase);

    int r0 = static_cast<int>(a);
    int r1 = r0 + 1 > kUniVibeRows - 1 ? r0 : r0 + 1;
    float fa = a - static_cast<float>(r0);
    if (b >= 3.12f && b <= 5.12f && a >= 3.0f && a < 5.0f) {
        // The row weight is the algorithm's own form, 1 - (5 - a) * 0.5; the curve sets' own form is
        // (a - 3) / 2. For 3 <= a < 5 both are exact in float (5 - a
        // and a - 3 are exact, the halving is, and 1 - y is a multiple of a's spacing that fits), so the
        // two give the same bits.
        r0 = 3;
        r1 = 5;
        fa = 1.0f - (5.0f - a) * 0.5f;
    }
    const int c0 = static_cast<int>(b);
    const int c1 = c0 + 1 > kUniVibeColumns - 1 ? c0 : c0 + 1;
    const float fb = b - static_cast<float>(c0);

    float v00[4];
    float v01[4];
    float v10[4];
    float v11[4];
    uniVibeCellAt(r0 * kUniVibeColumns + c0, p, v00);
    uniVibeCellAt(r0 * kUniVibeColumns + c1, p, v01);
    uniVibeCellAt(r1 * kUniVibeColumns + c0, p, v10);
    uniVibeCellAt(r1 * kUniVibeColumns + c1, p, v11);
    for (int stage = 0; stage < 4; ++stage) {
        stageHz[stage] = (1.0f - fa) * ((1.0f - fb) * v00[stage] + fb * v01[stage]) +
                         fa * ((1.0f - fb) * v10[stage] + fb * v11[stage]);
    }
}

} // namespace tables
