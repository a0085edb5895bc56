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

void uniVibeStageFrequencies(float row, float column, float phase, float (&stageHz)[4]) {
    const float a = clampedPosition(row, static_cast<float>(kUniVibeRows - 1));
    const float b = clampedPosition(column, static_cast<float>(kUniVibeColumns - 1));
    const float p = wrappedPhase(phase);

    int r0 = static_cast<int>(a);
    int r1 = r0 + 1 > kUniVibeRows - 1 ? r0 : r0 + 1;
    float fa = a - static_cast<float>(r0);
    if (b >= 3.12f && b <= 5.12f && a >= 3.0f && a < 5.0f) {
        r0 = 3;
        r1 = 5;
        fa = 1.0f - (5.0f - a) * 0.5f;
    }
    const int c0 = static_cast<int>(b);
    const int c1 = c0 + 1 > kUniVibeColumns - 1 ? c0 : c0 + 1;
    const float fb = b - static_cast<float>(c0);

    const int i = static_cast<int>(p);
    const int j = i + 1 > kUniVibePoints - 1 ? 0 : i + 1;
    const float f = p - static_cast<float>(i);

    const int cells[4] = {r0 * kUniVibeColumns + c0, r0 * kUniVibeColumns + c1, r1 * kUniVibeColumns + c0,
                          r1 * kUniVibeColumns + c1};
    const UniVibeCurveSet* const sets[4] = {&kUniVibeStage1Curves, &kUniVibeStage2Curves, &kUniVibeStage3Curves,
                                            &kUniVibeStage4Curves};
    for (int stage = 0; stage < 4; ++stage) {
        float v[4];
        for (int k = 0; k < 4; ++k) {
            const UniVibeCurve& curve = (*sets[stage])[cells[k]];
            v[k] = (1.0f - f) * curve[i] + f * curve[j];
        }
        stageHz[stage] = (1.0f - fa) * ((1.0f - fb) * v[0] + fb * v[1]) + fa * ((1.0f - fb) * v[2] + fb * v[3]);
    }
}

} // namespace tables
