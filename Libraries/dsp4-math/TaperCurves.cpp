/*
 * Computes both curves' reciprocals once; base must be positive and not 1, where ln(base) and base
 * - 1 are zero.
 */
#include "dsp4-math/TaperCurves.h"

TaperExponential::TaperExponential(float base)
    : base_(base), invLogBase_(1.0f / std::log(base)), invBaseMinusOne_(1.0f / (base - 1.0f)) {}

TaperLogarithmic::TaperLogarithmic(float base)
    : base_(base), invLogBase_(1.0f / std::log(base)), invBaseMinusOne_(1.0f / (base - 1.0f)) {}
