#pragma once

#include <array>

// The two inverting transistor curves of the silicon two-transistor fuzzes (RoundFuzz's two and
// VariFuzz's second; VariFuzz's first is its own, in fitted/VariFuzz.curves), at three times the sample rate, as PiecewiseCubicShaper<double> takes them: eight rows of cubic
// coefficients (c0 x^3 first, in double: the segments beside the operating points are a few
// thousandths wide, too narrow for float coefficients written in x) over seven breakpoints. Each is a
// switch around its operating point, where it gives 0, and holds its input to its range.
namespace tables {

// Over [-1.67, 1.67]: +1.0597 at -1.67, 1.0589 at 0.8, 1.0313, 0.6420, 0 at 0.938069, -0.8794, -1.0118,
// -1.0448 at 1.1, -1.0656 at 1.67.
extern const std::array<std::array<double, 4>, 8> kTransistorFuzzStage1Rows;
extern const std::array<float, 7> kTransistorFuzzStage1Breakpoints;
constexpr float kTransistorFuzzStage1Lower = -1.67f;
constexpr float kTransistorFuzzStage1Upper = 1.67f;

// Over [0.0246509, 2.155898]: +3.7259 at the bottom, 3.6241 at 2.0, 2.9896, 1.8529, 0 at 2.103511,
// -3.2154, -3.6719, -3.6977 at 2.14, -3.7199 at the top.
extern const std::array<std::array<double, 4>, 8> kTransistorFuzzStage2Rows;
extern const std::array<float, 7> kTransistorFuzzStage2Breakpoints;
constexpr float kTransistorFuzzStage2Lower = 0.0246509f;
constexpr float kTransistorFuzzStage2Upper = 2.155898f;

} // namespace tables
