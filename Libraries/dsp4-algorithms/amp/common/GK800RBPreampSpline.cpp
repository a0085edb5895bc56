/*
 * Maps each sample through a clamped cubic curve of eight segments, carrying no state between
 * samples.
 */
#include "amp/common/GK800RBPreampSpline.h"

#include "tables/GK800RBTables.h"

float GK800RBPreampSpline::evaluate(float x) {
    const auto& b = tables::kGK800RBPreampCurveBreakpoints;
    // NaN fails every comparison and lands on the first segment; the result stays NaN.
    x = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
    int k;
    // With ascending breakpoints, the strict comparisons put a breakpoint in the segment below it:
    // x equal to b[3] gives k = 3.
    if (x > b[3]) {
        k = x > b[5] ? (x > b[6] ? 7 : 6) : (x > b[4] ? 5 : 4);
    } else {
        k = x > b[1] ? (x > b[2] ? 3 : 2) : (x > b[0] ? 1 : 0);
    }
    const float* s = tables::kGK800RBPreampCurveSegments[k];
    // Horner form in x itself, not in its distance from a breakpoint.
    const float y = ((s[0] * x + s[1]) * x + s[2]) * x + s[3];
    return y * tables::kGK800RBPreampCurveScale - tables::kGK800RBPreampCurveRest;
}

void GK800RBPreampSpline::process(float* block) const {
    for (int i = 0; i < count_; ++i) {
        block[i] = evaluate(block[i]);
    }
}
