#pragma once

#include <array>

// The step-filter delay's ten built-in patterns: the cutoffs (Hz) of steps 1 to 8.
namespace tables {

extern const std::array<std::array<float, 8>, 10> kStepFilterDelayPatterns;

} // namespace tables
