#include "dsp4-math/PiecewiseCubic.h"

PiecewiseCubic::PiecewiseCubic(const Row* coefficients, const float* breakpoints, float scale, float limit)
    : PiecewiseCubic(coefficients, breakpoints, scale, -limit, limit) {}

PiecewiseCubic::PiecewiseCubic(const Row* coefficients, const float* breakpoints, float scale, float lo, float hi)
    : coefficients_(coefficients), breakpoints_(breakpoints), scale_(scale), lo_(lo), hi_(hi) {}

PiecewiseCubic::PiecewiseCubic(WithEndRows, const Row* coefficients, const float* breakpoints, float scale, float limit)
    : PiecewiseCubic(kWithEndRows, coefficients, breakpoints, scale, -limit, limit) {}

PiecewiseCubic::PiecewiseCubic(WithEndRows, const Row* coefficients, const float* breakpoints, float scale, float lo,
                               float hi)
    : coefficients_(coefficients), breakpoints_(breakpoints), scale_(scale), lo_(lo), hi_(hi), belowRow_(kSegments),
      aboveRow_(kSegments + 1) {}
